#pragma once
// What a formatting request covers: the whole buffer, or a range of it given in every unit a
// formatter may ask for (bytes, lines and UTF-16 columns, UTF-16 offsets).

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>

#include "core/src/buffer.hpp"

namespace nembra::app {

// Lines are counted by line feeds; columns and offsets are UTF-16 code units.
struct FormatRange {
    uint64_t start_line = 0;
    uint64_t start_column = 0;
    uint64_t end_line = 0;
    uint64_t end_column = 0;
    uint64_t start_byte = 0;
    uint64_t end_byte = 0;
    uint64_t start_utf16 = 0;
    uint64_t end_utf16 = 0;
    friend bool operator==(const FormatRange&, const FormatRange&) = default;
};

namespace format_scope {
struct WholeBuffer {
    friend bool operator==(const WholeBuffer&, const WholeBuffer&) = default;
};
struct Selection {
    FormatRange range;
    friend bool operator==(const Selection&, const Selection&) = default;
};
struct CurrentLine {
    FormatRange range;
    friend bool operator==(const CurrentLine&, const CurrentLine&) = default;
};
}  // namespace format_scope

using FormatScope = std::variant<format_scope::WholeBuffer, format_scope::Selection, format_scope::CurrentLine>;

// Why a range could not be built, already as its message.
struct FormatRangeError {
    std::string text;
    friend bool operator==(const FormatRangeError&, const FormatRangeError&) = default;
};

std::expected<FormatRange, FormatRangeError> format_range_positions(std::string_view text, uint64_t start,
                                                                     uint64_t end);

// The line (clamped to the last) from its first byte to the end of its text, line break left out.
std::expected<FormatScope, FormatRangeError> build_current_line_format_request(const core::Buffer& buffer,
                                                                                uint64_t line);

enum class SelectionShape : uint8_t { Characterwise = 0, Linewise = 1, Blockwise = 2 };

// Characterwise: the Visual character range of anchor and cursor; linewise and blockwise: the
// whole lines from the first to the last line of the selection. No range ends with a line break.
std::expected<FormatScope, FormatRangeError> build_selection_format_request(const core::Buffer& buffer,
                                                                             SelectionShape shape,
                                                                             core::ByteOffset anchor,
                                                                             core::ByteOffset cursor);

}  // namespace nembra::app

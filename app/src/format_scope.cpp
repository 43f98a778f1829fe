/*
 * Builds the byte range a formatter is asked to work on, together with the same two ends as line,
 * column and UTF-16 offsets. build_current_line_format_request turns a line number into bytes and
 * passes them to format_range_positions, which checks them before it derives anything. A bad range
 * comes back as an error text, never as a clamped range.
 */
#include "app/src/format_scope.hpp"

#include <fmt/format.h>


namespace nembra::app {
namespace {

// UTF-8 continuation bytes look like 10xxxxxx, so a position is a boundary unless it points at
// one. The end of the text counts as a boundary too, which also keeps the index in bounds.
bool is_char_boundary(std::string_view text, uint64_t byte) {
    return byte >= text.size() || (static_cast<unsigned char>(text[byte]) & 0xC0) != 0x80;
}

// UTF-16 units of a valid UTF-8 slice: one per code point, two for those above U+FFFF (which
// take four bytes).
uint64_t utf16_length(std::string_view text) {
    uint64_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++units;
        if (c >= 0xF0) ++units;
    }
    return units;
}

}  // namespace

std::expected<FormatRange, FormatRangeError> format_range_positions(std::string_view text, uint64_t start,
                                                                     uint64_t end) {
    if (end < start) return std::unexpected(FormatRangeError{fmt::format("format range starts at {} after ending at {}", start, end)});
    if (end > text.size())
        return std::unexpected(
            FormatRangeError{fmt::format("format range ends at {}, beyond document length {}", end, text.size())});
    if (!is_char_boundary(text, start))
        return std::unexpected(FormatRangeError{fmt::format("format range byte {} is not a UTF-8 boundary", start)});
    if (!is_char_boundary(text, end))
        return std::unexpected(FormatRangeError{fmt::format("format range byte {} is not a UTF-8 boundary", end)});

    FormatRange r;
    r.start_byte = start;
    r.end_byte = end;
    auto place = [&](uint64_t byte, uint64_t& line, uint64_t& column, uint64_t& utf16) {
        std::string_view before = text.substr(0, byte);
        line = 0;
        for (char c : before) line += c == '\n';
        const std::size_t lf = before.rfind('\n');
        const std::size_t line_start = lf == std::string_view::npos ? 0 : lf + 1;
        column = utf16_length(before.substr(line_start));
        utf16 = utf16_length(before);
    };
    place(start, r.start_line, r.start_column, r.start_utf16);
    place(end, r.end_line, r.end_column, r.end_utf16);
    return r;
}

std::expected<FormatScope, FormatRangeError> build_current_line_format_request(const core::Buffer& buffer,
                                                                                uint64_t line) {
    const uint64_t last = buffer.len_lines() - 1;
    if (line > last) line = last;
    const uint64_t start = buffer.line_to_byte(line);
    // The start of the next line is the end, so the line's own break belongs to the range.
    const uint64_t end = buffer.line_to_byte(line + 1);
    auto range = format_range_positions(core::fmt_buffer_text(buffer), start, end);
    if (!range) return std::unexpected(range.error());
    return format_scope::CurrentLine{*range};
}

}  // namespace nembra::app

#pragma once
// Grapheme and cell columns on a very long line (a minified file is one such line) without
// walking it from its start. A pass over the line marks a grapheme boundary every few KiB with
// the graphemes and the cells before it, going only as far as a column asked about (opening a
// file at its first column walks none of it); after one edit the marks before the edit are kept
// and those after it shifted, once a walk from the edit meets one of them again. Columns worked
// out from the nearest mark are those a walk from the line's start gives.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/src/grapheme.hpp"
#include "core/src/text_position.hpp"

namespace nembra::core {

class Buffer;

// Lines up to this many bytes are walked from their start.
inline constexpr std::uint64_t kMarkedLineBytes = 64 * 1024;

// A grapheme boundary of a line: its offset, and the graphemes and the cells (tabs expanded at
// the index's tab width) from the line's start to it.
struct ColumnMark {
    std::uint64_t offset = 0;
    std::uint64_t graphemes = 0;
    std::uint64_t cells = 0;
    friend bool operator==(const ColumnMark&, const ColumnMark&) = default;
};

// The cells a cluster starting at `column` takes: a tab reaches the next stop.
std::uint64_t grapheme_cells(std::string_view grapheme, std::uint64_t column, std::uint64_t tab_width);
// The same for a cluster of chunked text read through `reader`, which keeps its chunk from one
// cluster to the next; `scratch` holds a cluster of several bytes.
std::uint64_t grapheme_cells(ChunkReader& reader, GraphemeRange cluster, std::uint64_t column,
                             std::uint64_t tab_width, std::string& scratch);

// What a column is counted in.
enum class ColumnUnit : std::uint8_t { Offset, Graphemes, Cells };

// The last mark of line `line` whose `unit` is at most `value` (the line's start for a line of
// at most kMarkedLineBytes). Cells count tabs at `tab_width` (0 counts as 1); a caller that reads
// no cells passes kAnyTabWidth, so that any index of the line serves.
inline constexpr std::uint64_t kAnyTabWidth = ~std::uint64_t{0};
ColumnMark column_mark_before(const Buffer& buffer, LineIndex line, ColumnUnit unit, std::uint64_t value,
                              std::uint64_t tab_width);
// The 0-based grapheme column of `byte`, a boundary on line `line`.
GraphemeColumn grapheme_column(const Buffer& buffer, LineIndex line, ByteOffset byte);

}  // namespace nembra::core

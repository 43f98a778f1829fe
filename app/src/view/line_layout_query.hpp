#pragma once
// Questions asked of a line's layout by drawing, cursor placement, mouse hits and range
// painting; and three column functions that answer them straight from a line's graphemes where a
// window has neither soft wrap, nor inlays, nor rendered Markdown.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "app/src/view/line_layout.hpp"

namespace nembra::app {

struct DisplayPosition {
    std::size_t row = 0;
    std::uint64_t column = 0;
    friend bool operator==(const DisplayPosition&, const DisplayPosition&) = default;
};

struct AffinityPosition {
    std::size_t row = 0;
    std::uint64_t column = 0;
    bool last_at_column = false;  // the last of several offsets drawn at this column
    friend bool operator==(const AffinityPosition&, const AffinityPosition&) = default;
};

struct SourceRange {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

// Where a flat column of the line shows on screen.
std::optional<DisplayPosition> display_position_of_column(const VisualLine& line,
                                                          std::uint64_t column);
// The source offset a screen cell of the line stands for.
std::optional<std::uint64_t> source_offset_at_display(const VisualLine& line, std::size_t row,
                                                      std::uint64_t column, bool prefer_end);
std::optional<AffinityPosition> display_position_with_affinity(const VisualLine& line,
                                                               std::uint64_t offset);
// The distinct cells that draw any part of the ranges (sorted by start), in the order found.
std::vector<DisplayPosition> cells_covering_ranges(const VisualLine& line,
                                                   std::span<const SourceRange> ranges);

// Cells of the grapheme at `offset` starting at `column`; at least 1 (also past the line end).
std::uint64_t grapheme_cell_width(std::uint64_t offset, std::uint64_t line_end,
                                  core::TextChunks text, std::uint64_t column,
                                  std::uint32_t tab_width);
std::uint64_t byte_offset_at_display_column(std::uint64_t line_start, std::uint64_t line_end,
                                            core::TextChunks text, std::uint64_t column,
                                            bool prefer_end, std::uint32_t tab_width);
// (column, last_at_column) of an offset that ends a grapheme of the line.
std::optional<std::pair<std::uint64_t, bool>> display_column_of_byte(std::uint64_t line_start,
                                                                     std::uint64_t line_end,
                                                                     core::TextChunks text,
                                                                     std::uint64_t offset,
                                                                     std::uint32_t tab_width);

// The same two for line `line` of a buffer, walking a long line from its nearest mark.
core::ByteOffset byte_offset_at_display_column(const core::Buffer& buffer, core::LineIndex line,
                                               std::uint64_t column, bool prefer_end,
                                               std::uint32_t tab_width);
std::optional<std::pair<std::uint64_t, bool>> display_column_of_byte(const core::Buffer& buffer,
                                                                     core::LineIndex line, core::ByteOffset offset,
                                                                     std::uint32_t tab_width);

}  // namespace nembra::app

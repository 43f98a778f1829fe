#pragma once
// The display layout of one buffer line in one window: which text is drawn in which row and
// column, and which source bytes each drawn piece stands for. This is the one place that decides
// soft wrap, tab expansion, wide and zero-width graphemes and inlay hints; drawing, cursor
// placement, hit tests and scrolling all go through it.
//
// Layout runs in two stages: a layout function lays the graphemes out on one unbounded flat
// row (a LineLayout), then build_visual_line keeps that row or breaks it at the window width.
// Source positions are absolute byte offsets of the buffer; columns are terminal cells.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/text_chunks.hpp"

namespace nembra::app {

// The span of segments made from inlay text (drawn in the inlay-hint style).
inline constexpr std::uint64_t kInlaySpan = ~std::uint64_t{0};

struct VisualSegment {
    std::string text;
    std::uint64_t display_start = 0;
    std::uint64_t display_end = 0;
    std::uint64_t source_start = 0;
    std::uint64_t source_end = 0;  // equal to source_start for inlay text
    std::uint64_t mapped_start = 0;
    std::uint64_t mapped_end = 0;
    std::uint64_t span = 0;
    bool breakable = false;  // white space other than the no-break spaces: a soft break may fall here

    std::uint64_t width() const { return display_end - display_start; }
    friend bool operator==(const VisualSegment&, const VisualSegment&) = default;
};

// A source offset and the flat column it shows at.
struct ColumnBoundary {
    std::uint64_t offset = 0;
    std::uint64_t column = 0;
    friend bool operator==(const ColumnBoundary&, const ColumnBoundary&) = default;
};

// An inlay hint: text shown before a source offset.
struct InlayText {
    std::string text;
    std::uint64_t offset = 0;
};

struct LineLayout {
    std::optional<std::uint64_t> clipped_at;  // where a clipped layout stopped
    std::vector<VisualSegment> segments;
    std::vector<ColumnBoundary> boundaries;
    std::uint64_t source_start = 0;
    std::uint64_t source_end = 0;
};

struct VisualRow {
    std::uint64_t source_start = 0;
    std::uint64_t source_end = 0;  // swallowed white space at the row's end included
    std::uint64_t width = 0;       // cells used by the row's placed segments
    friend bool operator==(const VisualRow&, const VisualRow&) = default;
};

struct SegmentPlacement {
    std::size_t segment = 0;
    std::size_t row = 0;
    std::uint64_t column = 0;  // for a swallowed segment, the row's content width
    bool placed = true;        // false: white space swallowed at a soft break, not drawn
    friend bool operator==(const SegmentPlacement&, const SegmentPlacement&) = default;
};

struct VisualLine {
    std::optional<std::uint64_t> clipped_at;
    std::vector<VisualSegment> segments;
    std::vector<ColumnBoundary> boundaries;
    std::uint64_t source_start = 0;
    std::uint64_t source_end = 0;
    std::vector<VisualRow> rows;
    std::vector<SegmentPlacement> placements;  // row order, segment order within a row
    std::uint64_t width = 1;
    std::size_t row_count = 1;
    bool single_row = false;  // one unbroken row: columns are never clamped to the width
    // Set for a long line laid out in part: the rows [first, second) whose segments are held.
    // `rows` then holds the rows laid out from `first` on (rows[0] is row `first`, and the row
    // after the held ones may follow); `row_count` counts the whole line, or, while its rows are
    // not all found, those found, which are more than the held ones.
    std::optional<std::pair<std::size_t, std::size_t>> held_rows;
    friend bool operator==(const VisualLine&, const VisualLine&) = default;
};

// Moves every source offset of the layout by `by` (modulo 2^64, so a line that moved back
// takes the difference as it wraps): the layout of the same text starting elsewhere.
void move_visual_line(VisualLine& line, std::uint64_t by);

// Row `row` of the line, counted from the line's first row; of a long line laid out in part,
// one of the rows laid out.
inline const VisualRow& visual_row(const VisualLine& line, std::size_t row) {
    return line.rows[row - (line.held_rows ? line.held_rows->first : 0)];
}

// Builds a segment and works out its `breakable` flag.
VisualSegment new_visual_segment(std::string text, std::uint64_t display_start,
                                 std::uint64_t display_end, std::uint64_t source_start,
                                 std::uint64_t source_end, std::uint64_t mapped_start,
                                 std::uint64_t mapped_end, std::uint64_t span);

// The graphemes of a range of chunked text, with their absolute offsets; a grapheme may
// straddle a chunk seam.
class RopeGraphemes {
public:
    RopeGraphemes(core::TextChunks text, std::uint64_t start, std::uint64_t end);
    std::optional<std::pair<std::uint64_t, std::string>> next();

private:
    core::GraphemeCursor cursor_;
    core::ChunkReader reader_;  // keeps its chunk from one grapheme to the next
};

std::optional<std::pair<std::uint64_t, std::string>> next_rope_grapheme(RopeGraphemes& state);

// Every layout function takes the tab width and treats 0 as 1.
LineLayout layout_unwrapped_line(std::uint64_t line_start, std::string_view line_text,
                                 std::uint32_t tab_width);
LineLayout layout_line_with_inlays(std::uint64_t line_start, std::string_view line_text,
                                   std::span<const InlayText> inlays, std::uint32_t tab_width);
// The same for a part of a line that starts at a grapheme boundary shown at `start_column`,
// with the inlays that come at or after its start.
LineLayout layout_line_with_inlays_from(std::uint64_t range_start, std::string_view range_text,
                                        std::span<const InlayText> inlays, std::uint32_t tab_width,
                                        std::uint64_t start_column);
// One row of [range_start, range_end) cut at `max_columns` (0 counts as 1).
LineLayout layout_clipped_line(std::uint64_t range_start, std::uint64_t range_end,
                               core::TextChunks text, std::uint64_t max_columns,
                               std::uint32_t tab_width);
// Only what shows in the columns [left_column, left_column + width) of a scrolled row; columns
// still count from the start of the line.
LineLayout layout_clipped_line_with_inlays(std::uint64_t range_start, std::uint64_t range_end,
                                           core::TextChunks text,
                                           std::span<const InlayText> inlays,
                                           std::uint64_t left_column, std::uint64_t width,
                                           std::uint32_t tab_width);

VisualLine build_visual_line(LineLayout layout, std::uint64_t width, bool single_row);

// One soft-wrapped row as segment indices: its first segment, the end of its drawn content, the
// first segment of the next row, and the end of the segments wrapping looked at to decide it
// (the row comes out the same for any longer continuation of the segments past that index).
struct RowSpan {
    std::size_t first = 0;
    std::size_t content = 0;
    std::size_t next = 0;
    std::size_t examined = 0;
};
std::vector<RowSpan> wrap_rows(const std::vector<VisualSegment>& segments, std::uint64_t width);
// Also hands back the rows' spans when the line is wrapped.
VisualLine build_visual_line(LineLayout layout, std::uint64_t width, bool single_row,
                             std::vector<RowSpan>* wrapped);

// A line's content: its first byte and the end of its text without the line ending.
struct LineRange {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

// Per buffer line, over the buffer's text.
VisualLine plain_line_layout(core::TextChunks text, LineRange line, std::uint64_t width,
                             bool single_row, std::uint32_t tab_width);
VisualLine visual_line_layout(core::TextChunks text, LineRange line, std::uint64_t width,
                              std::uint32_t tab_width, std::span<const InlayText> inlays);
VisualLine clipped_line_layout_with_inlays(core::TextChunks text, LineRange line,
                                           std::uint64_t left_column, std::uint64_t width,
                                           std::uint32_t tab_width,
                                           std::span<const InlayText> inlays);

// The same for line `line` of a buffer (its content range, line ending excluded).
VisualLine plain_line_layout(const core::Buffer& buffer, core::LineIndex line, std::uint64_t width,
                             bool single_row, std::uint32_t tab_width);
VisualLine visual_line_layout(const core::Buffer& buffer, core::LineIndex line, std::uint64_t width,
                              std::uint32_t tab_width, std::span<const InlayText> inlays);
VisualLine clipped_line_layout_with_inlays(const core::Buffer& buffer, core::LineIndex line,
                                           std::uint64_t left_column, std::uint64_t width,
                                           std::uint32_t tab_width,
                                           std::span<const InlayText> inlays);

// The inlays whose offset lies in [line.start, line.end], order kept.
std::vector<InlayText> inlays_on_line(std::span<const InlayText> inlays, LineRange line);

}  // namespace nembra::app

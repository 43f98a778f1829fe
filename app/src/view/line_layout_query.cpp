/*
 * Translates between source byte offsets of one line, its flat display columns and its screen
 * cells. The layout queries rest on PositionIndex, which turns a flat column into a cell;
 * clamp_to_width then pulls the result into the line's width, and hit tests invert the mapping by
 * asking it where each boundary shows. The column functions at the end need no layout: they walk
 * graphemes and carry the running column along, because the width of a tab depends on where it
 * starts. Their buffer overloads begin that walk at a column mark and go back to the line start
 * when the mark cannot settle the answer.
 */
#include "app/src/view/line_layout_query.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "core/src/display_width.hpp"
#include "core/src/line_columns.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::app {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
// Saturates instead of wrapping. The test subtracts so that it cannot overflow itself: with a =
// kMax - 1 and b = 3, a exceeds kMax - 3 and the result is kMax.
std::uint64_t sat_add(std::uint64_t a, std::uint64_t b) { return a > kMax - b ? kMax : a + b; }

// A tab width of 0 counts as 1, so that the cell measurements below are not handed a zero tab
// stop.
std::uint64_t effective_tab(std::uint32_t tab_width) { return tab_width == 0 ? 1 : tab_width; }

std::uint64_t cells_of(std::string_view g, std::uint64_t column, std::uint64_t tab) {
    return core::grapheme_cells(g, column, tab);
}

// Every placement must name a segment of the line: anything else is a broken layout.
void check_placements(const VisualLine& line) {
    // Guards the unchecked indexing by p.segment in the queries, so it has to run before they read
    // a segment through a placement.
    for (const SegmentPlacement& p : line.placements)
        platform::invariant(p.segment < line.segments.size() && p.row < line.row_count,
                            "index out of bounds");
}

// Tries four rules in order of priority, and the first match wins. Where one segment ends at
// column 10 on row 0 and the next starts at 10 on row 1, the start wins, so x = 10 shows on row 1.
// PositionIndex gives the same answers by binary search, so a change to a rule here has to be made
// there too.
std::optional<DisplayPosition> linear_position(const VisualLine& line, std::uint64_t x) {
    const auto& segs = line.segments;
    for (const SegmentPlacement& p : line.placements) {
        const VisualSegment& s = segs[p.segment];
        if (p.placed && s.width() > 0 && s.display_start == x) return DisplayPosition{p.row, p.column};
    }
    // A placed segment without width answers for x only after no visible segment was found to
    // start there.
    for (const SegmentPlacement& p : line.placements) {
        const VisualSegment& s = segs[p.segment];
        if (p.placed && s.width() == 0 && s.display_start == x && s.display_end == x)
            return DisplayPosition{p.row, p.column};
    }
    // A segment that is not placed draws nothing, but its placement still names a cell, which
    // stands for all the columns it covers.
    for (const SegmentPlacement& p : line.placements) {
        const VisualSegment& s = segs[p.segment];
        if (!p.placed && s.display_start <= x && s.display_end > x)
            return DisplayPosition{p.row, p.column};
    }
    // Last resort: the cell just after the last placed segment that ends at or before x. With a
    // segment of width 5 placed at column 2 and ending at display column 5, both x = 5 and x = 9
    // give column 7.
    for (auto it = line.placements.rbegin(); it != line.placements.rend(); ++it) {
        const VisualSegment& s = segs[it->segment];
        if (it->placed && s.display_end <= x)
            return DisplayPosition{it->row, sat_add(it->column, s.width())};
    }
    return std::nullopt;
}

// Answers display_position_of_column by binary search when the line is laid out in display
// order with one placement per segment in segment order (every layout here is); otherwise by
// the plain scans. Hit tests ask it for every boundary of a line.
class PositionIndex {
public:
    explicit PositionIndex(const VisualLine& line) : line_(line) {
        // One pass over a long line's held rows, which a key asks about several times: placements
        // in segment order that pass the order check name their segments and rows rightly.
        const auto& segs = line.segments;
        const auto& pl = line.placements;
        // Binary search needs placement k to belong to segment k, and both the starts and the ends
        // to be non-decreasing, since starts and ends are searched separately. One failure stops
        // the loop and leaves the line to the plain scans.
        bool ordered = pl.size() == segs.size();
        for (std::size_t k = 0; ordered && k < segs.size(); ++k) {
            bool ok = pl[k].segment == k && pl[k].row < line.row_count;
            if (k > 0)
                ok = ok && segs[k - 1].display_start <= segs[k].display_start &&
                     segs[k - 1].display_end <= segs[k].display_end;
            ordered = ok;
        }
        // The loop above stops at the first mismatch, so the placements after it are still
        // unchecked and need the full test.
        if (!ordered) check_placements(line);
        ordered_ = ordered;
    }

    std::optional<DisplayPosition> operator()(std::uint64_t x) const {
        const auto& segs = line_.segments;
        // A line without segments has a single position, its first cell; any column but 0 has
        // none.
        if (segs.empty()) {
            if (x == 0) return DisplayPosition{0, 0};
            return std::nullopt;
        }
        if (!ordered_) return linear_position(line_, x);
        const auto& pl = line_.placements;
        const auto begin = segs.begin();
        // The segments from lo up to but not including hi are those that start exactly at x. With
        // starts 0, 4, 4, 9 and x = 4, lo is 1 and hi is 3.
        const std::size_t lo = static_cast<std::size_t>(
            std::lower_bound(begin, segs.end(), x, [](const VisualSegment& s, std::uint64_t c) {
                return s.display_start < c;
            }) - begin);
        const std::size_t hi = static_cast<std::size_t>(
            std::upper_bound(begin, segs.end(), x, [](std::uint64_t c, const VisualSegment& s) {
                return c < s.display_start;
            }) - begin);
        for (std::size_t k = lo; k < hi; ++k)
            if (pl[k].placed && segs[k].width() > 0) return DisplayPosition{pl[k].row, pl[k].column};
        // Equal starts do not suffice here: the segment must also end at x, as in the second scan
        // of linear_position.
        for (std::size_t k = lo; k < hi; ++k)
            if (pl[k].placed && segs[k].width() == 0 && segs[k].display_end == x)
                return DisplayPosition{pl[k].row, pl[k].column};
        // Segments do not overlap, so at most one of non-zero width covers x: the last one
        // starting at or before it.
        for (std::size_t k = hi; k-- > 0;) {
            // A segment without width covers no column, so it is passed over until one with width
            // decides; the break then ends the search whether or not that one covers x.
            if (segs[k].width() == 0) continue;
            if (!pl[k].placed && segs[k].display_end > x) return DisplayPosition{pl[k].row, pl[k].column};
            break;
        }
        // Because the ends are in order too, `ends` is the number of segments ending at or before
        // x. Going back from there to a placed one matches the reverse scan of linear_position.
        const std::size_t ends = static_cast<std::size_t>(
            std::upper_bound(begin, segs.end(), x, [](std::uint64_t c, const VisualSegment& s) {
                return c < s.display_end;
            }) - begin);
        for (std::size_t k = ends; k-- > 0;)
            if (pl[k].placed) return DisplayPosition{pl[k].row, sat_add(pl[k].column, segs[k].width())};
        return std::nullopt;
    }

private:
    // Held by reference, with ordered_ worked out once: the line must outlive the index and stay
    // unchanged while it is used.
    const VisualLine& line_;
    bool ordered_ = false;
};

// Puts a position just past a full row on the row's last cell: at width 80, column 80 becomes 79.
// Lines marked single_row keep their column. The width must be at least 1, as the subtraction is
// unsigned.
std::optional<DisplayPosition> clamp_to_width(const VisualLine& line,
                                              std::optional<DisplayPosition> pos) {
    if (pos && !line.single_row) pos->column = std::min(pos->column, line.width - 1);
    return pos;
}

}  // namespace

// Builds an index for one question, which costs a pass over the segments. Code with many columns
// to ask about should keep one PositionIndex, as source_offset_at_display does.
std::optional<DisplayPosition> display_position_of_column(const VisualLine& line,
                                                          std::uint64_t column) {
    return clamp_to_width(line, PositionIndex(line)(column));
}

// Looks for an answer in three steps: a placed segment drawn over the cell, then boundaries shown
// exactly at the cell, then the nearest boundary of the row on the side that prefer_end selects.
// The result is empty when the row has none on that side.
std::optional<std::uint64_t> source_offset_at_display(const VisualLine& line, std::size_t row,
                                                      std::uint64_t column, bool prefer_end) {
    // Has to come before the loop, since its constructor validates the segment numbers that the
    // loop uses as indices.
    const PositionIndex position(line);
    for (const SegmentPlacement& p : line.placements) {
        const VisualSegment& s = line.segments[p.segment];
        // The cells are half-open: a segment of width 3 at column 4 answers for columns 4, 5 and
        // 6. The answer is an end of the whole segment's mapped range, not a point inside it.
        if (p.placed && p.row == row && s.width() > 0 && p.column <= column &&
            column < sat_add(p.column, s.width()))
            return prefer_end ? s.mapped_end : s.mapped_start;
    }
    // Where every boundary shows, worked out once per distinct column.
    std::vector<std::optional<DisplayPosition>> shown(line.boundaries.size());
    for (std::size_t k = 0; k < line.boundaries.size(); ++k) {
        // Comparing with the previous boundary is enough when equal columns are adjacent; a repeat
        // elsewhere would just be looked up again.
        if (k > 0 && line.boundaries[k].column == line.boundaries[k - 1].column)
            shown[k] = shown[k - 1];
        else
            shown[k] = clamp_to_width(line, position(line.boundaries[k].column));
    }
    // Several offsets can share one cell, through zero-width text or through clamping. If 12 and
    // 15 both show here, prefer_end picks 15 and otherwise 12 is taken.
    std::vector<std::uint64_t> exact;
    for (std::size_t k = 0; k < line.boundaries.size(); ++k)
        if (shown[k] && *shown[k] == DisplayPosition{row, column})
            exact.push_back(line.boundaries[k].offset);
    if (!exact.empty()) {
        std::sort(exact.begin(), exact.end());
        return prefer_end ? exact.back() : exact.front();
    }
    std::optional<std::uint64_t> best;
    std::uint64_t best_column = 0;
    // An equal column was handled above, so the search is strictly to one side. With boundaries
    // shown at columns 2, 5, 5 and 9 and a cell at 7, prefer_end takes the one at 9; otherwise the
    // second of the two at 5 is taken, because >= lets later ties win.
    for (std::size_t k = 0; k < line.boundaries.size(); ++k) {
        if (!shown[k] || shown[k]->row != row) continue;
        const std::uint64_t c = shown[k]->column;
        if (prefer_end) {
            if (c > column && (!best || c < best_column)) {
                best = line.boundaries[k].offset;
                best_column = c;
            }
        } else if (c < column && (!best || c >= best_column)) {
            best = line.boundaries[k].offset;
            best_column = c;
        }
    }
    return best;
}

std::optional<AffinityPosition> display_position_with_affinity(const VisualLine& line,
                                                               std::uint64_t offset) {
    const auto& b = line.boundaries;
    std::optional<DisplayPosition> pos;
    // Offsets from the clipping point through the line's end all share the last cell of row 0 and
    // need no boundary of their own.
    if (line.clipped_at && *line.clipped_at <= offset && offset <= line.source_end) {
        pos = DisplayPosition{0, line.width - 1};
    } else {
        // Stepping back from the upper bound reaches the last boundary with this offset. An offset
        // that has no boundary gets no position.
        auto it = std::upper_bound(b.begin(), b.end(), offset,
                                   [](std::uint64_t o, const ColumnBoundary& x) { return o < x.offset; });
        if (it == b.begin()) return std::nullopt;
        --it;
        if (it->offset != offset) return std::nullopt;
        pos = display_position_of_column(line, it->column);
        if (!pos) return std::nullopt;
    }
    AffinityPosition out{pos->row, pos->column, false};
    auto first = std::lower_bound(b.begin(), b.end(), offset,
                                  [](const ColumnBoundary& x, std::uint64_t o) { return x.offset < o; });
    if (first != b.end() && first->offset == offset) {
        const std::uint64_t x = first->column;
        // This search needs the boundaries ordered by column as well as by offset. Since `first`
        // itself has column x, the range found is not empty and std::prev(hi) is valid.
        auto lo = std::lower_bound(b.begin(), b.end(), x,
                                   [](const ColumnBoundary& y, std::uint64_t c) { return y.column < c; });
        auto hi = std::upper_bound(b.begin(), b.end(), x,
                                   [](std::uint64_t c, const ColumnBoundary& y) { return c < y.column; });
        const auto last = std::prev(hi);
        // True for the final offset of a column that several boundaries share. With (offset,
        // column) pairs (0,0), (1,1), (2,1), (3,2), it holds for offset 2, but not for 1, nor for
        // 3, which is alone at its column.
        out.last_at_column = lo != last && last->offset == offset;
    } else {
        // Reached for a clipped offset without a boundary. The cell is asked from both sides: the
        // offset counts as last when it is the end answer and not the start answer.
        out.last_at_column = source_offset_at_display(line, pos->row, pos->column, true) == offset &&
                             source_offset_at_display(line, pos->row, pos->column, false) != offset;
    }
    return out;
}

std::vector<DisplayPosition> cells_covering_ranges(const VisualLine& line,
                                                   std::span<const SourceRange> ranges) {
    check_placements(line);
    // max_end[k] is the largest end among ranges 0 to k. The ranges are sorted by start but may
    // nest, so their ends need not be in order.
    std::vector<std::uint64_t> max_end(ranges.size());
    std::uint64_t running = 0;
    for (std::size_t k = 0; k < ranges.size(); ++k) max_end[k] = running = std::max(running, ranges[k].end);

    std::vector<DisplayPosition> out;
    std::unordered_set<std::uint64_t> seen;
    auto add = [&](std::size_t row, std::uint64_t column) {
        // Rows and columns stay far below 2^32 on any terminal.
        const std::uint64_t key = (static_cast<std::uint64_t>(row) << 32) ^ column;
        if (seen.insert(key).second) out.push_back({row, column});
    };
    for (std::size_t p = 0; p < line.placements.size(); ++p) {
        const SegmentPlacement& pl = line.placements[p];
        if (!pl.placed) continue;
        const VisualSegment& s = line.segments[pl.segment];
        // The n ranges that start before the segment's end are the candidates, and one overlaps if
        // their largest end lies past the segment's start. For ranges 0..50, 10..12 and 20..22 and
        // a segment 30..35, n is 3 and the largest end 50, so the first range is found although
        // the nearest one ends at 22.
        const auto before = std::lower_bound(
            ranges.begin(), ranges.end(), s.source_end,
            [](const SourceRange& r, std::uint64_t e) { return r.start < e; });
        const std::size_t n = static_cast<std::size_t>(before - ranges.begin());
        if (n == 0 || max_end[n - 1] <= s.source_start) continue;
        if (s.width() > 0) {
            // The segment is added whole, even where a range covers just a part of its source.
            for (std::uint64_t i = 0; i < s.width(); ++i) add(pl.row, pl.column + i);
            continue;
        }
        // A segment without width has no cell of its own, so it is shown on the first cell of the
        // nearest visible segment to its left on the same row, or at its own column if there is
        // none.
        std::uint64_t column = pl.column;
        for (std::size_t q = p; q-- > 0;) {
            const SegmentPlacement& left = line.placements[q];
            if (left.row != pl.row) break;
            if (left.placed && line.segments[left.segment].width() > 0) {
                column = left.column;
                break;
            }
        }
        add(pl.row, column);
    }
    return out;
}

std::uint64_t grapheme_cell_width(std::uint64_t offset, std::uint64_t line_end,
                                  core::TextChunks text, std::uint64_t column,
                                  std::uint32_t tab_width) {
    // Past the line's end, and for a grapheme without width, the answer is still one cell.
    if (offset >= line_end) return 1;
    core::GraphemeCursor cursor(text, offset, line_end);
    const auto g = cursor.next();
    if (!g) return 1;
    return std::max<std::uint64_t>(cells_of(core::text_of(text, *g), column, effective_tab(tab_width)), 1);
}

namespace {

// From `from`, a grapheme boundary of the line shown at `from_column`.
std::optional<std::uint64_t> offset_at_column_from(std::uint64_t from, std::uint64_t from_column,
                                                   std::uint64_t line_end, core::TextChunks text,
                                                   std::uint64_t column, bool prefer_end, std::uint64_t tab,
                                                   bool at_line_start) {
    std::uint64_t col = from_column;
    // Two ends are kept because trailing zero-width graphemes move last_end but not last_wide_end;
    // the difference matters for a column right after the text.
    std::uint64_t last_end = from;
    std::uint64_t last_wide_end = from;
    core::GraphemeCursor cursor(text, from, line_end);
    core::ChunkReader reader(text);
    std::string scratch;
    while (const auto g = cursor.next()) {
        const std::uint64_t w = core::grapheme_cells(reader, *g, col, tab, scratch);
        last_end = g->end;
        if (w == 0) continue;
        // The grapheme covers columns col up to but not including after. With widths 1, 2, 1 from
        // column 0, column 2 falls in the second grapheme and yields its start or its end.
        const std::uint64_t after = sat_add(col, w);
        if (column < after) return prefer_end ? g->end : g->start;
        col = after;
        last_wide_end = g->end;
    }
    if (col < column) return line_end;
    // The last wide grapheme may lie before `from`.
    if (!prefer_end && !at_line_start && last_wide_end == from) return std::nullopt;
    // Here the column lies exactly at the end of the text. After three cells and a zero-width
    // grapheme, column 3 gives the offset behind that grapheme with prefer_end, and the one before
    // it otherwise.
    return prefer_end ? last_end : last_wide_end;
}

// From `from`, a grapheme boundary before `offset` shown at `from_column`.
std::optional<std::pair<std::uint64_t, bool>> column_of_byte_from(std::uint64_t from, std::uint64_t from_column,
                                                                  std::uint64_t line_end, core::TextChunks text,
                                                                  std::uint64_t offset, std::uint64_t tab) {
    std::uint64_t col = from_column;
    core::GraphemeCursor cursor(text, from, line_end);
    core::ChunkReader reader(text);
    std::string scratch;
    while (const auto g = cursor.next()) {
        const std::uint64_t w = core::grapheme_cells(reader, *g, col, tab, scratch);
        // The column is advanced before the offset is compared, so the result is the column after
        // the grapheme that ends at offset. An offset inside a grapheme has no column.
        col = sat_add(col, w);
        if (g->end < offset) continue;
        if (g->end > offset) return std::nullopt;
        bool last = false;
        // A zero-width grapheme shares its column with what precedes it, and is last there if the
        // line ends or the next grapheme has width. For one-byte graphemes of widths 1, 0, 0, 1,
        // offsets 1, 2 and 3 all have column 1, and only 3 is last.
        if (w == 0) {
            const auto following = cursor.next();
            last = !following || core::grapheme_cells(reader, *following, col, tab, scratch) != 0;
        }
        return std::pair{col, last};
    }
    return std::nullopt;
}

}  // namespace

std::uint64_t byte_offset_at_display_column(std::uint64_t line_start, std::uint64_t line_end,
                                            core::TextChunks text, std::uint64_t column,
                                            bool prefer_end, std::uint32_t tab_width) {
    // Dereferencing is sound because an empty result is returned only when at_line_start is false.
    return *offset_at_column_from(line_start, 0, line_end, text, column, prefer_end, effective_tab(tab_width), true);
}

std::optional<std::pair<std::uint64_t, bool>> display_column_of_byte(std::uint64_t line_start,
                                                                     std::uint64_t line_end,
                                                                     core::TextChunks text,
                                                                     std::uint64_t offset,
                                                                     std::uint32_t tab_width) {
    if (offset < line_start || offset > line_end) return std::nullopt;
    // No grapheme ends at the line's start, so the walk could not find this offset.
    if (offset == line_start) return std::pair<std::uint64_t, bool>{0, false};
    return column_of_byte_from(line_start, 0, line_end, text, offset, effective_tab(tab_width));
}

core::ByteOffset byte_offset_at_display_column(const core::Buffer& buffer, core::LineIndex line,
                                               std::uint64_t column, bool prefer_end,
                                               std::uint32_t tab_width) {
    const auto [start, end] = buffer.line_content_range(line);
    const std::uint64_t tab = effective_tab(tab_width);
    // A mark left of the column: every grapheme before it ends left of the column too.
    if (column > 0) {
        const core::ColumnMark from =
            core::column_mark_before(buffer, line, core::ColumnUnit::Cells, column - 1, tab_width);
        // A mark at the line's start saves nothing over the full walk. An empty result means that
        // the wanted grapheme may lie before the mark, and it falls through to that walk as well.
        if (core::ByteOffset{from.offset} > start)
            if (auto found = offset_at_column_from(from.offset, from.cells, end.value(), buffer.chunks(), column, prefer_end,
                                                   tab, false))
                return core::ByteOffset{*found};
    }
    return core::ByteOffset{
        byte_offset_at_display_column(start.value(), end.value(), buffer.chunks(), column, prefer_end, tab_width)};
}

std::optional<std::pair<std::uint64_t, bool>> display_column_of_byte(const core::Buffer& buffer,
                                                                     core::LineIndex line, core::ByteOffset offset,
                                                                     std::uint32_t tab_width) {
    const auto [start, end] = buffer.line_content_range(line);
    if (offset < start || offset > end) return std::nullopt;
    if (offset == start) return std::pair<std::uint64_t, bool>{0, false};
    // Asks with offset - 1 because the walk has to start before the grapheme that ends at offset.
    // The subtraction cannot go below the line, as offset is past start here.
    const core::ColumnMark from =
        core::column_mark_before(buffer, line, core::ColumnUnit::Offset, (offset - 1).value(), tab_width);
    if (core::ByteOffset{from.offset} == start)
        return display_column_of_byte(start.value(), end.value(), buffer.chunks(), offset.value(), tab_width);
    return column_of_byte_from(from.offset, from.cells, end.value(), buffer.chunks(), offset.value(),
                               effective_tab(tab_width));
}

}  // namespace nembra::app

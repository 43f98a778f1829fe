/*
 * Computes where a window's cursor lands on the terminal, and its display column and cell width
 * within its line. Both entry points refresh the projection cache first, then pick the cheapest
 * source that matches the drawing: a line's projection, plain arithmetic, or a full line layout.
 * The screen position adds the line's row offset to the position inside the line and gives nothing
 * when the result falls outside the pane. The display column ignores the viewport and always
 * yields a value.
 */
#include "app/src/view/cursor_position.hpp"

#include <algorithm>

#include "core/src/display_width.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::app {
namespace {

// Sticks at the maximum instead of wrapping, so very wide inlays cannot turn into a small layout
// width.
std::uint64_t sat_add64(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

// Width of the cursor cell from the placed row-0 segments that start at `offset`.
std::uint64_t placed_width(const VisualLine& layout, std::uint64_t offset) {
    // Several segments can start at the same offset, so the cell spans from the lowest display
    // start to the highest end: 4..6 and 6..8 give 4. Both values are set together, which is why
    // testing `lo` alone is enough.
    std::optional<std::uint64_t> lo, hi;
    for (const SegmentPlacement& p : layout.placements) {
        if (p.row != 0) break;  // row order: the first row's placements come first
        if (!p.placed) continue;
        const VisualSegment& s = layout.segments[p.segment];
        // Segments that cover no source bytes are skipped, so they do not widen the cursor.
        if (s.source_start != offset || s.source_end == s.source_start) continue;
        lo = std::min(lo.value_or(s.display_start), s.display_start);
        hi = std::max(hi.value_or(s.display_end), s.display_end);
    }
    // A cursor cell is at least one column wide, even where nothing matched or the span is empty.
    return lo ? std::max<std::uint64_t>(*hi - *lo, 1) : 1;
}

// Runs before the other lookups in the cache, with the same inputs. The result may be null, which
// callers take to mean that no line is projected.
const ProjectionMap* refresh(ProjectionCache& cache, TableGeometryCache& tables, const CursorInputs& in) {
    return ensure_projection_cache(cache, tables,
                                   ProjectionInputs{in.buffer, in.window, in.rect, in.selection, in.markdown_rendering,
                                                    in.soft_wrap, in.tab_width});
}

// Where the byte `f` of `line` is placed by the line's layout, or false if nowhere shown.
bool place_in_layout(ProjectionCache& cache, const ProjectionMap* projections, const CursorInputs& in,
                     core::LineIndex line, std::uint64_t f, std::uint64_t w, std::uint64_t left, DisplayPosition& pos) {
    const core::Window& window = in.window;
    // Only the viewport's top line can begin partway down its wrapped rows; other lines are laid
    // out from row 0.
    const std::uint64_t from_row =
        line == window.viewport_scroll_top ? window.viewport_scroll_top_visual_row : 0;
    const PaneLineLayout pane = cached_pane_line_layout(cache.line_layouts, projections, in.buffer, line, w, left,
                                                        in.soft_wrap, in.tab_width, in.inlays, from_row, in.rect.height);
    const VisualLine& layout = pane.get();
    // The source end itself counts as tail, so a cursor after the last byte of a clipped line is
    // covered too.
    const bool in_tail = layout.clipped_at && f >= *layout.clipped_at && f <= layout.source_end;
    if (!in.soft_wrap && in_tail) return false;
    if (in_tail) {
        // With soft wrap, the clipped tail shares the last column of row 0: a layout 80 wide gives
        // column 79.
        pos = {0, layout.width > 0 ? layout.width - 1 : 0};
        return true;
    }
    // Finds the last boundary at `f`, which needs the boundaries sorted by offset. With offsets 0,
    // 3, 3, 5 and f = 3, the search stops at 5 and its predecessor is the second 3.
    auto it = std::upper_bound(layout.boundaries.begin(), layout.boundaries.end(), f,
                               [](std::uint64_t o, const ColumnBoundary& b) { return o < b.offset; });
    // An offset that has no boundary of its own is reported as not shown, not rounded to a
    // neighbour.
    if (it == layout.boundaries.begin() || std::prev(it)->offset != f) return false;
    auto found = display_position_of_column(layout, std::prev(it)->column);
    if (!found) return false;
    pos = *found;
    return true;
}

}  // namespace

std::optional<ScreenCell> cursor_screen_position(ProjectionCache& cache, TableGeometryCache& tables,
                                                 std::uint16_t gutter, const CursorInputs& in) {
    const Rect r = in.rect;
    if (r.width == 0 || r.height == 0) return std::nullopt;
    const ProjectionMap* projections = refresh(cache, tables, in);
    const core::Buffer& buffer = in.buffer;
    const core::Window& window = in.window;
    auto [line, column] = buffer.byte_to_line_col(window.cursor.byte);
    const std::uint64_t g = std::min(r.width, gutter);
    // One column beyond the gutter is held back from the text: a pane 80 wide with a gutter of 5
    // leaves 74. This must agree with the width the pane is laid out with, or rows would break
    // elsewhere.
    const std::uint64_t w = r.width > g ? r.width - g - 1 : 0;
    // Where the last frame placed the line, when it was placed from these very inputs; else counted.
    const PlacedLine* placed =
        projections || !in.soft_wrap
            ? nullptr
            : cache.placement.counted_line({buffer.id(), buffer.version(), window.viewport_scroll_top.value(),
                                            window.viewport_scroll_top_visual_row, r, 0, true, in.tab_width},
                                           in.inlays, line.value());
    const RowOffset offset =
        placed ? RowOffset{true, placed->row_offset}
               : line_row_offset(buffer, window.viewport_scroll_top,
                                 window.viewport_scroll_top_visual_row, in.soft_wrap, w, r.height, projections, line,
                                 in.tab_width, in.inlays);
    if (!offset.visible) return std::nullopt;
    const core::ByteOffset f = buffer.line_col_to_byte(line, column);
    const std::uint64_t left = in.soft_wrap ? 0 : window.viewport_scroll_left;
    DisplayPosition pos;
    const LineRange range = content_range(buffer, line);
    // The shortcut is for lines without a projection only, since a projected line may show
    // something other than its source bytes.
    if (!(projections && projections->contains(line)) && f >= core::ByteOffset{range.start} && f <= core::ByteOffset{range.end} &&
        plain_ascii_line(buffer, range, w, in.inlays)) {
        pos = {0, f - core::ByteOffset{range.start}};  // as drawn: one byte a column, in one row
    } else if (!place_in_layout(cache, projections, in, line, f.value(), w, left, pos)) {
        return std::nullopt;
    }
    // Signed, so a row above the pane's top comes out negative and is rejected: offset -2 with row
    // 1 gives -1.
    const std::int64_t row = offset.offset + static_cast<std::int64_t>(pos.row);
    if (row < 0 || row >= r.height) return std::nullopt;
    // The visible columns are half-open: with left 10 and w 74 they run from 10 to 83.
    if (!in.soft_wrap && (pos.column < left || pos.column >= left + w)) return std::nullopt;
    // The subtraction cannot wrap: `left` is 0 with soft wrap, and otherwise the column was just
    // checked against it. The cap keeps the cursor off the pane's last column: gutter 5 and column
    // 74 give 79, which becomes 78 in a pane 80 wide.
    const std::uint64_t dx = std::min<std::uint64_t>(g + pos.column - left, r.width >= 2 ? r.width - 2 : 0);
    return ScreenCell{core::sat_add_u16(r.x, static_cast<std::uint32_t>(std::min<std::uint64_t>(dx, 0xFFFF))),
                      core::sat_add_u16(r.y, static_cast<std::uint32_t>(row))};
}

CursorColumn cursor_display_column(ProjectionCache& cache, TableGeometryCache& tables, const CursorInputs& in,
                                   core::ByteOffset at_byte) {
    const ProjectionMap* projections = refresh(cache, tables, in);
    const core::Buffer& buffer = in.buffer;
    const core::LineIndex line = buffer.byte_to_line(at_byte);
    // Layouts and projections hold their offsets as plain numbers.
    const std::uint64_t offset = at_byte.value();
    if (projections) {
        if (auto it = projections->find(line); it != projections->end()) {
            // Rendered lines map the cursor through their projection; its width from the placements.
            const auto column = core::projection_display_column(it->second.projection, offset);
            // A cursor offset the projection cannot map is treated as a broken invariant, not as a
            // case to recover from.
            if (!column)
                platform::invariant_failure("buffer cursor positions are projection cursor boundaries: " +
                                            core::describe_projection_error(column.error()));
            return {*column, placed_width(it->second.visual, offset)};
        }
    }
    const LineRange range = content_range(buffer, line);
    const core::TextChunks text = buffer.chunks();
    std::uint64_t column = 0;
    // If no display column is available, the line's own column count stands in for it.
    if (auto c = display_column_of_byte(buffer, line, at_byte, in.tab_width))
        column = c->first;
    else
        column = buffer.byte_to_line_col(at_byte).second.value();
    const std::vector<InlayText> on_line = inlays_on_line(in.inlays, range);
    // Without inlays nothing shifts the column, so no layout has to be built.
    if (on_line.empty())
        return {column, grapheme_cell_width(offset, range.end, text, column, in.tab_width)};
    std::uint64_t inlay_width = 0;
    for (const InlayText& h : on_line)
        if (h.offset <= offset) inlay_width = sat_add64(inlay_width, core::string_display_width(h.text));
    // Room for the inlays up to the cursor, one tab and two more columns: tab width 4 and inlays
    // of 6 give 12. A tab width of 0 counts as 1.
    const std::uint64_t width = sat_add64(sat_add64(std::max<std::uint64_t>(in.tab_width, 1), inlay_width), 2);
    const VisualLine layout = clipped_line_layout_with_inlays(buffer, line, column, width, in.tab_width, on_line);
    std::uint64_t result = column;
    // The clipped tail maps to the layout's last column, as in `place_in_layout`, but here whether
    // or not lines wrap.
    if (layout.clipped_at && offset >= *layout.clipped_at && offset <= layout.source_end) {
        result = layout.width > 0 ? layout.width - 1 : 0;
    } else {
        // The last boundary at the offset: the cursor sits after an inlay shown before it.
        const ColumnBoundary* at = nullptr;
        for (const ColumnBoundary& b : layout.boundaries)
            if (b.offset == offset) at = &b;
        if (at)
            if (auto p = display_position_of_column(layout, at->column)) result = p->column;
    }
    // The width comes from the layout that placed the inlays, not from the grapheme alone.
    return {result, placed_width(layout, offset)};
}

}  // namespace nembra::app

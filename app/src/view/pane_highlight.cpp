#include "app/src/view/pane_highlight.hpp"

#include <algorithm>

#include "app/src/view/long_line_layout.hpp"

namespace nembra::app {

ByteRange pane_highlight_range(const core::Buffer& buffer, const core::Window& window, Rect pane,
                               const PaneInputs& in) {
    const std::uint64_t lines = buffer.len_lines();
    const std::uint64_t top = std::min(window.viewport_scroll_top, lines);
    const std::uint64_t bottom = top + pane.height;
    ByteRange r{buffer.line_to_byte(top), bottom >= lines ? buffer.len_bytes() : buffer.line_to_byte(bottom)};
    if (!in.soft_wrap || in.markdown_rendering) return r;

    // Every line takes at least one row; only long lines are laid out to find the rows shown.
    const std::uint64_t width = std::max<std::uint64_t>(text_area_width(pane, lines), 1);
    std::uint64_t rows_left = pane.height;
    for (std::uint64_t q = top; q < std::min(bottom, lines) && rows_left > 0; ++q) {
        const LineRange range = content_range(buffer, q);
        if (!is_long_line(range)) {
            --rows_left;
            continue;
        }
        const std::size_t asked = q == top ? window.viewport_scroll_top_visual_row : 0;
        const VisualLine v = long_line_rows_layout(buffer, range, width, in.tab_width, in.inlays, asked, rows_left);
        const std::size_t first = std::min(asked, v.row_count - 1);
        if (q == top) r.start = visual_row(v, first).source_start;
        const std::size_t shown = v.row_count - first;
        if (shown >= rows_left) {
            r.end = std::max(r.start, visual_row(v, first + rows_left - 1).source_end);
            break;
        }
        rows_left -= shown;
    }
    return r;
}

core::SharedSpans pane_highlight_spans(core::HighlightCaches& caches, const core::Buffer& buffer,
                                       const core::Window& window, Rect pane, const PaneInputs& in) {
    const ByteRange r = pane_highlight_range(buffer, window, pane, in);
    return core::visible_highlight_spans(caches, buffer, r.start, r.end);
}

}  // namespace nembra::app

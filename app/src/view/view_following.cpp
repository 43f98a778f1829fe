/*
 * Scrolls the focused window so that its cursor, or the first line of a substitute preview, is in
 * view. follow_cursor_view takes the pending view request, then follows one of two paths: whole
 * lines plus sideways scrolling without soft wrap, or visual rows counted by a LineLayoutMapper
 * with it. Both work on a Viewport copy and store it through set_viewport.
 */
#include "app/src/view/view_following.hpp"

#include <algorithm>

#include "app/src/view/cursor_position.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "app/src/view/viewport.hpp"
#include "app/src/windows/window_panes.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

// Whole-line placement for windows without soft wrap: the row rules with one row per line.
void place_lines(core::Window& window, ViewRequest request, std::uint64_t target, std::uint64_t height,
                 std::uint64_t lines) {
    // With each line counted as one row, the cursor's row within its line is 0 in the calls below.
    const VisualRowCount one_row = [](std::uint64_t, std::uint64_t) -> std::uint64_t { return 1; };
    Viewport vp{window.viewport_scroll_top, 0};
    switch (request) {
        case ViewRequest::None: keep_cursor_row_visible(vp, target, 0, height, one_row); break;
        case ViewRequest::CentreIfOffscreen: keep_cursor_line_visible(vp, target, height, lines); break;
        case ViewRequest::Centre: center_view_on_cursor(vp, target, 0, height, lines, one_row); break;
    }
    set_viewport(window, vp);
}


}  // namespace

void follow_cursor_view(EditorState& editor, ViewState& view, const ServiceState& services) {
    if (editor.mode == Mode::GitHunks) return;
    core::Window* window = &focused_window(editor);
    const core::Buffer* shown = buffer_shown(editor, *window);
    if (!shown) return;
    const core::Buffer& buffer = *shown;
    const std::span<const InlayText> inlays = shown_inlay_hints(view, services, buffer);
    if (view.soft_wrap) window->viewport_scroll_left = 0;
    // Leaves before the request is taken, so it stays pending until the view follows the cursor
    // again. The sideways reset above still applies.
    if (view.view_detached_by_mouse) return;

    ViewRequest request = view.view_request;
    view.view_request = ViewRequest::None;
    const bool preview = !view.substitute_preview_lines.empty();
    const std::uint64_t lines = buffer.len_lines();
    std::uint64_t target = core::cursor_line_col(window->cursor, buffer).line;
    if (preview) {
        // Keeps the target on an existing line, should the preview lie past the end of the buffer.
        target = std::min(view.substitute_preview_lines.front().line, lines - 1);
        // The request was already cleared above, so a preview drops it rather than delaying it.
        request = ViewRequest::None;
    }
    const Rect rect = view.focused_pane_rect;
    const std::uint64_t height = rect.height;
    // Limits the width before narrowing, so a huge setting becomes UINT32_MAX instead of wrapping
    // to a small number.
    const auto tab = static_cast<std::uint32_t>(std::min<std::uint64_t>(editor.settings.tab_width, UINT32_MAX));
    const PaneContext pane = window_pane_context(editor, view, services, *window, rect);

    if (!view.soft_wrap) {
        place_lines(*window, request, target, height, lines);
        const std::uint64_t text_width = text_area_width(rect, lines);
        ProjectionCache& cache = view.pane_render_caches[window->id];
        const CursorInputs in{buffer, *window, rect, false, pane.markdown_rendering, pane.selection, tab, inlays};
        const CursorColumn at = cursor_display_column(cache, view.table_geometry, in, window->cursor.byte);
        // A cursor line that fits the text area from its first column is shown whole: after a
        // move from the end of a long line, a short line must not keep only its last letters.
        const std::uint64_t line_end = buffer.line_content_range(buffer.byte_to_line(window->cursor.byte)).second;
        // The column of the line's end serves as its width. In an 80-column text area a width of
        // 79 resets the scroll, while 80 goes to scroll_to_show_column.
        const std::uint64_t line_width = cursor_display_column(cache, view.table_geometry, in, line_end).column;
        if (line_width < text_width) window->viewport_scroll_left = 0;
        else scroll_to_show_column(window->viewport_scroll_left, at.column, at.width, text_width);
        return;
    }

    LineLayoutMapper mapper(pane);
    // The cursor's byte belongs to the cursor's line, not to the previewed one, so a preview aims
    // at the first row of its line.
    const std::uint64_t row = preview ? 0 : mapper.visual_row_of_byte(target, window->cursor.byte);
    const VisualRowCount count = [&mapper](std::uint64_t line, std::uint64_t at_most) {
        return mapper.row_count_up_to(line, at_most);
    };
    Viewport vp = viewport_of(*window);
    switch (request) {
        case ViewRequest::None: keep_cursor_row_visible(vp, target, row, height, count); break;
        case ViewRequest::CentreIfOffscreen: scroll_view_to_cursor_row(vp, target, row, height, lines, count); break;
        case ViewRequest::Centre: center_view_on_cursor(vp, target, row, height, lines, count); break;
    }
    set_viewport(*window, vp);
}

}  // namespace nembra::app

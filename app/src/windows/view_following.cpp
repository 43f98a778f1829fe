#include "app/src/windows/view_following.hpp"

#include <algorithm>
#include <array>
#include <bitset>

#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/screen_places.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/view/cursor_position.hpp"
#include "app/src/view/pane_geometry.hpp"
#include "app/src/view/pane_marks.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "app/src/view/viewport.hpp"
#include "core/src/markdown/line_rendering.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

// Whole-line placement for windows without soft wrap: the row rules with one row per line.
void place_lines(core::Window& window, ViewRequest request, std::uint64_t target, std::uint64_t height,
                 std::uint64_t lines) {
    const VisualRowCount one_row = [](std::uint64_t, std::uint64_t) -> std::uint64_t { return 1; };
    Viewport vp{window.viewport_scroll_top.value(), 0};
    switch (request) {
        case ViewRequest::None: keep_cursor_row_visible(vp, target, 0, height, one_row); break;
        case ViewRequest::CentreIfOffscreen: keep_cursor_line_visible(vp, target, height, lines); break;
        case ViewRequest::Centre: center_view_on_cursor(vp, target, 0, height, lines, one_row); break;
    }
    set_viewport(window, vp);
}

// Rows of the lines asked about, kept for one turn, for the lines within a window's height of
// the first one asked (the rules ask about the cursor's line first); on the stack, since the
// turn starts with cold memory. A line with more rows than were asked for keeps only that it has
// at least so many: a long line's rows are not all counted.
class RowCounts {
public:
    explicit RowCounts(std::uint64_t height) : reach_(std::min<std::uint64_t>(height + 1, kSlots / 2 - 1)) {}

    std::uint64_t up_to(LineLayoutMapper& mapper, std::uint64_t line, std::uint64_t at_most) {
        at_most = std::max<std::uint64_t>(at_most, 1);
        if (!based_) {
            first_ = line > reach_ ? line - reach_ : 0;
            based_ = true;
        }
        if (line < first_ || line - first_ > 2 * reach_) return mapper.row_count_up_to(core::LineIndex{line}, at_most);
        const std::size_t i = static_cast<std::size_t>(line - first_);
        Seen& seen = slots_[i];
        // Known when counted whole, or when the cut count already reaches what is asked.
        if (counted_[i] && (seen.rows < seen.asked || seen.rows >= at_most)) return std::min(seen.rows, at_most);
        seen = {mapper.row_count_up_to(core::LineIndex{line}, at_most), at_most};
        counted_[i] = true;
        return seen.rows;
    }

private:
    static constexpr std::size_t kSlots = 256;
    struct Seen {
        std::uint64_t rows;   // min(the line's rows, asked)
        std::uint64_t asked;
    };
    std::uint64_t reach_;
    std::uint64_t first_ = 0;
    bool based_ = false;
    std::bitset<kSlots> counted_;
    std::array<Seen, kSlots> slots_;  // read only where counted
};

// Whether the least scroll is none because the last frame, placed from the same text and view,
// drew the cursor's row inside the pane: no line above it need be counted again. The top line's
// shown row is within its rows there, so the rules would not move it either.
bool cursor_row_placed_in_view(const ViewState& view, const core::Buffer& buffer, const core::Window& window, Rect rect,
                               std::uint32_t tab_width, std::span<const InlayText> inlays, bool rendering,
                               std::uint64_t line, std::uint64_t row) {
    if (rendering || rect.height == 0) return false;
    const auto cache = view.pane_render_caches->find(window.id);
    if (cache == view.pane_render_caches->end()) return false;
    const PlacementInputs inputs{buffer.id(),  buffer.version(), window.viewport_scroll_top.value(),
                                 window.viewport_scroll_top_visual_row, rect, 0, true, tab_width};
    const PlacedLine* at = cache->second.placement.counted_line(inputs, inlays, line);
    if (!at || row >= at->rows) return false;
    const std::int64_t pane_row = at->row_offset + static_cast<std::int64_t>(row);
    return pane_row >= 0 && pane_row < rect.height;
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
    if (view.view_detached_by_mouse) return;

    ViewRequest request = view.view_request;
    view.view_request = ViewRequest::None;
    const bool preview = !view.substitute_preview_lines.empty();
    const std::uint64_t lines = buffer.len_lines();
    // The line alone: its column is not asked, and counting it reads the line's clusters.
    core::LineIndex target = buffer.byte_to_line(window->cursor.byte);
    if (preview) {
        target = core::LineIndex{std::min(view.substitute_preview_lines.front().line, lines - 1)};
        request = ViewRequest::None;
    }
    const Rect rect = view.focused_pane_rect;
    const std::uint64_t height = rect.height;
    const auto tab = static_cast<std::uint32_t>(std::min<std::uint64_t>(editor.settings.tab_width, UINT32_MAX));
    const PaneContext pane = window_pane_context(editor, view, services, *window, rect);

    if (!view.soft_wrap) {
        place_lines(*window, request, target.value(), height, lines);
        const std::uint64_t text_width = text_area_width(rect, lines);
        ProjectionCache& cache = (*view.pane_render_caches)[window->id];
        const CursorInputs in{buffer, *window, rect, false, pane.markdown_rendering, pane.selection, tab, inlays};
        const CursorColumn at = cursor_display_column(cache, view.table_geometry, in, window->cursor.byte);
        // A cursor line that fits the text area from its first column is shown whole: after a
        // move from the end of a long line, a short line must not keep only its last letters.
        const core::ByteOffset line_end = buffer.line_content_range(buffer.byte_to_line(window->cursor.byte)).second;
        const std::uint64_t line_width = cursor_display_column(cache, view.table_geometry, in, line_end).column;
        if (line_width < text_width) window->viewport_scroll_left = 0;
        else scroll_to_show_column(window->viewport_scroll_left, at.column, at.width, text_width);
        return;
    }

    LineLayoutMapper mapper(pane);
    const std::uint64_t row = preview ? 0 : mapper.visual_row_of_byte(target, window->cursor.byte);
    if (request == ViewRequest::None && !preview && cursor_row_placed_in_view(view, buffer, *window, rect, tab, inlays,
                                                                               pane.markdown_rendering, target.value(), row))
        return;
    // The rules walk the lines between the view's top and the cursor, and a scroll walks them a
    // second time upwards: each line's rows are found once per turn.
    RowCounts known(height);
    const VisualRowCount count = [&mapper, &known](std::uint64_t line, std::uint64_t at_most) {
        return known.up_to(mapper, line, at_most);
    };
    Viewport vp = viewport_of(*window);
    switch (request) {
        case ViewRequest::None: keep_cursor_row_visible(vp, target.value(), row, height, count); break;
        case ViewRequest::CentreIfOffscreen: scroll_view_to_cursor_row(vp, target.value(), row, height, lines, count); break;
        case ViewRequest::Centre: center_view_on_cursor(vp, target.value(), row, height, lines, count); break;
    }
    set_viewport(*window, vp);
}

}  // namespace nembra::app

/*
 * Routes mouse events to the panes: presses move the focus and cursor or start a drag, drags move
 * a divider or scrollbar, and wheels scroll the focused pane. handle_pane_mouse dispatches on the
 * event kind, and the handlers share the drag state and view_detached_by_mouse in the view state.
 * While that flag is set, follow_cursor_view leaves the viewport where the mouse put it.
 * Rectangles and layout leaves come in the same order, so focused_leaf indexes both.
 */
#include "app/src/windows/window_mouse.hpp"

#include <algorithm>

#include "app/src/editor/change_record.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/mode_keys.hpp"
#include "app/src/editor/screen_places.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/view/cursor_position.hpp"
#include "app/src/view/pane_geometry.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "app/src/windows/window_actions.hpp"
#include "core/src/layout_geometry.hpp"
#include "core/src/markdown/line_rendering.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

constexpr std::uint64_t kWheelRows = 3;
constexpr std::uint64_t kWheelColumns = 3;

// The Git hunk view is not in this list; the scrollbar paths test for it separately.
bool full_screen_surface_open(const EditorState& state) {
    return state.mode == Mode::Explorer || state.mode == Mode::Grep || state.mode == Mode::Health ||
           state.mode == Mode::Logs;
}

// The pending keys of Normal and Visual mode go back to nothing and the change being recorded
// is dropped, as after a cancelled command.
void clear_pending_keys(EditorState& state) {
    reset_normal_key_state(state.normal_keys, state.key_node);
    state.visual.count.reset();
    state.visual.prefix = TextObjectPrefix::None;
    state.visual.surround_pending = false;
    change_record_clear(state.change_recorder);
}

// Tries the targets in order: a divider, the focused window's scrollbar, then the text of a pane.
// The first hit returns, so a press on a divider or scrollbar leaves focus, mode and pending keys
// alone.
void left_press(EditorState& editor, ViewState& view, const ServiceState& services, const tui::MouseEvent& event,
                bool overlay) {
    const bool surface = full_screen_surface_open(editor);
    if (!overlay && !surface) {
        if (auto hit = core::separator_at_point(editor.layout, editor_area(editor), event.column, event.row)) {
            // Starting one kind of drag ends the other, so that left_drag has a single drag to
            // follow.
            view.scrollbar->drag.reset();
            view.divider_drag = start_divider_drag(*hit, event.column, event.row);
            return;
        }
    }
    const std::vector<Rect> rects = mouse_pane_rects(editor, view);
    auto leaves = core::layout_leaves(editor.layout);
    if (!overlay && !surface && editor.mode != Mode::GitHunks && editor.focused_leaf < leaves.size()) {
        core::Window& window = *leaves[editor.focused_leaf];
        const PaneContext pane = window_pane_context(editor, view, services, window, rects[editor.focused_leaf]);
        // Just the focused window's track is tested; a press at another pane's edge goes on as a
        // click into that pane. The range is half open: a track at row 2 with height 20 takes rows
        // 2 to 21.
        if (auto track = pane_scrollbar_geometry(view.scrollbar, window, pane);
            track && event.column == track->column && event.row >= track->track_top &&
            event.row < core::sat_add_u16(track->track_top, track->track_height)) {
            view.divider_drag.reset();
            press_scrollbar(view.scrollbar, window, *track, event.row);
            // Without this the next follow step would scroll back to the cursor and undo the
            // scrollbar's move.
            view.view_detached_by_mouse = true;
            return;
        }
    }
    if (surface || overlay || !is_editing_mode(editor.mode)) return;
    const auto clicked = pane_at_point(rects, event.column, event.row);
    if (!clicked) return;
    clear_pending_keys(editor);
    if (*clicked != editor.focused_leaf) {
        // Runs while focused_leaf still names the window being left, so Insert mode ends there and
        // not in the clicked window.
        if (editor.mode == Mode::Insert) leave_insert_mode(editor);
        if (editor.mode == Mode::Visual || editor.mode == Mode::VisualLine || editor.mode == Mode::VisualBlock) {
            // A selection is not carried into another window. A click inside the focused pane
            // skips this block and keeps the mode.
            editor.mode = Mode::Normal;
            editor.visual = VisualState{};
        }
    }
    editor.focused_leaf = *clicked;
    core::Window& window = *leaves[*clicked];
    if (click_to_cursor(window, window_pane_context(editor, view, services, window, rects[*clicked]), event.column,
                        event.row))
        view.wheel_memory->clear();
    // Attached again, so the next follow step brings the clicked cursor into view if needed.
    view.view_detached_by_mouse = false;
}

void left_drag(EditorState& editor, ViewState& view, const ServiceState& services, const tui::MouseEvent& event) {
    // The divider comes first and needs no hit test, so the drag goes on when the pointer leaves
    // the line it started on.
    if (view.divider_drag) {
        drag_pane_divider(*view.divider_drag, editor.layout, editor_area(editor), event.column, event.row);
        return;
    }
    // Without a drag begun by an earlier press, the movement is ignored.
    if (!view.scrollbar->drag || editor.mode == Mode::GitHunks) return;
    auto leaves = core::layout_leaves(editor.layout);
    if (editor.focused_leaf >= leaves.size()) return;
    core::Window& window = *leaves[editor.focused_leaf];
    const std::vector<Rect> rects = mouse_pane_rects(editor, view);
    const PaneContext pane = window_pane_context(editor, view, services, window, rects[editor.focused_leaf]);
    if (auto track = pane_scrollbar_geometry(view.scrollbar, window, pane))
        if (scrollbar_drag_to_offset(view.scrollbar, window, *track, event.row)) view.view_detached_by_mouse = true;
}

void horizontal_wheel(EditorState& editor, ViewState& view, const ServiceState& services, const tui::MouseEvent& event,
                      bool overlay) {
    // With soft wrap follow_cursor_view resets the left column to 0, so there is nothing to scroll
    // sideways.
    if (view.soft_wrap) return;
    const std::vector<Rect> rects = mouse_pane_rects(editor, view);
    if (!hit_test_focused_rect(editor.mode, overlay, rects, editor.focused_leaf, event.column, event.row)) return;
    core::Window& window = *core::layout_leaves(editor.layout)[editor.focused_leaf];
    const core::Buffer* shown = buffer_shown(editor, window);
    if (!shown) return;
    const core::Buffer& buffer = *shown;
    const Rect rect = rects[editor.focused_leaf];
    const std::uint64_t text_width = text_area_width(rect, buffer.len_lines());
    const CursorInputs in{buffer, window, rect, false, markdown_rendered(view, buffer), {}, tab_width_of(editor),
                          shown_inlay_hints(view, services, buffer)};
    const CursorColumn at =
        cursor_display_column((*view.pane_render_caches)[window.id], view.table_geometry, in, window.cursor.byte);
    // The view moves only as far as keeps the cursor's cell in it: its left edge at most at the
    // cursor, its right edge at least past the cell.
    const std::uint64_t cell_end = at.column + std::max<std::uint64_t>(at.width, 1);
    // With the cursor at column 100, cell width 1 and text width 80, the left column may lie
    // between 21 and 100. The outer min matters for a cell wider than the text: width 4 at column
    // 10 in 2 columns would give 12, past the cursor, and is held at 10.
    const std::uint64_t lowest = std::min(at.column, cell_end > text_width ? cell_end - text_width : 0);
    std::uint64_t& left = window.viewport_scroll_left;
    if (event.kind == tui::MouseEventKind::ScrollRight) {
        // From 99 the step of 3 stops at 100, the cursor's column. A left column already past the
        // cursor is not pulled back here.
        if (left < at.column) left = std::min(at.column, left + kWheelColumns);
    } else if (left > lowest) {
        // From 22 the step would give 19 and stops at 21. The inner test keeps the unsigned
        // subtraction from wrapping near column 0.
        left = std::max(lowest, left > kWheelColumns ? left - kWheelColumns : 0);
    }
    // Keeps follow_cursor_view from choosing the column again, which would return it to 0 whenever
    // the cursor's line fits the text area.
    view.view_detached_by_mouse = true;
}

void vertical_wheel(EditorState& editor, ViewState& view, const ServiceState& services, const tui::MouseEvent& event,
                    bool overlay) {
    const std::vector<Rect> rects = mouse_pane_rects(editor, view);
    if (!hit_test_focused_rect(editor.mode, overlay, rects, editor.focused_leaf, event.column, event.row)) return;
    // Comes after the hit test, so a wheel turn outside the focused pane leaves a half-typed
    // command as it was.
    clear_pending_keys(editor);
    core::Window& window = *core::layout_leaves(editor.layout)[editor.focused_leaf];
    wheel_scroll_rows(view.wheel_memory, window,
                      window_pane_context(editor, view, services, window, rects[editor.focused_leaf]),
                      event.kind == tui::MouseEventKind::ScrollDown, kWheelRows);
    // Unlike the horizontal wheel, this hands the view back to cursor following.
    view.view_detached_by_mouse = false;
}

}  // namespace

// The header row takes the first row of the focused pane, so mouse rows must be measured below it:
// y 0 with height 20 becomes y 1 with height 19. A pane of height 0 is left alone, since its
// height would wrap.
std::vector<Rect> mouse_pane_rects(const EditorState& editor, const ViewState& view) {
    std::vector<Rect> rects = pane_rects(editor);
    if (view.header_row && editor.focused_leaf < rects.size()) {
        Rect& focused = rects[editor.focused_leaf];
        if (focused.height > 0) {
            focused.y = core::sat_add_u16(focused.y, 1);
            focused.height -= 1;
        }
    }
    return rects;
}

bool end_mouse_drags(ViewState& state) {
    // Read before the resets, so the caller learns whether a drag was really in progress.
    const bool active = state.divider_drag.has_value() || state.scrollbar->drag.has_value();
    state.divider_drag.reset();
    state.scrollbar->drag.reset();
    return active;
}

void handle_pane_mouse(EditorState& editor, ViewState& view, const ServiceState& services, const tui::MouseEvent& event,
                       bool overlay) {
    using Kind = tui::MouseEventKind;
    switch (event.kind) {
        case Kind::Down:
            if (event.button == tui::MouseButton::Left) left_press(editor, view, services, event, overlay);
            return;
        case Kind::Drag:
            // No overlay flag is passed: a drag acts only on state that an earlier press set up.
            if (event.button == tui::MouseButton::Left) left_drag(editor, view, services, event);
            return;
        case Kind::Up:
            // The release ends drags wherever the pointer is, with no test of panes or overlay.
            if (event.button == tui::MouseButton::Left) end_mouse_drags(view);
            return;
        case Kind::ScrollLeft:
        case Kind::ScrollRight: horizontal_wheel(editor, view, services, event, overlay); return;
        case Kind::ScrollDown:
        case Kind::ScrollUp: vertical_wheel(editor, view, services, event, overlay); return;
        case Kind::Moved: return;
    }
}

void handle_terminal_resize(EditorState& editor, ViewState& view, const tui::ResizeEvent& event) {
    editor.screen_size = platform::ConsoleSize{event.columns, event.rows};
    // A view detached at the old size is attached again, so the next follow step fits the cursor
    // into the new one.
    view.view_detached_by_mouse = false;
}

}  // namespace nembra::app

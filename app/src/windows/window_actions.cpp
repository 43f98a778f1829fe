/*
 * Carries out window commands on the layout tree and passes on what the layout cannot do.
 * apply_window_action receives key actions and run_split_command the typed splits; both work on
 * the editor's focused_leaf, an index into the layout's leaves. Focus and side resizing try the
 * layout first and reach the companion panes when it has no answer. Failures end in the question
 * queue's status message, not in a return value.
 */
#include "app/src/windows/window_actions.hpp"

#include <fmt/format.h>

#include "app/src/base/cli.hpp"
#include "app/src/editor/companion_panes.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/open_files.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/questions/unsaved_quit_prompt.hpp"
#include "app/src/state/logging.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_open.hpp"
#include "core/src/layout_geometry.hpp"

namespace nembra::app {
namespace {

// Panes set in the service state take precedence; without them the calls go to the terminal's own.
CompanionPanes& panes_of(ServiceState& state) {
    return state.companion_panes ? *state.companion_panes : terminal_companion_panes();
}

Rect screen_area(const EditorState& state) {
    return Rect{0, 0, state.screen_size.columns, state.screen_size.rows};
}

// The log and the status line get the same text, with "E: " added only for the screen.
void report_pane_failure(QuestionQueue& state, std::string_view what, const platform::IoError& error) {
    std::string text = fmt::format("terminal pane {} failed: {}", what, error.text());
    log_error("terminal", text);
    state.status_message = fmt::format("E: {}", text);
}

// A split onto the file at the command's path (relative to the root); an open buffer of the
// file is shown in it.
void split_onto_path(EditorState& editor, QuestionQueue& questions, const ServiceState& services,
                     const std::string& raw, WindowPlacement placement, bool create) {
    const std::filesystem::path path = resolve_cli_path(raw, services.root);
    // `create` is false for `:sp` and `:vsp` and true for `:new`, and travels to the opening code
    // inside BufferOpening.
    auto opened =
        open_file_in_window(editor, services, path, placement, {}, core::BufferOpening{create, std::nullopt});
    if (!opened) questions.status_message = fmt::format("E: could not open {}: {}", path.string(), opened.error().text());
}

}  // namespace

Rect editor_area(const EditorState& state) {
    Rect area = screen_area(state);
    // Saturating, so a screen of 0 rows gives height 0 instead of wrapping to 65535.
    area.height = core::sat_sub_u16(area.height, 1);
    return area;
}

std::vector<Rect> pane_rects(const EditorState& state) {
    std::vector<Rect> rects;
    for (const auto& [window, rect] : core::layout_leaf_rects(state.layout, editor_area(state))) rects.push_back(rect);
    return rects;
}

void focus_window(EditorState& editor, QuestionQueue& questions, ServiceState& services, core::Direction direction) {
    std::vector<Rect> rects;
    // The rectangles are collected in leaf order, so the index of the neighbour found can be
    // stored in focused_leaf directly.
    for (const auto& [window, rect] : core::layout_leaf_rects(editor.layout, screen_area(editor)))
        rects.push_back(rect);
    if (auto next = core::neighbour_window_in_direction(rects, editor.focused_leaf, direction)) {
        editor.focused_leaf = *next;
        return;
    }
    // Reached when no window lies in that direction; focused_leaf stays as it was.
    if (auto sent = panes_of(services).navigate(direction); !sent)
        report_pane_failure(questions, "navigation", sent.error());
}

void resize_window_toward_side(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                               core::Direction direction) {
    // True means that the layout took the one-cell change; on false the same direction is sent to
    // the companion panes.
    if (core::resize_window_toward(editor.layout, editor_area(editor), editor.focused_leaf, direction, 1)) return;
    if (auto sent = panes_of(services).resize(direction); !sent) report_pane_failure(questions, "resize", sent.error());
}

void adjust_window_size(EditorState& state, WindowDimension dimension, bool increase) {
    // A horizontal split stacks windows on top of each other, so height changes along that axis
    // and width along the vertical one.
    const core::SplitDirection axis =
        dimension == WindowDimension::Height ? core::SplitDirection::Horizontal : core::SplitDirection::Vertical;
    core::resize_window_by(state.layout, editor_area(state), state.focused_leaf, axis, increase, 1);
}

void run_split_command(EditorState& editor, QuestionQueue& questions, const ServiceState& services,
                       const ex::Split& command) {
    const auto direction = command.vertical ? core::SplitDirection::Vertical : core::SplitDirection::Horizontal;
    if (command.path) {
        split_onto_path(editor, questions, services, *command.path,
                        command.vertical ? WindowPlacement::SplitVertical : WindowPlacement::SplitHorizontal, false);
        return;
    }
    const core::Window& focused = focused_window(editor);
    // The new window shows the same buffer from the same cursor; the old window's scroll position
    // is not passed on. It is built from `focused` before split_focused_window runs, so the
    // reference is not read after the layout changes.
    split_focused_window(editor, direction, core::make_window(focused.buffer_id, focused.cursor));
}

void run_split_command(EditorState& editor, QuestionQueue& questions, const ServiceState& services,
                       const ex::New& command) {
    if (command.path) {
        split_onto_path(editor, questions, services, *command.path, WindowPlacement::SplitHorizontal, true);
        return;
    }
    // The buffer goes into the list first, because the window is made from the id of the stored
    // buffer. The split is horizontal here, as it is for `:new` with a path.
    const std::size_t index = core::push_buffer(editor.buffers, core::new_empty_buffer());
    split_focused_window(editor, core::SplitDirection::Horizontal, core::make_window(editor.buffers[index].id()));
}

// True says that the action was one of these, not that it succeeded: a refused close or a failed
// pane request also returns true and leaves its reason in status_message.
bool apply_window_action(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                         const Action& action) {
    switch (action.kind) {
        case ActionKind::FocusWindow: focus_window(editor, questions, services, action.direction); return true;
        case ActionKind::ResizeWindow:
            resize_window_toward_side(editor, questions, services, action.direction);
            return true;
        case ActionKind::AdjustWindowSize: adjust_window_size(editor, action.dimension, action.increase); return true;
        case ActionKind::CloseWindow:
            // The closed window's pane cache goes with the next turn's prune.
            if (auto closed = close_window(editor.layout, editor.focused_leaf); !closed)
                questions.status_message = closed.error();
            return true;
        // Other kinds change nothing, so the caller can offer the action elsewhere.
        default: return false;
    }
}

}  // namespace nembra::app

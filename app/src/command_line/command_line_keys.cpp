#include "app/src/command_line/command_line_keys.hpp"

#include <algorithm>
#include <string>

#include "app/src/command_line/command_mode.hpp"
#include "app/src/command_line/ex_command.hpp"
#include "app/src/command_line/loop_ex_commands.hpp"
#include "app/src/questions/unsaved_quit_prompt.hpp"
#include "core/src/layout.hpp"
#include "core/src/motion.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

}  // namespace

void show_search_state(RunLoopState& state) {
    state.search_matches.clear();
    for (const core::MatchRange& m : state.search.search_matches) state.search_matches.push_back({m.start, m.end});
    state.substitute_preview_lines.clear();
    for (const SubstitutePreviewLine& line : state.search.substitute_preview) {
        state.substitute_preview_lines.push_back({line.line, line.text});
    }
}

void request_save(PendingInput& state, SaveRequest request) { state.save_request = std::move(request); }

void open_command_line(EditorState& state, char prefix) {
    state.command_prompt = open_command_line(prefix, focused_window(state));
    state.command_return_mode = state.mode;
    state.mode = Mode::Command;
}

LoopControl command_line_key(RunLoopState& state, const tui::KeyEvent& key) {
    core::Window& window = focused_window(state);
    core::Buffer* buffer = buffer_shown(state, window);
    if (!buffer) return LoopControl::Continue;

    // Any command run from a Visual prompt ends that selection; Esc, or Backspace on an empty
    // line, goes back to it below.
    const bool from_visual = key.code == tui::KeyCode::Enter && state.visual_command_origin;
    // The origin stays readable by the run loop's own command (":format" formats that selection)
    // and is dropped once it has run.
    if (from_visual) {
        state.visual = VisualState{};
    }
    const bool cancels = state.command_prompt &&
                         (key.code == tui::KeyCode::Esc ||
                          (key.code == tui::KeyCode::Backspace && state.command_prompt->input.empty()));
    const bool searching = state.command_prompt && state.command_prompt->is_search();
    const std::uint64_t search_opened_at = searching ? state.command_prompt->saved_cursor : 0;

    // The run loop's own commands go first (and may open buffers, so they return here); the
    // command line does the rest.
    if (key.code == tui::KeyCode::Enter && state.command_prompt && state.command_prompt->prompt == ':') {
        ExCommand command = parse_ex_command(state.command_prompt->input);
        std::string input = state.command_prompt->input;
        if (ex_command_runs_in_event_loop(command)) {
            push_command_history(state.command_history, input);
            state.command_prompt.reset();
            state.mode = Mode::Normal;
            state.search.substitute_preview.clear();
            state.substitute_preview_lines.clear();
            execute_loop_ex_command(state, command, from_visual);
            if (from_visual) state.visual_command_origin.reset();
            return LoopControl::Continue;
        }
    }
    if (from_visual) state.visual_command_origin.reset();
    bool force_quit = false;
    if (key.code == tui::KeyCode::Enter && state.command_prompt && state.command_prompt->prompt == ':') {
        ExCommand command = parse_ex_command(state.command_prompt->input);
        force_quit = std::holds_alternative<ex::Quit>(command) && std::get<ex::Quit>(command).force;
    }

    CommandRequests requests;
    CommandContext context = requests.context(state, window, *buffer);
    bool close = command_line_handle_key(key, state.command_prompt, state.mode, state.command_history, state.search,
                                         context);
    apply_command_requests(state, requests);
    show_search_state(state);
    if (state.mode == Mode::Command && !state.command_prompt) state.mode = Mode::Normal;
    if (searching && window.cursor.byte != search_opened_at) state.view_request = ViewRequest::CentreIfOffscreen;
    if (cancels && !state.command_prompt && state.visual_command_origin) {
        restore_visual_command_origin(state.visual_command_origin, *buffer, window.cursor, state.visual, state.mode);
    }
    if (!close) return LoopControl::Continue;
    return quit_focused_window(state, force_quit);
}

LoopControl execute_command_line(RunLoopState& state, std::string_view text) {
    ExCommand command = parse_ex_command(text);
    if (execute_loop_ex_command(state, command)) return LoopControl::Continue;
    if (!run_general_ex_command(state, command)) return LoopControl::Continue;
    // The command closes the focused window; the last one ends the run.
    bool force = std::holds_alternative<ex::Quit>(command) && std::get<ex::Quit>(command).force;
    return quit_focused_window(state, force);
}

LoopControl quit_focused_window(RunLoopState& state, bool force) {
    if (!close_window_if_not_last(state.layout, state.focused_leaf)) return LoopControl::Continue;
    if (force) return LoopControl::Quit;
    return request_quit(state);
}

}  // namespace nembra::app

/*
 * Runs Ex commands for the run loop, whether they come from a text, an alias or the keys typed at
 * the prompt. A parsed command is first offered to the loop's own handlers, found through its row
 * in the command table; what they do not take goes to the general executor, which reports whether
 * the focused window is to close. Closing goes through `quit_focused_window`, whose result tells
 * the loop whether to go on. The handler constants defined here are what the table's rows name,
 * each binding a plain function to the parts of the state it takes.
 */
#include "app/src/loop/ex_commands.hpp"

#include <optional>
#include <string>
#include <variant>

#include "app/src/command_line/command_line_keys.hpp"
#include "app/src/command_line/command_mode.hpp"
#include "app/src/command_line/loop_ex_commands.hpp"
#include "app/src/command_line/loop_ex_handlers.hpp"
#include "app/src/debugger/debug_command_flow.hpp"
#include "app/src/language_servers/lsp_restart.hpp"
#include "app/src/loop/ex_command_handlers.hpp"
#include "app/src/loop/state_parts.hpp"
#include "app/src/windows/window_actions.hpp"

namespace nembra::app {
namespace window_handlers {

// One handler serves two commands. `std::get_if` gives null for any alternative but the one held,
// so at most one branch runs. The unnamed last parameter is the from-Visual flag that every
// handler receives and this one does not need.
void split(EditorState& editor, QuestionQueue& questions, const ServiceState& services, const ExCommand& command,
           bool) {
    if (const auto* s = std::get_if<ex::Split>(&command)) run_split_command(editor, questions, services, *s);
    if (const auto* n = std::get_if<ex::New>(&command)) run_split_command(editor, questions, services, *n);
}

}  // namespace window_handlers

namespace debug_handlers {

void debugging(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ServiceState& services,
               const ExCommand& command, bool) {
    if (const auto* debug = std::get_if<ex::Debug>(&command))
        run_debug_command_line(surfaces, editor, questions, services, debug->command);
}

}  // namespace debug_handlers

namespace server_handlers {

// The editor is taken as const: a restart reads it but changes only the questions, the view and
// the services.
void server_management(const EditorState& editor, QuestionQueue& questions, ViewState& view, ServiceState& services,
                       const ExCommand& command, bool) {
    if (std::holds_alternative<ex::LspRestart>(command)) run_lsp_restart(editor, questions, view, services);
}

}  // namespace server_handlers

namespace loop_ex {

// `constinit` makes the compiler reject an initialiser that needs code at start-up, so a table in
// another source file can use these whatever the order of static initialisation. They are const,
// which would keep them local to this file but for the `extern` declarations in the included
// header.
constinit const LoopExHandler split = with_parts<window_handlers::split>;
constinit const LoopExHandler format = with_parts<ex_handlers::format>;
constinit const LoopExHandler eol = with_parts<ex_handlers::eol>;
constinit const LoopExHandler syntax = with_parts<ex_handlers::syntax>;
constinit const LoopExHandler ai_text_action = with_parts<ex_handlers::ai_text_action>;
constinit const LoopExHandler spell_errors = with_parts<ex_handlers::spell_errors>;
constinit const LoopExHandler spell_add = with_parts<ex_handlers::spell_add>;
constinit const LoopExHandler health = with_parts<ex_handlers::health>;
constinit const LoopExHandler hunks = with_parts<ex_handlers::hunks>;
constinit const LoopExHandler copilot_service = with_parts<ex_handlers::copilot_service>;
constinit const LoopExHandler claude_key = with_parts<ex_handlers::claude_key>;
constinit const LoopExHandler config = with_parts<ex_handlers::config>;
constinit const LoopExHandler config_dump = with_parts<ex_handlers::config_dump>;
constinit const LoopExHandler server_management = with_parts<server_handlers::server_management>;
constinit const LoopExHandler managed_install = with_parts<ex_handlers::managed_install>;
constinit const LoopExHandler debugging = with_parts<debug_handlers::debugging>;

}  // namespace loop_ex

// False means the command was not run and the state is untouched, so the caller can pass it on.
// Rows marked `LoopColon` run here too; keeping them to the ':' prompt is left to callers.
bool execute_loop_ex_command(RunLoopState& state, const ExCommand& command, bool from_visual) {
    const ExCommandRow* row = ex_command_row(command);
    if (row == nullptr || row->runs_in == ExRunsIn::Executor) return false;
    // Set before the handler runs, because a handler may open a surface and set its mode; doing it
    // afterwards would undo that.
    state.mode = Mode::Normal;
    row->handler(state, command, from_visual);
    return true;
}

LoopControl execute_command_line(RunLoopState& state, std::string_view text) {
    ExCommand command = parse_ex_command(text);
    if (execute_loop_ex_command(state, command)) return LoopControl::Continue;
    // False from the general executor means no window is to close. Only an `ex::Quit` can carry
    // the force flag; any other closing command closes unforced.
    if (!run_general_ex_command(state, state, state, state, command)) return LoopControl::Continue;
    // The command closes the focused window; the last one ends the run.
    bool force = std::holds_alternative<ex::Quit>(command) && std::get<ex::Quit>(command).force;
    return quit_focused_window(state, state, force);
}

// True means the run is to end. An index past the last alias does nothing.
bool run_alias_action(RunLoopState& state, std::uint64_t index) {
    if (index >= state.aliases.size()) return false;
    const ExCommand command = parse_ex_command(state.aliases[index]);
    const ExCommandRow* row = ex_command_row(command);
    // A command without a row counts as an executor command, so it takes the same path as one
    // given to `execute_command_line` as text.
    switch (row ? row->runs_in : ExRunsIn::Executor) {
        case ExRunsIn::Loop: execute_loop_ex_command(state, command); return false;
        case ExRunsIn::LoopColon: return false;  // only from ':'
        case ExRunsIn::Executor: break;
    }
    return execute_command_line(state, state.aliases[index]) == LoopControl::Quit;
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
    // Worked out before the key is handled, since handling it may remove the prompt these tests
    // read. The same holds for the search values below.
    const bool cancels = state.command_prompt &&
                         (key.code == tui::KeyCode::Esc ||
                          (key.code == tui::KeyCode::Backspace && state.command_prompt->input.empty()));
    const bool searching = state.command_prompt && state.command_prompt->is_search();
    const std::uint64_t search_opened_at = searching ? state.command_prompt->saved_cursor : 0;

    // The run loop's own commands go first (and may open buffers, so they return here); the
    // command line does the rest.
    if (key.code == tui::KeyCode::Enter && state.command_prompt && state.command_prompt->prompt == ':') {
        ExCommand command = parse_ex_command(state.command_prompt->input);
        // A copy, because the history needs the text and the prompt holding it is reset before the
        // command runs.
        std::string input = state.command_prompt->input;
        if (ex_command_runs_in_event_loop(command)) {
            push_command_history(state.command_history, input);
            // Prompt, mode and previews are cleared first, so the handler starts from a plain
            // Normal state and whatever it opens is not wiped afterwards.
            state.command_prompt.reset();
            state.mode = Mode::Normal;
            state.search.substitute_preview.clear();
            state.substitute_preview_lines.clear();
            execute_loop_ex_command(state, command, from_visual);
            if (from_visual) state.visual_command_origin.reset();
            // `window` and `buffer` must not be used after the handler: opening a buffer may move
            // the storage they refer to.
            return LoopControl::Continue;
        }
    }
    if (from_visual) state.visual_command_origin.reset();
    bool force_quit = false;
    // The force flag has to be read now, because handling Enter below uses up the prompt it is
    // parsed from.
    if (key.code == tui::KeyCode::Enter && state.command_prompt && state.command_prompt->prompt == ':') {
        ExCommand command = parse_ex_command(state.command_prompt->input);
        force_quit = std::holds_alternative<ex::Quit>(command) && std::get<ex::Quit>(command).force;
    }

    CommandRequests requests;
    CommandContext context = requests.context(state, state, window, *buffer);
    bool close = command_line_handle_key(key, state.command_prompt, state.mode, state.command_history, state.search,
                                         context);
    // What the command asked for is collected in `requests` while the key is handled and carried
    // out only here, after the command line has finished with the window and buffer.
    apply_command_requests(state, state, state, state, requests);
    show_search_state(state.search, state);
    // Only a mode still left at Command falls back to Normal; a mode the command itself chose is
    // kept.
    if (state.mode == Mode::Command && !state.command_prompt) state.mode = Mode::Normal;
    // If the prompt opened at byte 120 and the match is at 4000, centring is requested; a cursor
    // that ends where it started leaves the view alone.
    if (searching && window.cursor.byte != search_opened_at) state.view_request = ViewRequest::CentreIfOffscreen;
    // The prompt must really be gone as well: a cancelling key that leaves it open does not
    // restore the selection.
    if (cancels && !state.command_prompt && state.visual_command_origin) {
        restore_visual_command_origin(state.visual_command_origin, *buffer, window.cursor, state.visual, state.mode);
    }
    if (!close) return LoopControl::Continue;
    return quit_focused_window(state, state, force_quit);
}

}  // namespace nembra::app

/*
 * Runs the command line from opening to execution, and closes windows. `open_command_line` saves
 * the current mode, `command_line_key` edits the text, and Enter passes a `:` line to
 * `execute_command_line`, which tries the loop's own commands before the general ones. Commands
 * that close a window end in `quit_focused_window`, which closes one of several windows or, on the
 * last one, asks to quit. `command_line` and `Mode::Command` are set and cleared together.
 */
#include "app/src/main/command_line_keys.hpp"

#include <algorithm>
#include <string>

#include "app/src/ex_command.hpp"
#include "app/src/main/loop_ex_commands.hpp"
#include "core/src/layout.hpp"
#include "core/src/motion.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

void close_command_line(RunLoopState& state) {
    state.command_line.reset();
    state.mode = state.command_return_mode;
}

// Steps back over UTF-8 continuation bytes (10xxxxxx), then cuts at the lead byte so no partial
// character remains. For the three bytes 61 C3 A9, `end` moves from 3 to 2 and the text is resized
// to 1, leaving `a`. Empty text stays empty.
void drop_last_character(std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
    text.resize(end > 0 ? end - 1 : 0);
}

}  // namespace

// Only records the request; `dispatch_input` starts the save after the key has been handled. A
// second request before then replaces the first.
void request_save(RunLoopState& state, SaveRequest request) { state.save_request = std::move(request); }

void open_command_line(RunLoopState& state, char prefix) {
    state.command_line = CommandLineState{};
    state.command_line->prompt = prefix;
    // The mode must be saved before it is overwritten on the next line, or closing would return to
    // `Mode::Command`.
    state.command_return_mode = state.mode;
    state.mode = Mode::Command;
}

LoopControl command_line_key(RunLoopState& state, const tui::KeyEvent& key) {
    // Command mode without a command line has nothing to edit, so the saved mode is restored and
    // the key is dropped.
    if (!state.command_line) {
        state.mode = state.command_return_mode;
        return LoopControl::Continue;
    }
    std::string& text = state.command_line->text;
    using tui::KeyCode;
    switch (key.code) {
        case KeyCode::Esc: close_command_line(state); break;
        case KeyCode::Backspace:
            if (text.empty()) {
                close_command_line(state);
            } else {
                drop_last_character(text);
            }
            break;
        case KeyCode::Enter: {
            // `text` refers into `command_line`, which closing destroys, so the line and its
            // prompt are taken out first. Closing before execution also lets the command run in
            // the restored mode.
            std::string line = std::move(text);
            char prefix = state.command_line->prompt;
            close_command_line(state);
            if (prefix == ':') return execute_command_line(state, line);
            break;
        }
        case KeyCode::Char:
            // Characters typed with Control are ignored instead of being inserted as plain
            // letters.
            if (!(key.modifiers & tui::modifier::Control)) core::append_utf8(text, key.character);
            break;
        default: break;
    }
    return LoopControl::Continue;
}

LoopControl execute_command_line(RunLoopState& state, std::string_view text) {
    ExCommand command = parse_ex_command(text);
    // A true result means the loop's own commands dealt with it, and the general ones are not
    // tried.
    if (execute_loop_ex_command(state, command)) return LoopControl::Continue;
    if (!run_general_ex_command(state, command)) return LoopControl::Continue;
    // The command closes the focused window; the last one ends the run.
    bool force = std::holds_alternative<ex::Quit>(command) && std::get<ex::Quit>(command).force;
    return quit_focused_window(state, force);
}

LoopControl quit_focused_window(RunLoopState& state, bool force) {
    if (core::leaf_count(state.layout) > 1) {
        close_focused_window(state);
        return LoopControl::Continue;
    }
    // Force matters only on the last window, where it skips the question about unsaved changes.
    // With several windows open, one is closed whether or not force is set.
    if (force) return LoopControl::Quit;
    return request_quit(state);
}

void close_focused_window(RunLoopState& state) {
    std::size_t leaves = core::leaf_count(state.layout);
    if (leaves <= 1) return;
    // The index is clamped before removal and again after it. With three windows and the last
    // focused, index 2 is removed and the focus becomes min(2, 1) = 1. Removing index 0 keeps
    // focus at 0, now the following window. The early return above guarantees that a leaf remains,
    // so the subtraction cannot wrap.
    core::remove_leaf(state.layout, std::min(state.focused_leaf, leaves - 1));
    state.focused_leaf = std::min(state.focused_leaf, core::leaf_count(state.layout) - 1);
}

}  // namespace nembra::app

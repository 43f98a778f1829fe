#pragma once
// The command line in COMMAND mode: editing the open prompt key by key with its live updates,
// and carrying out a submitted ":" line. The run loop owns every piece of state these functions
// touch and hands it in; what they cannot do themselves (save, format, close a window, end the
// program) they leave in the request slots or say by their result.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/src/clipboard/clipboard.hpp"
#include "app/src/editor/buffer_search.hpp"
#include "app/src/editor/command_history.hpp"
#include "app/src/editor/command_line.hpp"
#include "app/src/editor/command_requests.hpp"
#include "app/src/keys/ex_command.hpp"
#include "app/src/keys/keys.hpp"
#include "core/src/buffer.hpp"
#include "core/src/registers.hpp"
#include "core/src/window.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

// What a submitted command acts on, as references into the run loop's state.
struct CommandContext {
    std::vector<core::Buffer>& buffers;  // every open buffer, shown or hidden
    core::Buffer& buffer;                // the current window's buffer
    core::Window& window;                // the current window
    std::size_t window_count;            // windows in the layout
    std::string& status;
    core::Registers& registers;
    ClipboardAccess& clipboard;
    std::optional<UnsavedQuitPrompt>& unsaved_quit_prompt;
    std::optional<FormatCommand>& format_command;
    std::optional<CommandSaveRequest>& save_request;
};

// The editor part of a command (its row's `editor` handler; for the kinds without a row, the
// line number, the substitution or the error message), on the current buffer and window; a
// command with no editor part does nothing here. True when the current window is to close: the
// run loop then calls `close_window_if_not_last` and ends the program when it was the last.
//
// A quit without "!" never lets the last window close over unsaved text: it opens the
// unsaved-changes dialog for the current buffer, or, when another buffer has unsaved changes
// (which the dialog would not mention), refuses with E37 naming that buffer. ":wq" refuses the
// same way.
bool execute_ex_command(const ExCommand& command, CommandContext& context);

// One key while the mode is COMMAND. With no prompt open the mode just returns to NORMAL.
// Enter on a ":" line records it in the history (a repeat of the newest entry is not stored
// twice, so the run loop may record it too) and executes it; the result is that of
// `execute_ex_command`, false for every other key.
bool command_line_handle_key(const tui::KeyEvent& key, std::optional<CommandLine>& line, Mode& mode,
                             CommandHistory& history, SearchState& search, CommandContext& context);

// The live update after the input changed: the incremental search on "/" and "?", the
// substitute preview on ":". The run loop calls it too after it changed the buffer under an open
// prompt.
void run_live_update(const CommandLine& line, const core::Buffer& buffer, core::Window& window,
                     SearchState& search);

// Stores the text in the unnamed register and on the system clipboard; "Copied: <text>", or the
// clipboard failure (the register keeps the text).
void copy_path_to_registers(std::string_view text, core::Registers& registers, ClipboardAccess& clipboard,
                            std::string& status);

}  // namespace nembra::app

#pragma once
// The run loop: set-up of the live editor state, the turn (debugger step, scope recording,
// drains, draw, one input, dispatch) repeated until a quit or a terminal error, and the
// shutdown. Terminal and clock are injected, so tests drive whole turns headless.

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/src/ai/claude_key_store.hpp"
#include "app/src/config/config.hpp"
#include "app/src/editor/run_loop_io.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/ex_command.hpp"
#include "app/src/state/remembered_state.hpp"
#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::app {

// Everything start-up hands to the loop.
struct RunLoopStartup {
    core::Buffer buffer;  // the start-up buffer
    core::Cursor cursor;
    Config config;
    std::string config_dump_text;
    bool started_on_directory = false;
    RememberedState remembered;
    std::filesystem::path launch_directory;
    std::filesystem::path start_directory;
    std::filesystem::path root;
    std::optional<std::filesystem::path> state_dir;
    // Where the Claude key lives; none means the desktop's credential store (tests pass their own).
    std::shared_ptr<claude::ClaudeKeyStore> claude_key_store;
    // What start-up had to say, already logged: shown on the first frame's status line, before
    // anything else set-up has to say (the count and the first when there are several).
    std::vector<std::string> startup_notices;
};

// Runs the editor until it quits (nothing) or a terminal operation fails (that error). The
// terminal is restored on both ways out; the error way writes no state. A termination signal
// ends it unattended (nothing), and so does a closed terminal (its error).
std::expected<void, platform::IoError> run_event_loop(RunLoopStartup startup, RunLoopTerminal& terminal,
                                                      RunLoopClock& clock);

// Set-up: enters the terminal and builds the state. On failure the terminal is left as it was
// found (restored when it had been entered).
std::expected<std::unique_ptr<RunLoopState>, platform::IoError> set_up_run_loop(RunLoopStartup startup,
                                                                                RunLoopTerminal& terminal,
                                                                                RunLoopClock& clock);

enum class TurnEnd : std::uint8_t { Continue, Quit };

// One turn. An error is the terminal's: the loop must take the error exit.
std::expected<TurnEnd, platform::IoError> run_turn(RunLoopState& state, RunLoopTerminal& terminal,
                                                   RunLoopClock& clock);

// The normal shutdown: services stopped in order, remembered state written, terminal restored.
void shut_down_run_loop(std::unique_ptr<RunLoopState> state, RunLoopTerminal& terminal);
// The end nobody asked about unsaved changes at (a termination signal, a closed terminal): the
// text of every modified buffer goes to a recovery file first, then the normal shutdown.
void shut_down_unattended(std::unique_ptr<RunLoopState> state, RunLoopTerminal& terminal);
// The error exit: everything dropped and the terminal restored; no state is written, only the
// text of modified buffers to recovery files.
void abandon_run_loop(std::unique_ptr<RunLoopState> state, RunLoopTerminal& terminal);

}  // namespace nembra::app

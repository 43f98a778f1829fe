#include <algorithm>
#include <chrono>

#include "app/src/debugger/debugger.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/explorer/commander_operations.hpp"
#include "app/src/explorer/explorer_state.hpp"
#include "app/src/files/saving.hpp"
#include "app/src/installs/installer_surface.hpp"
#include "app/src/loop/external_change_events.hpp"
#include "app/src/loop/run_loop.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/loop/surfaces.hpp"
#include "app/src/loop/unsaved_recovery.hpp"
#include "app/src/loop/workspace_runtime.hpp"
#include "app/src/loop/workspace_state.hpp"
#include "app/src/services/copilot_client.hpp"
#include "app/src/services/language_servers.hpp"
#include "app/src/state/remembered_state.hpp"
#include "core/src/buffer.hpp"
#include "core/src/layout.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

// How long a debug adapter has to end its debuggee before the editor kills it.
constexpr std::chrono::milliseconds kDebugExitGrace{1000};

// A later window on the same file wins. Each is stamped with the time, so that the file keeps
// the most recent positions.
void remember_cursor_positions(RunLoopState& state) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch());
    const std::uint64_t seen = static_cast<std::uint64_t>(std::max<std::int64_t>(now.count(), 0));
    for (const core::Window* window : core::layout_leaves(state.layout)) {
        const core::Buffer* buffer = buffer_shown(state, *window);
        if (!buffer || !buffer->path) continue;
        core::LineCol lc = core::cursor_line_col(window->cursor, *buffer);
        state.remembered->last_positions[last_position_key_for_path(*buffer->path)] = LastPosition{lc.line.value(), lc.col.value(), seen};
    }
}

void shut_down(std::unique_ptr<RunLoopState> state, RunLoopTerminal& terminal, std::vector<std::string> notices) {
    disarm_abort_recovery();
    // The workspace workers write before anything here does; what they say is shown once the
    // terminal is back.
    wait_for_workspace_workers(*state, notices);
    // A file operation stopped by the process's end would leave its staging behind.
    if (state->surfaces.explorer)
        finish_commander_operation_at_exit(*state->surfaces.explorer,
                                           std::chrono::steady_clock::now() + std::chrono::seconds(5));
    // Saves already on their way get a moment to report before the watcher goes.
    finish_pending_writes(*state, *state, *state, state->surfaces,
                          std::chrono::steady_clock::now() + std::chrono::seconds(2));
    if (state->debugger) state->debugger->end_session_at_exit(kDebugExitGrace);
    if (state->copilot) shutdown_copilot_server(std::move(*std::exchange(state->copilot.optional(), std::nullopt)));
    if (state->lsp) state->lsp->shutdown();
    cancel_install_job(*state);  // also a hidden installer's, which is not an open surface
    cancel_open_surfaces(*state);
    remember_cursor_positions(*state);
    save_last_positions(state->state_dir, state->remembered->last_positions);
    save_workspaces_at_exit(state->surfaces, *state, *state, *state, notices);
    save_ui_state(state->state_dir, live_ui_state(state->surfaces, *state, *state, *state));
    state.reset();
    terminal.restore();
    report_exit_notices(notices);
}

}  // namespace

void shut_down_run_loop(std::unique_ptr<RunLoopState> state, RunLoopTerminal& terminal) {
    shut_down(std::move(state), terminal, {});
}

void shut_down_unattended(std::unique_ptr<RunLoopState> state, RunLoopTerminal& terminal) {
    // First, before any wait of the shutdown: whoever ended us may not wait long.
    std::vector<std::string> notices = keep_unsaved_texts(state->state_dir, state->buffers);
    shut_down(std::move(state), terminal, std::move(notices));
}

void abandon_run_loop(std::unique_ptr<RunLoopState> state, RunLoopTerminal& terminal) {
    disarm_abort_recovery();
    std::vector<std::string> notices = keep_unsaved_texts(state->state_dir, state->buffers);
    state.reset();
    terminal.restore();
    report_exit_notices(notices);
}

}  // namespace nembra::app

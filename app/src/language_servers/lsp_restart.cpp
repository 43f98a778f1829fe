#include "app/src/language_servers/lsp_restart.hpp"

#include <fmt/format.h>

#include "app/src/loop/run_loop_state.hpp"

namespace nembra::app {

void run_lsp_restart(RunLoopState& state) {
    close_tooltip_for_key(state, false);
    state.tooltip.requested_at.reset();
    state.pending_definition.reset();
    const std::size_t restarted = state.lsp ? core::restart_language_servers(state.lsp->manager()) : 0;
    if (restarted == 0) {
        state.status_message = "No active language servers to restart";
        return;
    }
    state.status_message = fmt::format("Restarting {} language server{}", restarted, restarted == 1 ? "" : "s");
}

}  // namespace nembra::app

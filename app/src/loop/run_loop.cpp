/*
 * Sets up the editor state, runs turns until one asks to quit, and picks the ending. A quit gets
 * the regular shutdown, a signal or a hung-up terminal the unattended one, and other errors and
 * exceptions abandon the loop. Each ending takes over the state, so nothing may use it afterwards.
 */
#include "app/src/loop/run_loop.hpp"

#include "app/src/loop/run_loop_state.hpp"

#include "app/src/loop/unsaved_recovery.hpp"

namespace nembra::app {

std::expected<void, platform::IoError> run_event_loop(RunLoopStartup startup, RunLoopTerminal& terminal,
                                                      RunLoopClock& clock) {
    auto state = set_up_run_loop(std::move(startup), terminal, clock);
    if (!state) return std::unexpected(state.error());
    // Has to wait for the set-up, which provides the state directory.
    arm_abort_recovery((*state)->state_dir);
    try {
        for (;;) {
            auto end = run_turn(**state, terminal, clock);
            // Nobody is there to answer a question about unsaved changes.
            if (terminal.termination_signal() != 0 || (!end && terminal.hung_up())) {
                const bool signalled = terminal.termination_signal() != 0;
                shut_down_unattended(std::move(*state), terminal);
                // A signal counts as a normal end even if the turn failed; a hang-up without one
                // returns the turn's error.
                if (!end && !signalled) return std::unexpected(end.error());
                return {};
            }
            if (!end) {
                abandon_run_loop(std::move(*state), terminal);
                return std::unexpected(end.error());
            }
            if (*end == TurnEnd::Quit) break;
        }
    } catch (...) {
        // The terminal goes back to the shell before the exception goes on.
        abandon_run_loop(std::move(*state), terminal);
        throw;
    }
    shut_down_run_loop(std::move(*state), terminal);
    return {};
}

}  // namespace nembra::app

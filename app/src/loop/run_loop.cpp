#include "app/src/loop/run_loop.hpp"

namespace nembra::app {

std::expected<void, platform::IoError> run_event_loop(RunLoopStartup startup, RunLoopTerminal& terminal,
                                                      RunLoopClock& clock) {
    auto state = set_up_run_loop(std::move(startup), terminal, clock);
    if (!state) return std::unexpected(state.error());
    try {
        for (;;) {
            auto end = run_turn(**state, terminal, clock);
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

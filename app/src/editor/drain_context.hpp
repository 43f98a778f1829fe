#pragma once
// What a drain step of a turn is handed: the loop's clock, the turn's time and what the steps
// pass on to each other. Features define their steps against this; the loop orders them.

#include <cstdint>
#include <optional>
#include <string>

#include "app/src/editor/run_loop_io.hpp"

namespace nembra::app {

enum class TurnStatusSeverity : std::uint8_t { Info, Warning, Error };

// The status a turn's drain steps chose; written to the status line after the spell-check steps.
struct TurnStatus {
    std::string text;
    TurnStatusSeverity severity = TurnStatusSeverity::Info;
};

struct DrainContext {
    RunLoopClock& clock;
    RunLoopClockTime turn_time{};
    // Set by the external-change step when a save-and-close of the only window finished.
    bool quit = false;
    // The formatter's status of this turn, shown once the spell-check steps have run.
    std::optional<TurnStatus> turn_status = std::nullopt;
};

}  // namespace nembra::app

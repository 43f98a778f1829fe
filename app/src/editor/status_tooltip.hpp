#pragma once
// The short float over the status line that confirms a copied path; it lasts one and a half
// seconds, or until a newer click replaces it.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/src/editor/run_loop_time.hpp"

namespace nembra::app {

struct StatusTooltip {
    std::vector<std::string> lines;
    RunLoopClockTime set_at{};
    std::uint16_t anchor_column = 0;
};

inline bool status_tooltip_expired(const StatusTooltip& tooltip, RunLoopClockTime now) {
    return now - tooltip.set_at >= std::chrono::milliseconds(1500);
}

}  // namespace nembra::app

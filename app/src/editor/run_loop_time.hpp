#pragma once
// The time the run loop reads from its clock, apart from the clock, so that the state it keeps
// can hold times without the loop's terminal and clock.

#include <chrono>

namespace nembra::app {

using RunLoopClockTime = std::chrono::steady_clock::time_point;

}  // namespace nembra::app

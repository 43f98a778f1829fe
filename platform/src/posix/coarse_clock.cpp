/*
 * Reads the kernel's coarse monotonic clock, which gives up resolution for a cheaper call.
 */
#include "platform/src/coarse_clock.hpp"

#include <time.h>

namespace nembra::platform {

CoarseClock::time_point CoarseClock::now() noexcept {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return time_point(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
}

}  // namespace nembra::platform

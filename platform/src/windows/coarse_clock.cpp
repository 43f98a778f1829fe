#include "platform/src/coarse_clock.hpp"

#include <windows.h>

namespace nembra::platform {

// The interrupt time, kept by the system at each clock tick and read from shared memory
// without a system call; "unbiased": time asleep does not count, as with CLOCK_MONOTONIC.
CoarseClock::time_point CoarseClock::now() noexcept {
    ULONGLONG ticks = 0;  // 100-nanosecond units
    ::QueryUnbiasedInterruptTime(&ticks);
    return time_point(std::chrono::nanoseconds(static_cast<long long>(ticks) * 100));
}

}  // namespace nembra::platform

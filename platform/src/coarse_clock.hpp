#pragma once
// A monotonic clock that ticks a few times a millisecond at most but costs a seventh of a
// precise read: for budgets of many milliseconds checked millions of times.

#include <chrono>

namespace nembra::platform {

struct CoarseClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<CoarseClock>;
    static constexpr bool is_steady = true;
    static time_point now() noexcept;
};

}  // namespace nembra::platform

#pragma once
// The one wake-up that background work of the core (parses, outlines, query compiles) signals
// when its result is ready, so that the run loop takes it at once instead of at its poll
// timeout. Set once by the run loop before any buffer is parsed; none in tools and tests that
// do not wait in a poll.

#include <memory>

#include "platform/src/wakeup.hpp"

namespace nembra::core {

void set_background_waker(std::shared_ptr<const platform::Wakeup> waker);
// The waker set last, or null.
std::shared_ptr<const platform::Wakeup> background_waker();
void signal_background_waker();

}  // namespace nembra::core

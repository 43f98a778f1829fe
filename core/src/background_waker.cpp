#include "core/src/background_waker.hpp"

#include <atomic>

namespace nembra::core {
namespace {

// Never destroyed: a detached worker (a query compile) may still signal while the process exits.
std::atomic<std::shared_ptr<const platform::Wakeup>>& waker_slot() {
    static auto* slot = new std::atomic<std::shared_ptr<const platform::Wakeup>>();
    return *slot;
}

}  // namespace

void set_background_waker(std::shared_ptr<const platform::Wakeup> waker) { waker_slot().store(std::move(waker)); }

std::shared_ptr<const platform::Wakeup> background_waker() { return waker_slot().load(); }

void signal_background_waker() {
    if (auto waker = waker_slot().load()) waker->signal();
}

}  // namespace nembra::core

#include "core/src/background_waker.hpp"

#include <atomic>

namespace nembra::core {
namespace {

std::atomic<std::shared_ptr<const platform::Wakeup>> g_waker;

}  // namespace

void set_background_waker(std::shared_ptr<const platform::Wakeup> waker) { g_waker.store(std::move(waker)); }

std::shared_ptr<const platform::Wakeup> background_waker() { return g_waker.load(); }

void signal_background_waker() {
    if (auto waker = g_waker.load()) waker->signal();
}

}  // namespace nembra::core

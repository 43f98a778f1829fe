#pragma once
// A Wakeup lets any thread wake a thread that sleeps in poll(2): `signal` makes `fd` readable
// until the sleeper calls `drain`. Signals before a drain merge into one wake. Used so that a
// worker's report ends the run loop's terminal poll at once instead of at its timeout.

#include <atomic>
#include <expected>
#include <memory>

#include "platform/src/fd.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

class Wakeup {
public:
    static std::expected<std::shared_ptr<Wakeup>, IoError> create();

    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    // Safe from any thread; never blocks.
    void signal() const;
    // Clears pending signals; returns whether there were any. With none marked since the last
    // drain it makes no system call: the loop drains once a turn.
    bool drain() const;
    // The same once a poll found `fd` readable, marked or not: a poller that left a signal not
    // yet marked would find the fd readable again at once, and spin until it is.
    bool drain_readable() const;
    // Poll this for readability.
    int fd() const { return fd_.get(); }

private:
    explicit Wakeup(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
    // Set after each write, so a drain that finds it clear has no count to read: a write not
    // yet marked keeps the fd readable, and the poll that wakes for it drains it.
    mutable std::atomic<bool> signalled_{false};
};

}  // namespace nembra::platform

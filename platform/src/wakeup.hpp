#pragma once
// A Wakeup lets any thread wake a thread that sleeps in poll_descriptors: `signal` makes `fd`
// readable until the sleeper calls `drain`. Signals before a drain merge into one wake. Used so
// that a worker's report ends the run loop's terminal poll at once instead of at its timeout.
// `fd` is an eventfd on Linux and a manual-reset event on Windows (set while readable, so any
// wait on it there sees the signal without taking it).

#include <atomic>
#include <expected>
#include <memory>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

class Wakeup {
public:
    static std::expected<std::shared_ptr<Wakeup>, IoError> create();

    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    // Safe from any thread; never blocks.
    void signal() const;
    // Clears pending signals; returns whether there were any.
    bool drain() const;
    // The same, without a system call when no signal came since the last drain: for a thread
    // that looks every turn, whether or not its poll saw the fd. A signal that lands after the
    // look leaves the fd readable for the next poll.
    bool drain_signalled() const;
    // Poll this for readability (or, on Windows, wait on it).
    NativeHandle fd() const { return fd_.get(); }

private:
    explicit Wakeup(UniqueHandle fd) : fd_(std::move(fd)) {}
    UniqueHandle fd_;
    // Set before a signal's write, cleared before a drain's read: a clear flag means no signal
    // since, and a signal cut in between still leaves the fd readable.
    mutable std::atomic<bool> signalled_{false};
};

}  // namespace nembra::platform

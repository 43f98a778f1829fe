/*
 * Wakes a waiting thread through a non-blocking eventfd, whose counter gathers several signals
 * into one readable state that a single drain resets. A flag beside it lets drain_signalled skip
 * the read when it is not set.
 */
#include "platform/src/wakeup.hpp"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace nembra::platform {

std::expected<std::shared_ptr<Wakeup>, IoError> Wakeup::create() {
    int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0) return std::unexpected(IoError::last());
    return std::shared_ptr<Wakeup>(new Wakeup(UniqueHandle(fd)));
}

void Wakeup::signal() const {
    uint64_t one = 1;
    signalled_.store(true);
    // EAGAIN means the counter is saturated: the fd is readable already.
    while (::write(fd_.get(), &one, sizeof one) < 0 && errno == EINTR) {
    }
}

bool Wakeup::drain() const {
    // Cleared before the read, so that a signal arriving after the read keeps its flag.
    signalled_.store(false);
    uint64_t count = 0;
    ssize_t n;
    do n = ::read(fd_.get(), &count, sizeof count);
    while (n < 0 && errno == EINTR);
    return n == sizeof count && count > 0;
}

bool Wakeup::drain_signalled() const { return signalled_.load() && drain(); }

}  // namespace nembra::platform

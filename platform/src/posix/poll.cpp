/*
 * Waits for descriptors to become readable or writable, and writes as much as a descriptor takes
 * without blocking. The writer stops early only on a non-blocking descriptor; on a blocking one it
 * waits until all bytes are written.
 */
#include "platform/src/poll.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace nembra::platform {

std::expected<void, IoError> poll_descriptors(std::span<PollEntry> entries,
                                              std::chrono::milliseconds timeout) {
    std::vector<pollfd> fds;
    fds.reserve(entries.size());
    for (PollEntry& e : entries) {
        e.readable = e.writable = false;
        short events = 0;
        if (e.want_read) events |= POLLIN;
        if (e.want_write) events |= POLLOUT;
        // poll skips a negative descriptor, so an entry that wants nothing still keeps its index
        // in step with entries.
        fds.push_back(pollfd{e.want_read || e.want_write ? e.fd : -1, events, 0});
    }
    // Any negative timeout waits without limit; one past INT32_MAX is capped so that the cast
    // cannot overflow.
    int ms = timeout.count() < 0 ? -1 : static_cast<int>(std::min<int64_t>(timeout.count(), INT32_MAX));
    int n = ::poll(fds.data(), fds.size(), ms);
    if (n < 0) {
        // An interrupted wait counts as success with every flag still false.
        if (errno == EINTR) return {};
        return std::unexpected(IoError::last());
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        short r = fds[i].revents;
        // Errors and hang-ups count as ready, so the caller's next read or write meets the
        // condition.
        bool failed = (r & (POLLERR | POLLHUP | POLLNVAL)) != 0;
        entries[i].readable = entries[i].want_read && ((r & POLLIN) || failed);
        entries[i].writable = entries[i].want_write && ((r & POLLOUT) || failed);
    }
    return {};
}

std::expected<size_t, IoError> write_available(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n == 0) return std::unexpected(IoError::custom(IoErrorKind::Other, "write zero"));
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        return std::unexpected(IoError::last());
    }
    // May be less than bytes.size(), even 0, when the descriptor is full.
    return done;
}

}  // namespace nembra::platform

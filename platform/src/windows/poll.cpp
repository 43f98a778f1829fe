#include "platform/src/poll.hpp"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/src/windows/pipes.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Anonymous pipes cannot be waited on: they are looked at in steps that grow to this, while the
// waitable handles (events, processes, console input) end a step at once.
constexpr auto kLongestStep = 10ms;
// A write end the system reports full for this long is reported writable all the same: the
// room it reports shrinks by what the reader asks for, so a reader waiting for a large block
// can show a pipe with room as full. The caller's write then takes what fits, maybe nothing.
// Wine reports no room at all, ever: there a write end is looked at again at this pace.
constexpr auto kFullRetry = 10ms;
// The most one write offers a pipe (its whole room), and the least worth trying.
constexpr size_t kWritePiece = 64 * 1024;
constexpr size_t kSmallestPiece = 512;

HANDLE as_handle(NativeHandle handle) { return reinterpret_cast<HANDLE>(handle); }

void look_at_pipe(PollEntry& entry, Clock::duration waited) {
    if (entry.want_read) {
        const auto available = pipe_bytes_available(entry.fd);
        entry.readable = !available || *available > 0;  // broken or in error counts as readable
    }
    if (entry.want_write) {
        const PipeRoom room = pipe_room(entry.fd);
        entry.writable = !room.known || room.closing || room.room > 0 || waited >= kFullRetry;
    }
}

}  // namespace

std::expected<void, IoError> poll_descriptors(std::span<PollEntry> entries, std::chrono::milliseconds timeout) {
    std::vector<size_t> pipes;
    std::vector<size_t> waited_entries;
    std::vector<HANDLE> waitables;
    for (size_t i = 0; i < entries.size(); ++i) {
        PollEntry& e = entries[i];
        e.readable = e.writable = false;
        if (e.fd == no_handle || !(e.want_read || e.want_write)) continue;
        if (is_pipe(e.fd)) {
            pipes.push_back(i);
        } else {
            waited_entries.push_back(i);
            waitables.push_back(as_handle(e.fd));
        }
    }
    if (waitables.size() > MAXIMUM_WAIT_OBJECTS)
        return std::unexpected(IoError::custom(IoErrorKind::InvalidInput, "too many handles to wait on"));

    const Clock::time_point start = Clock::now();
    Clock::duration step = 1ms;
    for (;;) {
        const Clock::duration waited = Clock::now() - start;
        bool ready = false;
        for (size_t i : pipes) {
            look_at_pipe(entries[i], waited);
            ready = ready || entries[i].readable || entries[i].writable;
        }
        // A look with no wait: a manual-reset event or a process stays signalled. (An
        // auto-reset event would be taken by it, so none is polled here.)
        for (size_t k = 0; k < waitables.size(); ++k) {
            const DWORD state = ::WaitForSingleObject(waitables[k], 0);
            if (state == WAIT_TIMEOUT) continue;
            PollEntry& e = entries[waited_entries[k]];
            e.readable = e.want_read;
            e.writable = e.want_write;
            ready = true;
        }
        if (ready) return {};

        DWORD wait_ms = INFINITE;
        if (timeout.count() >= 0) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(timeout - (Clock::now() - start));
            if (left.count() <= 0) return {};
            wait_ms = static_cast<DWORD>(std::min<long long>(left.count(), INFINITE - 1));
        }
        if (!pipes.empty()) {
            wait_ms = std::min<DWORD>(wait_ms, static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(step).count()));
            step = std::min<Clock::duration>(step * 2, kLongestStep);
        }
        if (waitables.empty()) {
            ::Sleep(wait_ms);
        } else if (::WaitForMultipleObjects(static_cast<DWORD>(waitables.size()), waitables.data(), FALSE, wait_ms) ==
                   WAIT_FAILED) {
            return std::unexpected(last_windows_error());
        }
    }
}

std::expected<size_t, IoError> write_available(NativeHandle fd, std::string_view bytes) {
    const bool pipe = is_pipe(fd);
    size_t done = 0;
    while (done < bytes.size()) {
        size_t want = std::min(bytes.size() - done, kWritePiece);
        if (pipe) {
            const PipeRoom room = pipe_room(fd);
            if (room.known && room.room > 0) want = std::min(want, room.room);
        }
        for (;;) {
            DWORD written = 0;
            if (!::WriteFile(as_handle(fd), bytes.data() + done, static_cast<DWORD>(want), &written, nullptr))
                return std::unexpected(last_windows_error());
            if (written > 0) {
                done += written;
                break;
            }
            if (!pipe) return std::unexpected(IoError::custom(IoErrorKind::Other, "write zero"));
            // A non-blocking pipe took nothing: it may take a smaller piece (Wine takes a write
            // whole or not at all), down to where it is as good as full.
            if (want <= kSmallestPiece) return done;
            want /= 2;
        }
    }
    return done;
}

}  // namespace nembra::platform

#pragma once
// Waiting on several descriptors at once, and writing to a non-blocking one: the pieces of the
// small event loops that drive a child process from one thread. On Windows an entry's handle may
// be a pipe end, an event (a Wakeup), a process (an exit_fd) or console input.

#include <chrono>
#include <cstdint>
#include <expected>
#include <span>
#include <string_view>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

struct PollEntry {
    NativeHandle fd = no_handle;  // entries without a handle are skipped
    bool want_read = false;
    bool want_write = false;
    // Results: ready to read (or at end of file, or in error), ready to write (or in error).
    bool readable = false;
    bool writable = false;
};

// Waits until one entry is ready or `timeout` passes (a negative timeout waits for ever).
// An interrupted wait returns with no entry ready.
std::expected<void, IoError> poll_descriptors(std::span<PollEntry> entries,
                                              std::chrono::milliseconds timeout);

// Writes what the descriptor takes now; 0 when it would block. A write that accepts nothing
// although the descriptor is writable fails with the text "write zero".
std::expected<size_t, IoError> write_available(NativeHandle fd, std::string_view bytes);

}  // namespace nembra::platform

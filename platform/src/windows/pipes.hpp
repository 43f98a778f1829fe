#pragma once
// What poll_descriptors, write_available and read_available ask of a pipe on Windows, which
// has no readiness wait for anonymous pipes: how much waits to be read, how much room there is.

#include <cstddef>
#include <optional>

#include "platform/src/handle.hpp"

namespace nembra::platform {

bool is_pipe(NativeHandle handle);

// Bytes waiting in the pipe; none when it is broken (every writer gone) or in error.
std::optional<std::size_t> pipe_bytes_available(NativeHandle read_end);

struct PipeRoom {
    bool known = false;   // false: the system could not tell
    bool closing = false; // the reading end has gone
    std::size_t room = 0;
};
PipeRoom pipe_room(NativeHandle write_end);

}  // namespace nembra::platform

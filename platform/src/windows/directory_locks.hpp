#pragma once
// Windows takes byte-range locks on files alone. A directory's lock is a named event instead,
// named by the directory's volume and file index: the handle that creates it holds the lock,
// anyone else who tries finds it there, and it goes when that handle is closed or its lock
// released, or when the process ends (the system closes the event with it), as a flock does.

#include <windows.h>

#include <expected>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

// Locks the directory `dir` (whose status is `info`); WouldBlock when another handle holds it.
std::expected<void, IoError> lock_directory(NativeHandle dir, const BY_HANDLE_FILE_INFORMATION& info);

// Gives up the lock `handle` holds, if it holds one.
void release_directory_lock(NativeHandle handle) noexcept;

}  // namespace nembra::platform

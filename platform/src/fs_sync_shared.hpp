#pragma once
// What each system's fs_sync.cpp defines for the shared one.

#include <expected>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

// A handle of the caller's own to what `fd` refers to, closed on exec, to outlive `fd`.
std::expected<UniqueHandle, IoError> own_copy_of(NativeHandle fd);

}  // namespace nembra::platform

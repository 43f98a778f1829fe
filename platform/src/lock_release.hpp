#pragma once
// Giving up a lock taken with `try_lock_exclusive` (fs_sync.hpp) before the handle closes.

#include "platform/src/handle.hpp"

namespace nembra::platform {

// Releases the whole-file lock held through `fd`, at once: a copy of the handle that a child
// process holds for a moment while it starts would otherwise keep it. Nothing when none is held.
void release_lock(NativeHandle fd) noexcept;

}  // namespace nembra::platform

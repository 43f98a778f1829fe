/*
 * Drops the flock lock held through the descriptor, ignoring any failure.
 */
#include "platform/src/lock_release.hpp"

#include <sys/file.h>

namespace nembra::platform {

void release_lock(NativeHandle fd) noexcept { (void)::flock(fd, LOCK_UN); }

}  // namespace nembra::platform

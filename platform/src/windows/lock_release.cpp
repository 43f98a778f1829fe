#include "platform/src/lock_release.hpp"

#include <windows.h>

#include "platform/src/windows/directory_locks.hpp"

namespace nembra::platform {

// The whole file, as the lock was taken: an unlock must name the range that was locked.
void release_lock(NativeHandle fd) noexcept {
    OVERLAPPED at{};
    (void)::UnlockFileEx(reinterpret_cast<HANDLE>(fd), 0, MAXDWORD, MAXDWORD, &at);
    release_directory_lock(fd);
}

}  // namespace nembra::platform

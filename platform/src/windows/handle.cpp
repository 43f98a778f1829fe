/*
 * Replaces an owned handle, releasing its directory lock before closing, because Windows may reuse
 * a closed handle's value.
 */
#include "platform/src/handle.hpp"

#include <windows.h>

#include "platform/src/windows/directory_locks.hpp"

namespace nembra::platform {

void UniqueHandle::reset(NativeHandle handle) {
    if (handle_ != no_handle) {
        release_directory_lock(handle_);
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
    }
    handle_ = handle;
}

}  // namespace nembra::platform

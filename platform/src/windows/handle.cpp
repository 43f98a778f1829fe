#include "platform/src/handle.hpp"

#include <windows.h>

namespace nembra::platform {

void UniqueHandle::reset(NativeHandle handle) {
    if (handle_ != no_handle) CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = handle;
}

}  // namespace nembra::platform

#include "platform/src/handle.hpp"

#include <unistd.h>

namespace nembra::platform {

void UniqueHandle::reset(NativeHandle handle) {
    // close() is not retried on EINTR: on Linux the descriptor is gone either way.
    if (handle_ >= 0) ::close(handle_);
    handle_ = handle;
}

}  // namespace nembra::platform

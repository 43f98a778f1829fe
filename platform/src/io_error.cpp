/*
 * Builds IoError values: the switch picks the kind, errno_text the wording, and the raw code stays
 * beside them for callers that need more than the kind.
 */
#include "platform/src/io_error.hpp"

#include <cerrno>
#include <fmt/format.h>

#include "platform/src/os_specific.hpp"

namespace nembra::platform {

IoErrorKind io_error_kind_from_errno(int code) {
    switch (code) {
        case ENOENT: return IoErrorKind::NotFound;
        case EACCES:
        case EPERM: return IoErrorKind::PermissionDenied;
        case EEXIST: return IoErrorKind::AlreadyExists;
        // EWOULDBLOCK has the same value on Linux, so it lands here too.
        case EAGAIN: return IoErrorKind::WouldBlock;
        case EINVAL: return IoErrorKind::InvalidInput;
        case ETIMEDOUT: return IoErrorKind::TimedOut;
        case EINTR: return IoErrorKind::Interrupted;
        case ENOSYS:
        case EOPNOTSUPP: return IoErrorKind::Unsupported;
        case ENOMEM: return IoErrorKind::OutOfMemory;
        case ENOSPC:
#ifdef EDQUOT  // no quotas in Windows' C library
        case EDQUOT:
#endif
            return IoErrorKind::StorageFull;
        case EFBIG: return IoErrorKind::FileTooLarge;
        case EISDIR: return IoErrorKind::IsADirectory;
        case ENOTDIR: return IoErrorKind::NotADirectory;
        case EPIPE: return IoErrorKind::BrokenPipe;
        // A code without a case, such as EIO, is told apart only by os_code and the text.
        default: return IoErrorKind::Other;
    }
}

IoError IoError::from_errno(int code) {
    // EACCES and EPERM share a kind but keep their own text and number.
    return IoError{io_error_kind_from_errno(code), fmt::format("{} (os error {})", errno_text(code), code), code};
}

// Call it right after the failure: a library call in between may overwrite errno.
IoError IoError::last() { return from_errno(errno); }

IoError IoError::custom(IoErrorKind kind, std::string message) {
    return IoError{kind, std::move(message), 0};
}

}  // namespace nembra::platform

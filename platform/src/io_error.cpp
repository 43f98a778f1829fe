#include "platform/src/io_error.hpp"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>

namespace nembra::platform {

IoErrorKind io_error_kind_from_errno(int code) {
    switch (code) {
        case ENOENT: return IoErrorKind::NotFound;
        case EACCES:
        case EPERM: return IoErrorKind::PermissionDenied;
        case EEXIST: return IoErrorKind::AlreadyExists;
        case EAGAIN: return IoErrorKind::WouldBlock;
        case EINVAL: return IoErrorKind::InvalidInput;
        case ETIMEDOUT: return IoErrorKind::TimedOut;
        case EINTR: return IoErrorKind::Interrupted;
        case ENOSYS:
        case EOPNOTSUPP: return IoErrorKind::Unsupported;
        case ENOMEM: return IoErrorKind::OutOfMemory;
        case ENOSPC:
        case EDQUOT: return IoErrorKind::StorageFull;
        case EFBIG: return IoErrorKind::FileTooLarge;
        case EISDIR: return IoErrorKind::IsADirectory;
        case ENOTDIR: return IoErrorKind::NotADirectory;
        case EPIPE: return IoErrorKind::BrokenPipe;
        default: return IoErrorKind::Other;
    }
}

IoError IoError::from_errno(int code) {
    char buf[256];
    // GNU strerror_r returns the text, which may not be in buf.
    const char* text = strerror_r(code, buf, sizeof buf);
    return IoError{io_error_kind_from_errno(code), fmt::format("{} (os error {})", text, code), code};
}

IoError IoError::last() { return from_errno(errno); }

IoError IoError::custom(IoErrorKind kind, std::string message) {
    return IoError{kind, std::move(message), 0};
}

}  // namespace nembra::platform

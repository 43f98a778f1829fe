#pragma once
// An operating-system failure: a kind to branch on and the text shown to the user.

#include <string>
#include <string_view>

namespace nembra::platform {

enum class IoErrorKind {
    NotFound,
    PermissionDenied,
    AlreadyExists,
    WouldBlock,
    InvalidInput,
    InvalidData,
    TimedOut,
    Interrupted,
    Unsupported,
    OutOfMemory,
    StorageFull,
    FileTooLarge,
    IsADirectory,
    NotADirectory,
    BrokenPipe,
    Other,
};

struct IoError {
    IoErrorKind kind = IoErrorKind::Other;
    std::string message;  // rendered text, e.g. "No such file or directory (os error 2)"
    int os_code = 0;      // errno, or 0 when the error did not come from the OS

    // The error for an errno value, rendered as "strerror text (os error N)".
    static IoError from_errno(int code);
    // The error for the current errno.
    static IoError last();
    // An error of our own making (no OS code), with a fixed text.
    static IoError custom(IoErrorKind kind, std::string message);

    const std::string& text() const { return message; }
    friend bool operator==(const IoError&, const IoError&) = default;
};

IoErrorKind io_error_kind_from_errno(int code);

}  // namespace nembra::platform

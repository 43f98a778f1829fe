/*
 * Turns Windows error codes into IoError values made of a kind from a fixed table, the system's
 * message and the code itself. last_windows_error takes the calling thread's code and hands it to
 * windows_error, which joins the other two helpers' results.
 */
#include "platform/src/windows/windows_error.hpp"

#include <windows.h>

#include <fmt/format.h>

#include "platform/src/windows/text.hpp"

namespace nembra::platform {
namespace {

// Several codes share a kind: a sharing violation and a denied access both become
// PermissionDenied, and only the code kept in the IoError tells them apart.
IoErrorKind kind_of(unsigned long code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_NOT_FOUND: return IoErrorKind::NotFound;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return IoErrorKind::PermissionDenied;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return IoErrorKind::AlreadyExists;
        case ERROR_INVALID_PARAMETER:
        case ERROR_INVALID_NAME: return IoErrorKind::InvalidInput;
        case ERROR_TIMEOUT:
        case WAIT_TIMEOUT: return IoErrorKind::TimedOut;
        case ERROR_NOT_SUPPORTED:
        case ERROR_CALL_NOT_IMPLEMENTED: return IoErrorKind::Unsupported;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return IoErrorKind::OutOfMemory;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return IoErrorKind::StorageFull;
        case ERROR_FILE_TOO_LARGE: return IoErrorKind::FileTooLarge;
        case ERROR_DIRECTORY: return IoErrorKind::NotADirectory;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA: return IoErrorKind::BrokenPipe;
        default: return IoErrorKind::Other;
    }
}

}  // namespace

std::string windows_error_text(unsigned long code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `buffer`, hence
    // the cast of the pointer's own address.
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (n == 0 || buffer == nullptr) return fmt::format("unknown error {}", code);
    std::wstring_view text(buffer, n);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.remove_suffix(1);
    // `text` only views the system's buffer, so the copy must be made before LocalFree.
    std::string out = narrow(text);
    ::LocalFree(buffer);
    return out;
}

IoError windows_error(unsigned long code) {
    return IoError{kind_of(code), fmt::format("{} (os error {})", windows_error_text(code), code),
                   static_cast<int>(code)};
}

// Later API calls may overwrite the thread's last error, so call this before any cleanup.
IoError last_windows_error() { return windows_error(::GetLastError()); }

}  // namespace nembra::platform

#include "platform/src/hard_link.hpp"

#include <windows.h>

#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {

std::expected<void, IoError> make_hard_link(const std::filesystem::path& from, const std::filesystem::path& to) {
    // CreateHardLinkW links the reparse point itself, never what it points to, and fails with
    // ERROR_ALREADY_EXISTS rather than replace.
    if (!::CreateHardLinkW(to.c_str(), from.c_str(), nullptr)) return std::unexpected(last_windows_error());
    return {};
}

bool is_hard_link_unsupported(const IoError& error) {
    // FAT and exFAT answer ERROR_INVALID_FUNCTION, most network shares ERROR_NOT_SUPPORTED;
    // NTFS keeps at most 1024 names of a file.
    const auto code = static_cast<DWORD>(error.os_code);
    return code == ERROR_INVALID_FUNCTION || code == ERROR_NOT_SUPPORTED || code == ERROR_TOO_MANY_LINKS;
}

}  // namespace nembra::platform

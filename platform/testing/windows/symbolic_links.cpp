/*
 * Makes a symbolic link and then looks at what was made, because a success report alone does not
 * prove there is a link. A system that cannot make links gives an unsupported error, apart from
 * other failures.
 */
#include "platform/testing/symbolic_links.hpp"

#include <windows.h>

#include "platform/src/windows/windows_error.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::platform::test_support {

std::expected<void, IoError> make_symbolic_link(const std::filesystem::path& target, const std::filesystem::path& link,
                                                bool directory) {
    constexpr DWORD unprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE, in developer mode
    const DWORD flags = (directory ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | unprivileged;
    if (!::CreateSymbolicLinkW(link.c_str(), target.c_str(), flags)) {
        // A missing privilege is a property of the machine, not of these paths, so it is told
        // apart from the rest.
        if (::GetLastError() == ERROR_PRIVILEGE_NOT_HELD)
            return std::unexpected(unsupported("this Windows makes symbolic links only in developer mode or for an administrator"));
        return std::unexpected(last_windows_error());
    }
    // Wine 8 reports success and makes nothing, or makes the file itself: only a reparse point is a link.
    const DWORD attributes = ::GetFileAttributesW(link.c_str());
    // The attributes are those of the link itself, so a link whose target does not exist passes
    // too.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        if (attributes != INVALID_FILE_ATTRIBUTES) ::DeleteFileW(link.c_str());
        return std::unexpected(unsupported("this system makes no symbolic links (Wine 8 has no reparse points)"));
    }
    return {};
}

}  // namespace nembra::platform::test_support

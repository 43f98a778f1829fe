#pragma once
// What the Windows the tests run on can do: Wine lacks some of what the tests check.

#include <windows.h>

#include <filesystem>

namespace nembra::platform::testing {

inline bool under_wine() {
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// A symbolic link `link` to `target`; false where none can be made (Wine 8's CreateSymbolicLinkW
// reports success and makes nothing, so the link is looked for).
inline bool make_symbolic_link(const std::filesystem::path& link, const std::filesystem::path& target,
                               bool directory) {
    DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE | (directory ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0);
    if (!::CreateSymbolicLinkW(link.c_str(), target.c_str(), flags)) return false;
    const DWORD attributes = ::GetFileAttributesW(link.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

inline constexpr const char* no_links_here = "no symbolic links can be made here (Wine 8 makes none)";

}  // namespace nembra::platform::testing

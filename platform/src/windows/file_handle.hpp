#pragma once
// What the Windows files of the file layer share: HANDLEs in and out of NativeHandle, paths in
// the form the wide calls take, opens that never stand in the way of a rename or a delete of
// the open file, opens relative to a directory handle, and the owner-only security descriptor
// of private entries.

#include <windows.h>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

inline HANDLE win_handle(NativeHandle handle) { return reinterpret_cast<HANDLE>(handle); }
// Calls that fail with NULL and those that fail with INVALID_HANDLE_VALUE both give no_handle.
inline NativeHandle native_handle_of(HANDLE handle) {
    return handle == nullptr || handle == INVALID_HANDLE_VALUE ? no_handle : reinterpret_cast<NativeHandle>(handle);
}

// Every handle of ours lets others read, write, rename and delete the file while it is open,
// as a descriptor does.
inline constexpr DWORD share_everything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The file-type values of st_mode, which FileIdentity carries on every system.
inline constexpr std::uint32_t type_fifo = 0010000;
inline constexpr std::uint32_t type_character = 0020000;
inline constexpr std::uint32_t type_directory = 0040000;
inline constexpr std::uint32_t type_regular = 0100000;
inline constexpr std::uint32_t type_link = 0120000;

// The path as the wide calls take it: backslashes, and the \\?\ form once an absolute path is
// too long for the plain one.
std::wstring win32_path(const std::filesystem::path& path);

// CreateFileW with `share_everything`.
std::expected<UniqueHandle, IoError> open_file_handle(const std::filesystem::path& path, DWORD access,
                                                      DWORD disposition, DWORD flags,
                                                      SECURITY_ATTRIBUTES* security = nullptr);
// Entry `name` of the open directory `dir`, the reparse point itself when it is one (as openat
// with O_NOFOLLOW); `name` is one component.
std::expected<UniqueHandle, IoError> open_relative(NativeHandle dir, std::wstring_view name, ACCESS_MASK access);

// Whether the handle names a link: a symbolic link, a junction or another name surrogate.
// Other reparse points (files kept by a cloud or deduplication filter) are files.
std::expected<bool, IoError> names_link(NativeHandle handle);
bool is_link_tag(DWORD reparse_tag);

// ERROR_STOPPED_ON_SYMLINK, which the compiler's headers lack.
inline constexpr DWORD error_stopped_on_link = 681;
// The error that a refused link gives, as ELOOP does on POSIX systems.
IoError link_refusal();
// ERROR_PATH_NOT_FOUND for a path whose parent is a file says so, as ENOTDIR does.
IoError open_failure(const std::filesystem::path& path, DWORD code);

// "D:P(A;OICI;FA;;;<the user's SID>)": only the current user, inherited by what is made inside.
SECURITY_ATTRIBUTES* owner_only_security();
// The string form of the current user's SID, and its last sub-authority (the user's number).
const std::wstring& current_user_sid_text();
// Whether the file's owner is the current user.
std::expected<bool, IoError> owned_by_current_user(NativeHandle handle);

// Removes `path` and everything below it; a link anywhere is removed as a link, never followed.
std::expected<void, IoError> remove_tree_nofollow(const std::filesystem::path& path);

// A FILETIME (100 ns since 1601) as ns since 1970.
std::int64_t unix_ns(std::int64_t filetime);

}  // namespace nembra::platform

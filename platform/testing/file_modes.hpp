#pragma once
// Who may read a file: permission bits, owners, a file made unreadable to this user, and whether
// this process reads everything anyway (root).

#include <cstdint>
#include <expected>
#include <filesystem>

#include "platform/src/io_error.hpp"

namespace nembra::platform::test_support {

// The user and group "nobody", whom a privileged test hands files to.
inline constexpr std::uint32_t nobody_id = 65534;

// Whether a file's run permission is what makes it a program (on Windows its extension is).
bool run_permission_makes_programs();

// Whether permissions do not stop this process (root on POSIX systems).
bool process_is_privileged();

// The permission bits (07777) of what `path` leads to, links followed, and of the entry itself.
std::expected<unsigned, IoError> permission_bits(const std::filesystem::path& path);
std::expected<unsigned, IoError> entry_permission_bits(const std::filesystem::path& path);
// Sets the bits of what `path` leads to (chmod). Windows has no such bits: unsupported.
std::expected<void, IoError> set_permission_bits(const std::filesystem::path& path, unsigned mode);
// Gives the entry this owner and group (chown); needs privileges. Unsupported on Windows.
std::expected<void, IoError> set_owner(const std::filesystem::path& path, std::uint32_t uid, std::uint32_t gid);

// Makes the file or directory unreadable to this user (mode 0 on POSIX systems; an entry that
// denies the user everything on Windows), and readable again (POSIX: with `mode`).
std::expected<void, IoError> make_unreadable(const std::filesystem::path& path);
std::expected<void, IoError> make_readable_again(const std::filesystem::path& path, unsigned mode);

// Turns a privileged process into "nobody" for good (for a child process); does nothing when the
// process is not privileged.
std::expected<void, IoError> become_nobody();

}  // namespace nembra::platform::test_support

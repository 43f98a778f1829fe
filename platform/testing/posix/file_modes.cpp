/*
 * Reads and changes permission bits and owners, and lets a root process give up its rights. Making
 * a file unreadable sets its mode to 0 without saving the old one, so a caller that wants it back
 * must keep the mode itself.
 */
#include "platform/testing/file_modes.hpp"

#include <sys/stat.h>
#include <unistd.h>

namespace nembra::platform::test_support {

bool run_permission_makes_programs() { return true; }

bool process_is_privileged() { return ::geteuid() == 0; }

std::expected<unsigned, IoError> permission_bits(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::unexpected(IoError::last());
    // st_mode also holds the file type, which the mask drops: 0100644 becomes 0644.
    return st.st_mode & 07777;
}

std::expected<unsigned, IoError> entry_permission_bits(const std::filesystem::path& path) {
    struct stat st {};
    // lstat does not follow a link in the last place of the path.
    if (::lstat(path.c_str(), &st) != 0) return std::unexpected(IoError::last());
    return st.st_mode & 07777;
}

std::expected<void, IoError> set_permission_bits(const std::filesystem::path& path, unsigned mode) {
    if (::chmod(path.c_str(), mode) != 0) return std::unexpected(IoError::last());
    return {};
}

std::expected<void, IoError> set_owner(const std::filesystem::path& path, std::uint32_t uid, std::uint32_t gid) {
    if (::chown(path.c_str(), uid, gid) != 0) return std::unexpected(IoError::last());
    return {};
}

std::expected<void, IoError> make_unreadable(const std::filesystem::path& path) { return set_permission_bits(path, 0); }

std::expected<void, IoError> make_readable_again(const std::filesystem::path& path, unsigned mode) {
    return set_permission_bits(path, mode);
}

std::expected<void, IoError> become_nobody() {
    if (::getuid() != 0) return {};
    // The group must change first: after setuid the process no longer has the right to change it.
    if (::setgid(nobody_id) != 0 || ::setuid(nobody_id) != 0) return std::unexpected(IoError::last());
    return {};
}

}  // namespace nembra::platform::test_support

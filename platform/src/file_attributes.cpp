/*
 * Reads and sets a file's owner and permission bits through POSIX calls, and tells whether it has
 * extended attributes. The functions that take a descriptor act on the open file itself, so a
 * rename in between cannot switch the target, while the copy of permission bits works by path. A
 * failed system call ends the function at once with its error, which leaves earlier changes in
 * place.
 */
#include "platform/src/file_attributes.hpp"

#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace nembra::platform {

namespace {

std::expected<struct stat, IoError> stat_fd(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::unexpected(IoError::last());
    return st;
}

}  // namespace

std::expected<void, IoError> copy_permission_bits(const std::filesystem::path& from, const std::filesystem::path& to) {
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0) return std::unexpected(IoError::last());
    // The mask drops the set-id and sticky bits: a source of mode 04755 gives 0755.
    if (::chmod(to.c_str(), st.st_mode & 0777) != 0) return std::unexpected(IoError::last());
    return {};
}

std::expected<FileOwner, IoError> query_file_owner(int fd) {
    auto st = stat_fd(fd);
    if (!st) return std::unexpected(st.error());
    return FileOwner{st->st_uid, st->st_gid};
}

std::expected<void, IoError> set_owner_and_mode(int fd, FileOwner owner, std::uint32_t mode) {
    auto before = stat_fd(fd);
    if (!before) return std::unexpected(before.error());
    // The owner first: a change of owner clears the set-user-id and set-group-id bits.
    if (before->st_uid != owner.uid || before->st_gid != owner.gid) {
        if (::fchown(fd, owner.uid, owner.gid) != 0) return std::unexpected(IoError::last());
    }
    if (::fchmod(fd, static_cast<mode_t>(mode & 07777)) != 0) return std::unexpected(IoError::last());
    auto after = stat_fd(fd);
    if (!after) return std::unexpected(after.error());
    // The mask keeps the file type out of the comparison: st_mode 0100644 counts as 0644.
    if (after->st_uid != owner.uid || after->st_gid != owner.gid || (after->st_mode & 07777) != (mode & 07777))
        return std::unexpected(IoError::custom(IoErrorKind::PermissionDenied,
                                               "the owner, group or permission bits did not take"));
    return {};
}

std::expected<bool, IoError> has_extended_attributes(int fd) {
    // With a null buffer and size 0 the call returns only the length of the name list, so 0 means
    // no attributes.
    ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) {
        // A file system without extended attributes answers "none" here instead of failing.
        if (errno == ENOTSUP) return false;
        return std::unexpected(IoError::last());
    }
    return size > 0;
}

}  // namespace nembra::platform

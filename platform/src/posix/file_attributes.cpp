/*
 * Carries extended attributes, permission bits and ownership from one file to another. Attributes
 * are read into sorted maps, which serve both to work out the changes and to compare files.
 * copy_extended_attributes and set_owner_and_mode read the result back and report PermissionDenied
 * if it differs from what was asked. A failure midway leaves the changes already made in place.
 */
#include "platform/src/file_attributes.hpp"

#include <cerrno>
#include <map>
#include <string>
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

using Attributes = std::map<std::string, std::string>;

bool unsupported(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

// Every attribute the process can read, with its value. The sizes can grow between the
// asking and the reading: then it asks again.
std::expected<Attributes, IoError> read_attributes(int fd) {
    Attributes out;
    std::string names;
    for (;;) {
        ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            // A file system without attributes counts as a file that has none, so it compares
            // equal to a bare file elsewhere.
            if (unsupported(errno)) return out;
            return std::unexpected(IoError::last());
        }
        names.resize(static_cast<std::size_t>(size));
        if (size == 0) break;
        ssize_t got = ::flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) return std::unexpected(IoError::last());
    }
    // The list is names each ended by a NUL: for "user.a" and "user.b" the second starts at 6 + 1
    // = 7.
    for (std::size_t at = 0; at < names.size();) {
        std::string name(names.c_str() + at);
        at += name.size() + 1;
        if (name.empty()) continue;
        std::string value;
        for (;;) {
            ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
            if (size < 0) {
                if (errno == ENODATA) break;  // removed meanwhile
                return std::unexpected(IoError::last());
            }
            value.resize(static_cast<std::size_t>(size));
            ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
            if (got >= 0) {
                value.resize(static_cast<std::size_t>(got));
                out.emplace(name, std::move(value));
                break;
            }
            if (errno != ERANGE) return std::unexpected(IoError::last());
        }
    }
    return out;
}

}  // namespace

// Makes the attributes of `to` match those of `from`: extra ones are removed, then missing or
// different ones are set.
std::expected<void, IoError> copy_extended_attributes(int from, int to) {
    auto wanted = read_attributes(from);
    if (!wanted) return std::unexpected(wanted.error());
    auto present = read_attributes(to);
    if (!present) return std::unexpected(present.error());
    for (const auto& [name, value] : *present) {
        if (wanted->contains(name)) continue;
        // ENODATA means it is already gone, which is the wanted result.
        if (::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA) return std::unexpected(IoError::last());
    }
    for (const auto& [name, value] : *wanted) {
        auto it = present->find(name);
        // An equal value is left alone, so an attribute that this process may not set is no
        // obstacle when it is already right.
        if (it != present->end() && it->second == value) continue;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return std::unexpected(IoError::last());
    }
    // Both files are read again, so a change to `from` during the copy also shows up as a failure.
    auto same = same_extended_attributes(from, to);
    if (!same) return std::unexpected(same.error());
    if (!*same)
        return std::unexpected(IoError::custom(IoErrorKind::PermissionDenied, "the extended attributes did not take"));
    return {};
}

// The two are read one after the other, not as one snapshot, so the answer holds only while nobody
// changes them.
std::expected<bool, IoError> same_extended_attributes(int a, int b) {
    auto first = read_attributes(a);
    if (!first) return std::unexpected(first.error());
    auto second = read_attributes(b);
    if (!second) return std::unexpected(second.error());
    return *first == *second;
}

std::expected<void, IoError> copy_permission_bits(const std::filesystem::path& from, const std::filesystem::path& to) {
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0) return std::unexpected(IoError::last());
    // The set-user-id, set-group-id and sticky bits are not carried over: 04755 becomes 0755. Both
    // paths follow links.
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
        // Reached only when something differs, so a process that may not change owners can still
        // set the mode of its own file.
        if (::fchown(fd, owner.uid, owner.gid) != 0) return std::unexpected(IoError::last());
    }
    if (::fchmod(fd, static_cast<mode_t>(mode & 07777)) != 0) return std::unexpected(IoError::last());
    // Success from fchmod is not enough: Linux silently drops the set-group-id bit when an
    // unprivileged caller is not in the file's group.
    auto after = stat_fd(fd);
    if (!after) return std::unexpected(after.error());
    if (after->st_uid != owner.uid || after->st_gid != owner.gid || (after->st_mode & 07777) != (mode & 07777))
        return std::unexpected(IoError::custom(IoErrorKind::PermissionDenied,
                                               "the owner, group or permission bits did not take"));
    return {};
}

}  // namespace nembra::platform

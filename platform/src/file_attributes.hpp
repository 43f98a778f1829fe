#pragma once
// What a file carries besides its bytes that a replacement by rename would have to carry too:
// owner, group, permission bits and extended attributes (ACLs, security labels, user data).
// On Windows: the owner's and group's relative ids (the last part of their SIDs), which are
// never changed (PermissionDenied); the read-only attribute as the only permission bits; and
// the access list as the extended attributes.

#include <cstdint>
#include <expected>
#include <filesystem>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

struct FileOwner {
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
    friend bool operator==(const FileOwner&, const FileOwner&) = default;
};

std::expected<FileOwner, IoError> query_file_owner(NativeHandle fd);

// Gives the open file this owner, group and these permission bits (07777), then checks that
// it has them. A different owner needs privileges (EPERM otherwise), and a set-group-id bit
// for a group we are not in is dropped silently: both end in an error, PermissionDenied for
// the silent case.
std::expected<void, IoError> set_owner_and_mode(NativeHandle fd, FileOwner owner, std::uint32_t mode);

// Gives `to` the permission bits (0777) of the file at `from`; NotFound when `from` is missing.
std::expected<void, IoError> copy_permission_bits(const std::filesystem::path& from, const std::filesystem::path& to);

// Gives the open file `to` exactly the extended attributes of `from` that this process can
// read (every namespace: user, security labels, ACLs, capabilities), removing those it has
// that `from` lacks. An attribute that cannot be set fails the copy unless `to` holds the same
// value already (a security label the directory gave it), so that nothing is lost quietly.
std::expected<void, IoError> copy_extended_attributes(NativeHandle from, NativeHandle to);

// Whether both files carry the same extended attributes with the same values.
std::expected<bool, IoError> same_extended_attributes(NativeHandle a, NativeHandle b);

}  // namespace nembra::platform

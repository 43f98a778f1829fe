#pragma once
// What a file carries besides its bytes that a replacement by rename would have to carry too:
// owner, group, permission bits and extended attributes (ACLs, security labels, user data).

#include <cstdint>
#include <expected>
#include <filesystem>

#include "platform/src/io_error.hpp"

namespace nembra::platform {

struct FileOwner {
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
    friend bool operator==(const FileOwner&, const FileOwner&) = default;
};

std::expected<FileOwner, IoError> query_file_owner(int fd);

// Gives the open file this owner, group and these permission bits (07777), then checks that
// it has them. A different owner needs privileges (EPERM otherwise), and a set-group-id bit
// for a group we are not in is dropped silently: both end in an error, PermissionDenied for
// the silent case.
std::expected<void, IoError> set_owner_and_mode(int fd, FileOwner owner, std::uint32_t mode);

// Gives `to` the permission bits (0777) of the file at `from`; NotFound when `from` is missing.
std::expected<void, IoError> copy_permission_bits(const std::filesystem::path& from, const std::filesystem::path& to);

// Whether the file has any extended attribute. A file system without them answers false.
std::expected<bool, IoError> has_extended_attributes(int fd);

}  // namespace nembra::platform

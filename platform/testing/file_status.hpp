#pragma once
// What the file system says of a file, links followed, for a test that compares a file before
// and after a step: which object it is, its permission bits, owner, group and names.

#include <cstdint>
#include <expected>
#include <filesystem>

#include "platform/src/io_error.hpp"

namespace nembra::platform::test_support {

struct FileStatus {
    std::uint64_t inode = 0;
    std::uint32_t mode = 0;  // permission bits (07777)
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
    std::uint64_t links = 0;
};

// Unsupported on Windows, whose files have no numeric owner, group or mode.
std::expected<FileStatus, IoError> file_status(const std::filesystem::path& path);

}  // namespace nembra::platform::test_support

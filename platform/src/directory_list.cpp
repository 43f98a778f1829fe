// Listing a directory by name, the same on every system: each system's file opens and reads it.

#include "platform/src/directory_list.hpp"

namespace nembra::platform {

std::expected<DirectoryListing, IoError> list_directory(const std::filesystem::path& dir) {
    auto fd = open_directory(dir);
    if (!fd) return std::unexpected(fd.error());
    return list_open_directory(fd->get());
}

}  // namespace nembra::platform

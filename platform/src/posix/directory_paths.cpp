/*
 * Creates and removes a single directory by path: parents are not created, an existing name is an
 * error, and a directory with entries is not removed.
 */
#include "platform/src/directory_paths.hpp"

#include <sys/stat.h>
#include <unistd.h>

namespace nembra::platform {

std::expected<void, IoError> make_directory(const std::filesystem::path& path, unsigned mode) {
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0) return std::unexpected(IoError::last());
    return {};
}

std::expected<void, IoError> remove_empty_directory(const std::filesystem::path& path) {
    if (::rmdir(path.c_str()) != 0) return std::unexpected(IoError::last());
    return {};
}

}  // namespace nembra::platform

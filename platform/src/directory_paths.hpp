#pragma once
// Making and removing one directory named by its path.

#include <expected>
#include <filesystem>

#include "platform/src/io_error.hpp"

namespace nembra::platform {

// A new directory at `path`, whose parent must exist; AlreadyExists when anything is there.
// `mode` before the umask on POSIX systems; on Windows the directory takes its parent's access.
std::expected<void, IoError> make_directory(const std::filesystem::path& path, unsigned mode);

// Removes the directory at `path` only when it is empty; anything else there stays.
std::expected<void, IoError> remove_empty_directory(const std::filesystem::path& path);

}  // namespace nembra::platform

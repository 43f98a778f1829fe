#pragma once
// A small in-memory file system mounted for a test, to see what a full disk does.

#include <expected>
#include <filesystem>
#include <string>

#include "platform/src/io_error.hpp"

namespace nembra::platform::test_support {

// Mounts a tmpfs with these options (e.g. "size=64k") on the directory; needs privileges.
// Unsupported on Windows.
std::expected<void, IoError> mount_memory_file_system(const std::filesystem::path& dir, const std::string& options);
// Detaches it (lazily: open files keep it until they close).
void detach_mount(const std::filesystem::path& dir);

}  // namespace nembra::platform::test_support

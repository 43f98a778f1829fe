/*
 * Mounts a tmpfs on a test's directory and takes it away again. The detach is lazy: the mount
 * leaves the tree at once, even while files in it are open.
 */
#include "platform/testing/mounts.hpp"

#include <sys/mount.h>

namespace nembra::platform::test_support {

std::expected<void, IoError> mount_memory_file_system(const std::filesystem::path& dir, const std::string& options) {
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) return std::unexpected(IoError::last());
    return {};
}

void detach_mount(const std::filesystem::path& dir) { ::umount2(dir.c_str(), MNT_DETACH); }

}  // namespace nembra::platform::test_support

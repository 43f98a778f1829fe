/*
 * Refuses the mount with an unsupported error; as no mount is ever made here, detaching has
 * nothing to undo.
 */
#include "platform/testing/mounts.hpp"

#include "platform/testing/unsupported.hpp"

namespace nembra::platform::test_support {

std::expected<void, IoError> mount_memory_file_system(const std::filesystem::path&, const std::string&) {
    return std::unexpected(unsupported("Windows cannot mount a small file system for a test"));
}

void detach_mount(const std::filesystem::path&) {}

}  // namespace nembra::platform::test_support

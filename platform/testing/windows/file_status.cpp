/*
 * Fails for any path without looking at it, so a caller has to take the unsupported error as an
 * answer.
 */
#include "platform/testing/file_status.hpp"

#include "platform/testing/unsupported.hpp"

namespace nembra::platform::test_support {

std::expected<FileStatus, IoError> file_status(const std::filesystem::path&) {
    return std::unexpected(unsupported("Windows files have no numeric owner, group or mode"));
}

}  // namespace nembra::platform::test_support

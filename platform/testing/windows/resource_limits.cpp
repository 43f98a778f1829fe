#include "platform/testing/resource_limits.hpp"

#include "platform/testing/unsupported.hpp"

namespace nembra::platform::test_support {

std::expected<void, IoError> limit_file_size(std::optional<std::uint64_t> bytes) {
    if (!bytes) return {};
    return std::unexpected(unsupported("Windows has no limit on the size of the files a process writes"));
}

std::expected<FileSizeLimit, IoError> FileSizeLimit::lower_to(std::uint64_t) {
    return std::unexpected(unsupported("Windows has no limit on the size of the files a process writes"));
}

void FileSizeLimit::restore() { active_ = false; }

// Windows writes no core file; a crash report is the error reporter's, off in a test run.
std::expected<void, IoError> disable_core_dumps() { return {}; }

}  // namespace nembra::platform::test_support

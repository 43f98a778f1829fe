/*
 * Sets both time stamps of a file through utimensat.
 */
#include "platform/testing/file_times.hpp"

#include <fcntl.h>
#include <sys/stat.h>

namespace nembra::platform::test_support {

std::expected<void, IoError> set_file_times(const std::filesystem::path& path, std::int64_t seconds) {
    // Access time comes first, then modification time; zero nanoseconds put both on a whole
    // second.
    const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) return std::unexpected(IoError::last());
    return {};
}

}  // namespace nembra::platform::test_support

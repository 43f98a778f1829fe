/*
 * Points descriptor 2 itself at a file, so output from C stdio, C++ streams and plain write calls
 * all lands there.
 */
#include "platform/testing/standard_streams.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace nembra::platform::test_support {

std::expected<void, IoError> redirect_standard_error(const std::filesystem::path& path) {
    const int err = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) return std::unexpected(IoError::last());
    return {};
}

}  // namespace nembra::platform::test_support

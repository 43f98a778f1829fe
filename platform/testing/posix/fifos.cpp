/*
 * Creates a FIFO with mkfifo, which fails when the path exists; the umask may narrow the mode.
 */
#include "platform/testing/fifos.hpp"

#include <sys/stat.h>

namespace nembra::platform::test_support {

std::expected<void, IoError> make_fifo(const std::filesystem::path& path) {
    if (::mkfifo(path.c_str(), 0600) != 0) return std::unexpected(IoError::last());
    return {};
}

}  // namespace nembra::platform::test_support

/*
 * Refuses to make a FIFO, whatever the path, with an Unsupported error that lets the test skip.
 */
#include "platform/testing/fifos.hpp"

#include "platform/testing/unsupported.hpp"

namespace nembra::platform::test_support {

std::expected<void, IoError> make_fifo(const std::filesystem::path&) {
    return std::unexpected(unsupported("Windows has no FIFOs in the file system"));
}

}  // namespace nembra::platform::test_support

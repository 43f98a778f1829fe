#pragma once
// A named pipe (FIFO) in the file system, the entry a reader must never wait on.

#include <expected>
#include <filesystem>

#include "platform/src/io_error.hpp"

namespace nembra::platform::test_support {

// A new FIFO at `path`, mode 0600. Unsupported on Windows, whose named pipes live outside the
// file system.
std::expected<void, IoError> make_fifo(const std::filesystem::path& path);

}  // namespace nembra::platform::test_support

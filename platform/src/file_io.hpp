#pragma once
// Whole-file reads and writes through an open descriptor, retrying short transfers and EINTR.

#include <expected>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/src/io_error.hpp"

namespace nembra::platform {

std::expected<void, IoError> seek_to_start(int fd);
// Everything from the current offset to the end of the file.
std::expected<std::string, IoError> read_to_end(int fd);
// All of `bytes` at the current offset; a failure after a partial write reports the error.
std::expected<void, IoError> write_all(int fd, std::string_view bytes);
// Cuts or extends the file to exactly `length` bytes.
std::expected<void, IoError> set_length(int fd, std::uint64_t length);

}  // namespace nembra::platform

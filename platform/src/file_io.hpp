#pragma once
// Whole-file reads and writes through an open descriptor, retrying short transfers and EINTR.

#include <expected>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

std::expected<void, IoError> seek_to_start(NativeHandle fd);
std::expected<void, IoError> seek_to(NativeHandle fd, std::uint64_t offset);
// One read of at most `size` bytes at the current offset, retried on EINTR; 0 at end of file.
std::expected<std::size_t, IoError> read_into(NativeHandle fd, char* buffer, std::size_t size);
// Everything from the current offset to the end of the file.
std::expected<std::string, IoError> read_to_end(NativeHandle fd);
// The same, handed to `sink` block by block (64 KiB at most) instead of being gathered, so that a
// large file can be hashed or built into another form without a whole copy; the total length.
std::expected<std::uint64_t, IoError> read_blocks_to_end(NativeHandle fd, const std::function<void(std::string_view)>& sink);
// All of `bytes` at the current offset; a failure after a partial write reports the error.
std::expected<void, IoError> write_all(NativeHandle fd, std::string_view bytes);
// Cuts or extends the file to exactly `length` bytes.
std::expected<void, IoError> set_length(NativeHandle fd, std::uint64_t length);

}  // namespace nembra::platform

#pragma once
// What both systems' small_files.cpp share beyond the public interface.

#include <cstddef>
#include <expected>
#include <string>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

// Reads `fd` until end of file or `max_bytes`; with `whole`, more than `max_bytes` is FileTooLarge.
std::expected<std::string, IoError> read_bounded(NativeHandle fd, std::size_t max_bytes, bool whole);

}  // namespace nembra::platform

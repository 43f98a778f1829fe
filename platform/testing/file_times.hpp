#pragma once
// Setting a file's time stamps, so that a change made right after shows even where the file
// system's clock is coarse.

#include <cstdint>
#include <expected>
#include <filesystem>

#include "platform/src/io_error.hpp"

namespace nembra::platform::test_support {

// Access and modification time both `seconds` after the epoch (links followed).
std::expected<void, IoError> set_file_times(const std::filesystem::path& path, std::int64_t seconds);

}  // namespace nembra::platform::test_support

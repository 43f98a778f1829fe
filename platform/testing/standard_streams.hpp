#pragma once
// Sending this process's standard error to a file, to read what a crashing child said.

#include <expected>
#include <filesystem>

#include "platform/src/io_error.hpp"

namespace nembra::platform::test_support {

// Standard error from now on goes to `path`, created or emptied, mode 0600.
std::expected<void, IoError> redirect_standard_error(const std::filesystem::path& path);

}  // namespace nembra::platform::test_support

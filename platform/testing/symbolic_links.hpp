#pragma once
// Symbolic links made for a test, which not every system makes: where none can be made (Wine 8
// has no reparse points, and Windows makes them only in developer mode or for an
// administrator), the call fails with kind Unsupported and the test skips.

#include <expected>
#include <filesystem>

#include "platform/src/io_error.hpp"

namespace nembra::platform::test_support {

// A symbolic link at `link` to `target` (which need not exist); `directory` marks a link to a
// directory, which Windows tells apart.
std::expected<void, IoError> make_symbolic_link(const std::filesystem::path& target, const std::filesystem::path& link,
                                                bool directory = false);

// Whether `make_symbolic_link` works here (tried once, in the temporary folder): for a test whose
// links are made where it cannot skip, in a helper or a callback.
std::expected<void, IoError> symbolic_links_available();

}  // namespace nembra::platform::test_support

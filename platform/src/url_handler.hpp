#pragma once
// The desktop's handler for web addresses. Windows: the shell's handler for the scheme. Linux:
// `xdg-open`, run from an argument vector (never a shell) with no input or output of ours; the
// page's program outlives the opener, which is reaped on a thread of its own, so the caller
// never waits for it.

#include <expected>
#include <string_view>

#include "platform/src/io_error.hpp"

namespace nembra::platform {

// Succeeds once the opener has started; fails when it is not installed or could not start.
std::expected<void, IoError> open_url_in_browser(std::string_view url);

}  // namespace nembra::platform

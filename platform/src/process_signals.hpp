#pragma once
// Process-wide signal dispositions set once at start-up.

namespace nembra::platform {

// A write to a closed pipe or socket then fails with EPIPE instead of killing the process.
void ignore_sigpipe() noexcept;

}  // namespace nembra::platform

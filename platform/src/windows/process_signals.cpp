#include "platform/src/process_signals.hpp"

namespace nembra::platform {

// Windows has no SIGPIPE: a write to a closed pipe fails with ERROR_NO_DATA (or
// ERROR_BROKEN_PIPE) and the process goes on.
void ignore_sigpipe() noexcept {}

}  // namespace nembra::platform

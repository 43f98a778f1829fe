#include "platform/src/pipe_signal.hpp"

namespace nembra::platform {

// A write to a pipe without a reader fails with ERROR_NO_DATA; no signal is raised.
void block_pipe_signal_on_this_thread() noexcept {}

}  // namespace nembra::platform

#pragma once
// What the shared run_helper.cpp asks of each system's run_helper.cpp.

#include <functional>

namespace nembra::platform {

// Runs `body` with a write to a pipe whose reader is gone failing (a broken pipe) rather than
// raising a signal on this thread; afterwards the thread's signals are as they were, and such a
// signal raised meanwhile is dropped. Windows raises none.
void while_pipe_signal_held(const std::function<void()>& body);

}  // namespace nembra::platform

#pragma once
// A write to a pipe whose reader is gone must fail, not end the process.

namespace nembra::platform {

// Keeps the signal a write to a closed pipe raises away from the calling thread, so that the
// write fails (BrokenPipe) instead, whatever the process-wide disposition is. A signal left
// pending goes with the thread. Nothing to do where no such signal exists (Windows: the write
// fails by itself).
void block_pipe_signal_on_this_thread() noexcept;

}  // namespace nembra::platform

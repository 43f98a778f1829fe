/*
 * Blocks SIGPIPE on the calling thread, so its writes to a closed pipe fail with EPIPE instead.
 */
#include "platform/src/pipe_signal.hpp"

#include <pthread.h>
#include <signal.h>

namespace nembra::platform {

void block_pipe_signal_on_this_thread() noexcept {
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
}

}  // namespace nembra::platform

/*
 * Ignores SIGPIPE for the whole process, so writes to closed pipes fail with EPIPE.
 */
#include "platform/src/process_signals.hpp"

#include <csignal>

namespace nembra::platform {

void ignore_sigpipe() noexcept {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace nembra::platform

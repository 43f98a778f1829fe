#include "platform/testing/stand_in_programs.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace nembra::platform::test_support {

// POSIX streams have no text mode.
void use_binary_standard_streams() {}

// A copy of this process, which needs no program to start.
std::expected<long, IoError> start_sleeping_process() {
    const pid_t pid = ::fork();
    if (pid < 0) return std::unexpected(IoError::last());
    if (pid != 0) return pid;
    ::setpgid(0, 0);
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) ::dup2(null, fd);
    for (;;) ::pause();
}

void sleep_if_started_to(int, char**) {}

}  // namespace nembra::platform::test_support

/*
 * Makes a pipe, read end first, whose ends both close on exec, so a program started later inherits
 * neither.
 */
#include "platform/testing/pipes.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace nembra::platform::test_support {

std::expected<Pipe, IoError> make_pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::unexpected(IoError::last());
    return Pipe{UniqueHandle(fds[0]), UniqueHandle(fds[1])};
}

}  // namespace nembra::platform::test_support

/*
 * Makes an anonymous pipe and hands both ends to owning handles. With no security attributes
 * given, neither end is inherited by child processes.
 */
#include "platform/testing/pipes.hpp"

#include <windows.h>

#include <cstdint>

#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform::test_support {

std::expected<Pipe, IoError> make_pipe() {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (!CreatePipe(&read, &write, nullptr, 0)) return std::unexpected(last_windows_error());
    return Pipe{UniqueHandle(reinterpret_cast<std::intptr_t>(read)), UniqueHandle(reinterpret_cast<std::intptr_t>(write))};
}

}  // namespace nembra::platform::test_support

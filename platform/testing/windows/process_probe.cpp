/*
 * Tells whether a process runs by asking for its exit code; process groups have no counterpart
 * here, so those queries come back empty.
 */
#include "platform/testing/process_probe.hpp"

#include <windows.h>

namespace nembra::platform::test_support {

bool process_running(long pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) return false;
    DWORD code = 0;
    // An ended process can still be opened while others hold handles to it, so opening it proves
    // nothing.
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

std::optional<long> process_group_of(long) { return std::nullopt; }

std::vector<long> running_group_members(long) { return {}; }

}  // namespace nembra::platform::test_support

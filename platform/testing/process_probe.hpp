#pragma once
// What tests see of other processes: whether one still runs, and which of a process group do.
// A killed orphan stays a zombie until init gets round to reaping it, which can take a second
// or more, so a zombie counts as ended.

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace nembra::platform::test_support {

bool process_running(long pid);

// The process group of `pid`; none when it has gone (nor ever on Windows, which has no such groups).
std::optional<long> process_group_of(long pid);

// The processes of group `group` that still run (none on Windows, which has no such groups).
std::vector<long> running_group_members(long group);

// Whether `pid` has ended (or become a zombie) within five seconds.
inline bool ends_soon(long pid) {
    for (int i = 0; i < 500; ++i) {
        if (!process_running(pid)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Whether every process of the group has ended within five seconds.
inline bool group_ends_soon(long group) {
    for (int i = 0; i < 500; ++i) {
        if (running_group_members(group).empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace nembra::platform::test_support

#pragma once
// What tests see of other processes through /proc. A killed orphan stays a zombie until init
// gets round to reaping it, which can take a second or more, so a zombie counts as ended.

#include <sys/types.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace nembra::platform::test {

// The state letter and process group of `pid`, read from /proc; false when it has gone.
inline bool read_process_stat(pid_t pid, char& state, pid_t& group) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');  // the command name may hold spaces and parentheses
    if (close == std::string::npos || close + 2 >= text.size()) return false;
    state = text[close + 2];
    size_t pos = close + 4;
    pos = text.find(' ', pos) + 1;  // skip the parent
    std::from_chars(text.data() + pos, text.data() + text.size(), group);
    return true;
}

inline bool process_running(pid_t pid) {
    char state = 0;
    pid_t group = 0;
    return read_process_stat(pid, state, group) && state != 'Z' && state != 'X';
}

// Whether `pid` has ended (or become a zombie) within five seconds.
inline bool ends_soon(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
        if (!process_running(pid)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The processes of group `group` that still run.
inline std::vector<pid_t> running_group_members(pid_t group) {
    std::vector<pid_t> members;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        pid_t pid = 0;
        std::string name = entry.path().filename().string();
        if (std::from_chars(name.data(), name.data() + name.size(), pid).ec != std::errc()) continue;
        char state = 0;
        pid_t member_group = 0;
        if (read_process_stat(pid, state, member_group) && member_group == group && state != 'Z' &&
            state != 'X') {
            members.push_back(pid);
        }
    }
    return members;
}

}  // namespace nembra::platform::test

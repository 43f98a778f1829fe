/*
 * Answers questions about other processes from the text of /proc/<pid>/stat. The three public
 * functions share one parser and differ in what they keep: the group alone, which a zombie still
 * has, or only processes whose state is neither Z nor X. Each answer is a snapshot that may be
 * stale by the time the caller acts on it.
 */
#include "platform/testing/process_probe.hpp"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace nembra::platform::test_support {
namespace {

// The state letter and process group of `pid`, read from /proc; false when it has gone.
bool read_process_stat(long pid, char& state, long& group) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');  // the command name may hold spaces and parentheses
    if (close == std::string::npos || close + 2 >= text.size()) return false;
    state = text[close + 2];
    // In "42 (sh) S 7 40" the last parenthesis is at 6, so the state is at 8 and the parent starts
    // at 10; the space after it is at 11, which puts the group at 12.
    size_t pos = close + 4;
    pos = text.find(' ', pos) + 1;  // skip the parent
    std::from_chars(text.data() + pos, text.data() + text.size(), group);
    return true;
}

}  // namespace

std::optional<long> process_group_of(long pid) {
    char state = 0;
    long group = 0;
    if (!read_process_stat(pid, state, group)) return std::nullopt;
    return group;
}

bool process_running(long pid) {
    char state = 0;
    long group = 0;
    return read_process_stat(pid, state, group) && state != 'Z' && state != 'X';
}

std::vector<long> running_group_members(long group) {
    std::vector<long> members;
    std::error_code ec;
    // With ec, a /proc that cannot be opened gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        long pid = 0;
        std::string name = entry.path().filename().string();
        // Names that do not start with a number, such as "self", are not processes.
        if (std::from_chars(name.data(), name.data() + name.size(), pid).ec != std::errc()) continue;
        char state = 0;
        long member_group = 0;
        if (read_process_stat(pid, state, member_group) && member_group == group && state != 'Z' && state != 'X')
            members.push_back(pid);
    }
    return members;
}

}  // namespace nembra::platform::test_support

#pragma once
// The machine's running processes as a debugger's attach list needs them: identifier, name,
// executable path and arguments, read from /proc. Nothing else about a process is read, and a
// field that cannot be read (another user's process, one that just ended) is left empty.

#include <cstdint>
#include <string>
#include <vector>

namespace nembra::platform {

struct ProcessRecord {
    std::uint32_t pid = 0;
    std::string name;             // the kernel's short name (comm)
    std::string executable_path;  // empty when unreadable
    std::vector<std::string> arguments;
};

// Every process readable at the moment of the walk, in /proc's order.
std::vector<ProcessRecord> read_process_table();

// SIGKILL to the process group of `pid` (a debuggee a debugger launched), or to `pid` alone
// when that group is the editor's own. Nothing when the process is gone.
void kill_process_group_of(std::int64_t pid);

}  // namespace nembra::platform

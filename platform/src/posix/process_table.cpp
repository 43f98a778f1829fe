/*
 * Lists running processes from /proc and kills a process together with its group. Each numeric
 * entry is opened as a directory, and its name, executable and arguments are read relative to that
 * descriptor. Processes can end at any point, so a field that cannot be read stays empty and the
 * record is kept.
 */
#include "platform/src/process_table.hpp"

#include <cerrno>
#include <charconv>
#include <climits>
#include <dirent.h>
#include <csignal>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

#include "platform/src/handle.hpp"

namespace nembra::platform {
namespace {

// Far beyond any argument list the attach list shows (it keeps 4096 bytes).
constexpr std::size_t kMaxProcFileBytes = 1 << 20;

// Reads until end of file, since files in /proc report no useful size; failure to open gives an
// empty string.
std::string read_proc_file(int dir_fd, const char* name) {
    UniqueHandle fd(::openat(dir_fd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    std::string out;
    if (!fd) return out;
    char buffer[4096];
    while (out.size() < kMaxProcFileBytes) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

std::vector<std::string> split_arguments(std::string_view cmdline) {
    std::vector<std::string> out;
    while (!cmdline.empty()) {
        const std::size_t end = cmdline.find('\0');
        // Empty arguments are kept: "a\0\0b\0" gives "a", "" and "b".
        out.emplace_back(cmdline.substr(0, end));
        if (end == std::string_view::npos) break;
        cmdline.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace

std::vector<ProcessRecord> read_process_table() {
    std::vector<ProcessRecord> table;
    DIR* proc = ::opendir("/proc");
    if (!proc) return table;
    while (const dirent* entry = ::readdir(proc)) {
        const std::string_view name = entry->d_name;
        std::uint32_t pid = 0;
        const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
        // Only names that are digits throughout are processes; "self" or "meminfo" is skipped.
        if (ec != std::errc{} || end != name.data() + name.size()) continue;
        // Holding the directory open ties all the reads to one process, even if its id is reused
        // meanwhile.
        UniqueHandle dir(::openat(::dirfd(proc), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
        if (!dir) continue;  // it ended meanwhile
        ProcessRecord record;
        record.pid = pid;
        record.name = read_proc_file(dir.get(), "comm");
        if (!record.name.empty() && record.name.back() == '\n') record.name.pop_back();
        char target[PATH_MAX];
        const ssize_t n = ::readlinkat(dir.get(), "exe", target, sizeof target);
        // readlinkat adds no terminating NUL, so the length must come from n.
        if (n > 0) record.executable_path.assign(target, static_cast<std::size_t>(n));
        record.arguments = split_arguments(read_proc_file(dir.get(), "cmdline"));
        table.push_back(std::move(record));
    }
    ::closedir(proc);
    return table;
}

void kill_process_group_of(std::int64_t pid) {
    // Leaves out init, this process and ids too large for pid_t; zero and negative ids would
    // address groups.
    if (pid <= 1 || pid > INT_MAX || pid == ::getpid()) return;
    const pid_t group = ::getpgid(static_cast<pid_t>(pid));
    if (group < 0) return;
    // A negative id signals a whole group. If the target shares our own group, only the process
    // itself is killed, or we would die too.
    if (group > 1 && group != ::getpgrp()) ::kill(-group, SIGKILL);
    else ::kill(static_cast<pid_t>(pid), SIGKILL);
}

}  // namespace nembra::platform

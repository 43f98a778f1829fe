#include "platform/src/run_helper.hpp"
#include "platform/src/run_helper_shared.hpp"

#include "platform/src/path_query.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fmt/format.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

extern char** environ;

namespace nembra::platform {

namespace {

using Clock = std::chrono::steady_clock;


struct Pipe {
    UniqueHandle read;
    UniqueHandle write;
};

// A descriptor below 3 would be overwritten when the child sets up its standard ones.
bool move_above_stdio(UniqueHandle& fd) {
    if (fd.get() > 2) return true;
    int moved = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 3);
    if (moved < 0) return false;
    fd.reset(moved);
    return true;
}

std::expected<Pipe, IoError> make_pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::unexpected(IoError::last());
    Pipe pipe{UniqueHandle(fds[0]), UniqueHandle(fds[1])};
    if (!move_above_stdio(pipe.read) || !move_above_stdio(pipe.write)) {
        return std::unexpected(IoError::last());
    }
    return pipe;
}

void set_nonblocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// A pollable handle on the child's exit; invalid when the kernel has none.
UniqueHandle open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return UniqueHandle(static_cast<int>(fd));
    }
#endif
    (void)pid;
    return UniqueHandle();
}

int decode_status(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 255;
}

int reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 255;
    }
    return decode_status(status);
}

// What the child tells us over its report pipe before it runs the program.
enum ReportTag : char { kReady = 'R', kContainFailed = 'C', kExecFailed = 'E' };
struct ChildReport {
    char tag = 0;
    int error = 0;
    pid_t pid = 0;  // the program's, with kReady
};

// A command to a keeper: signal the program's group. SIGKILL also ends the keeper, which first
// kills and reaps the whole tree.
struct KeeperCommand {
    char tag = 'S';
    unsigned char signal = 0;
};

// Everything the child needs, prepared before fork: after it, the child may only make system
// calls (the other threads' locks are copied in whatever state they were).
struct ChildPlan {
    const char* program = nullptr;
    char** argv = nullptr;
    char** envp = nullptr;
    const char* working_directory = nullptr;
    int stdio[3] = {-1, -1, -1};  // -1: /dev/null
    int start = -1;
    int report = -1;
    int keeper = -1;  // the keeper's end of its command socket; -1: no keeper
    pid_t parent = -1;
    int open_max = 1024;  // where close_range is missing
};

void send_report(int fd, char tag, int error) {
    ChildReport report{tag, error, ::getpid()};
    while (::write(fd, &report, sizeof report) < 0 && errno == EINTR) {
    }
}

[[noreturn]] void child_fails(const ChildPlan& plan, char tag) {
    send_report(plan.report, tag, errno);
    ::_exit(127);
}

[[noreturn]] void run_child(const ChildPlan& plan) noexcept {
    // Signals stay blocked (the parent blocked them around fork) until the program runs, so no
    // handler of the editor's ever runs in here.
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction action{};
        action.sa_handler = SIG_DFL;
        ::sigaction(sig, &action, nullptr);  // fails harmlessly for SIGKILL, SIGSTOP
    }
    if (::setsid() < 0) child_fails(plan, kContainFailed);
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) child_fails(plan, kContainFailed);
    // The owner may have gone before the death signal was armed.
    if (::getppid() != plan.parent) ::_exit(127);
    for (int target = 0; target < 3; ++target) {
        int source = plan.stdio[target];
        if (source < 0) {
            source = ::open("/dev/null", target == 0 ? O_RDONLY : O_WRONLY);
            if (source < 0) child_fails(plan, kContainFailed);
        }
        if (::dup2(source, target) < 0) child_fails(plan, kContainFailed);
    }
    // Nothing but the three standard descriptors reaches the program.
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) != 0)
#endif
    {
        for (int fd = 3; fd < plan.open_max; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    send_report(plan.report, kReady, 0);

    char go = 0;
    ssize_t n;
    while ((n = ::read(plan.start, &go, 1)) < 0 && errno == EINTR) {
    }
    if (n != 1) ::_exit(127);  // the owner let go of us without starting us
    if (plan.working_directory != nullptr && ::chdir(plan.working_directory) != 0) {
        child_fails(plan, kExecFailed);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(plan.program, plan.argv, plan.envp);
    child_fails(plan, kExecFailed);
}

void sleep_briefly() {
    const timespec pause{0, 1'000'000};
    ::nanosleep(&pause, nullptr);
}

// Appends the decimal digits of `n` to `out` (nothing here may allocate).
char* put_decimal(char* out, long n) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0) *out++ = digits[--count];
    return out;
}

// The parent of `pid` from /proc/<pid>/stat; -1 when it cannot be read.
pid_t parent_of(const char* pid_text) {
    char path[64] = "/proc/";
    char* end = path + 6;
    while (*pid_text != '\0' && end < path + 48) *end++ = *pid_text++;
    const char tail[] = "/stat";
    for (char c : tail) *end++ = c;
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[512];
    ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return -1;
    text[n] = '\0';
    // The name may hold spaces and parentheses: the fields go on after the last ')'.
    char* close = nullptr;
    for (char* c = text; *c != '\0'; ++c)
        if (*c == ')') close = c;
    if (close == nullptr || close[1] == '\0' || close[2] == '\0' || close[3] == '\0') return -1;
    long parent = 0;
    for (char* c = close + 4; *c >= '0' && *c <= '9'; ++c) parent = parent * 10 + (*c - '0');
    return static_cast<pid_t>(parent);
}

// The keeper's children, at most `capacity`, from /proc; -1 when /proc cannot tell.
int list_own_children(pid_t self, pid_t* out, int capacity) {
    char path[64] = "/proc/self/task/";
    char* end = put_decimal(path + 16, self);
    const char tail[] = "/children";
    for (char c : tail) *end++ = c;
    int count = 0;
    if (int fd = ::open(path, O_RDONLY | O_CLOEXEC); fd >= 0) {
        char text[4096];
        long value = -1;
        ssize_t n;
        while ((n = ::read(fd, text, sizeof text)) > 0) {
            for (ssize_t i = 0; i < n; ++i) {
                if (text[i] >= '0' && text[i] <= '9') {
                    value = (value < 0 ? 0 : value * 10) + (text[i] - '0');
                } else if (value >= 0) {
                    if (count < capacity) out[count++] = static_cast<pid_t>(value);
                    value = -1;
                }
            }
        }
        if (value >= 0 && count < capacity) out[count++] = static_cast<pid_t>(value);
        ::close(fd);
        return count;
    }
    // Without the children list: every process whose parent is us.
    int dir = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return -1;
    alignas(8) char entries[8192];
    long n;
    while ((n = ::syscall(SYS_getdents64, dir, entries, sizeof entries)) > 0) {
        for (long offset = 0; offset < n;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(entries + offset);
            offset += entry->d_reclen;
            const char* name = entry->d_name;
            if (name[0] < '1' || name[0] > '9') continue;
            if (parent_of(name) != self || count >= capacity) continue;
            long pid = 0;
            for (const char* c = name; *c >= '0' && *c <= '9'; ++c) pid = pid * 10 + (*c - '0');
            out[count++] = static_cast<pid_t>(pid);
        }
    }
    ::close(dir);
    return count;
}

// Kills the program's group and every process of its tree, which as orphans become ours, and
// reaps them all; then leaves with the program's status as ours.
[[noreturn]] void keeper_finishes(pid_t program) {
    ::kill(-program, SIGKILL);  // the program is not reaped yet, so its group id is its own
    const pid_t self = ::getpid();
    int code = -1;
    for (;;) {
        pid_t children[512];
        const int listed = list_own_children(self, children, 512);
        for (int i = 0; i < listed; ++i) {
            ::kill(children[i], SIGKILL);
            // A child that made a group of its own is its leader; only its own tree is in it.
            ::kill(-children[i], SIGKILL);
        }
        bool reaped = false;
        int status = 0;
        pid_t done;
        while ((done = ::waitpid(-1, &status, WNOHANG)) > 0) {
            reaped = true;
            if (done == program) code = decode_status(status);
        }
        if (done < 0 && errno == ECHILD) break;
        if (listed < 0 && code >= 0) break;  // /proc tells nothing more: what is left goes to init
        if (!reaped) sleep_briefly();
    }
    ::_exit(code < 0 ? 255 : code);
}

// The keeper: a child subreaper between the editor and the program. It inherits every orphan
// of the program's tree, so a descendant that left the group (setsid) is still found, killed
// and reaped when the program ends, when the owner asks, drops its socket, or its thread ends.
[[noreturn]] void run_keeper(const ChildPlan& plan) noexcept {
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction action{};
        action.sa_handler = SIG_DFL;
        ::sigaction(sig, &action, nullptr);
    }
    // Every signal stays blocked in here; the owner's end is read from a signalfd.
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    const int signals = ::signalfd(-1, &term, SFD_CLOEXEC);
    if (signals < 0) child_fails(plan, kContainFailed);
    if (::setsid() < 0) child_fails(plan, kContainFailed);
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) child_fails(plan, kContainFailed);
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0) child_fails(plan, kContainFailed);
    if (::getppid() != plan.parent) ::_exit(127);

    ChildPlan program_plan = plan;
    program_plan.parent = ::getpid();
    program_plan.keeper = -1;
    const pid_t program = ::fork();
    if (program < 0) child_fails(plan, kContainFailed);
    if (program == 0) {
        ::close(signals);
        ::close(plan.keeper);
        run_child(program_plan);
    }

    // Only the command socket and the signalfd stay: any other descriptor (the program's pipes,
    // the editor's own) would be held open by us for as long as we live.
    const int commands = ::fcntl(plan.keeper, F_DUPFD, 100);
    const int death = ::fcntl(signals, F_DUPFD, 100);
    if (commands < 0 || death < 0) keeper_finishes(program);
    ::dup2(commands, 3);
    ::dup2(death, 4);
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, 5U, ~0U, 0U) != 0)
#endif
    {
        for (int fd = 5; fd < plan.open_max; ++fd) ::close(fd);
    }
    if (int null = ::open("/dev/null", O_RDWR); null >= 0) {
        for (int target = 0; target < 3; ++target) ::dup2(null, target);
        if (null > 4) ::close(null);
    }
    long exit_handle = -1;
#ifdef SYS_pidfd_open
    exit_handle = ::syscall(SYS_pidfd_open, program, 0);
#endif
    for (;;) {
        pollfd fds[3] = {{3, POLLIN, 0}, {4, POLLIN, 0}, {static_cast<int>(exit_handle), POLLIN, 0}};
        const int ready = ::poll(fds, exit_handle >= 0 ? 3 : 2, exit_handle >= 0 ? -1 : 10);
        if (ready < 0 && errno != EINTR) break;
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(program), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == program)
            break;
        if (fds[1].revents != 0) break;  // the owner's thread ended
        if (fds[0].revents != 0) {
            KeeperCommand command;
            const ssize_t n = ::recv(3, &command, sizeof command, 0);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n != sizeof command || command.signal == SIGKILL) break;  // also the owner gone
            ::kill(-program, command.signal);
        }
    }
    keeper_finishes(program);
}

// Reads one report; nullopt at end of file (or when the pipe failed).
std::optional<ChildReport> read_report(int fd) {
    ChildReport report;
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&report);
    while (got < sizeof report) {
        ssize_t n = ::read(fd, bytes + got, sizeof report - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    return report;
}

std::vector<std::string> changed_environment(const EnvironmentChanges& changes) {
    std::vector<std::string> out;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view text(*entry);
        std::string_view name = text.substr(0, text.find('='));
        bool changed = false;
        for (const auto& change : changes) changed = changed || change.first == name;
        if (!changed) out.emplace_back(text);
    }
    for (const auto& [name, value] : changes) {
        if (value) out.push_back(name + "=" + *value);
    }
    return out;
}

// Writing to a child that has already exited must fail with EPIPE, not kill the editor.
// SIGPIPE is blocked on this thread meanwhile and a pending one is discarded afterwards.
class SigpipeBlock {
public:
    SigpipeBlock() {
        sigemptyset(&pipe_set_);
        sigaddset(&pipe_set_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        was_pending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_set_, &old_);
    }
    ~SigpipeBlock() {
        if (!was_pending_) {
            const timespec zero{};
            while (sigtimedwait(&pipe_set_, nullptr, &zero) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    SigpipeBlock(const SigpipeBlock&) = delete;
    SigpipeBlock& operator=(const SigpipeBlock&) = delete;

private:
    sigset_t pipe_set_{};
    sigset_t old_{};
    bool was_pending_ = false;
};

SpawnError spawn_error(SpawnStage stage, IoError error) { return SpawnError{stage, std::move(error)}; }

// Cgroups: every held child gets a directory of its own below this process's cgroup, so its
// whole tree, whatever sessions it makes, is killed with one write.
std::atomic<bool> cgroups_failed{false};

std::optional<std::string> own_cgroup_directory() {
    std::ifstream groups("/proc/self/cgroup");
    std::string line, relative;
    bool found = false;
    while (std::getline(groups, line)) {
        if (line.starts_with("0::")) {
            relative = line.substr(3);
            found = true;
        }
    }
    if (!found) return std::nullopt;
    std::ifstream mounts("/proc/self/mountinfo");
    while (std::getline(mounts, line)) {
        const size_t dash = line.find(" - ");
        if (dash == std::string::npos || line.compare(dash + 3, 8, "cgroup2 ") != 0) continue;
        std::istringstream fields(line.substr(0, dash));
        std::string id, parent, device, root, mount_point;
        fields >> id >> parent >> device >> root >> mount_point;
        if (root != "/" && !relative.starts_with(root)) continue;
        std::string below = root == "/" ? relative : relative.substr(root.size());
        if (!below.empty() && below.back() == '/') below.pop_back();
        return mount_point + below;
    }
    return std::nullopt;
}

bool write_text(const std::string& path, std::string_view text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Directories that editors which died before removing them left behind, empty by now.
void remove_leftover_cgroups(const std::string& base) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("nembra-")) continue;
        const long owner = std::strtol(name.c_str() + 7, nullptr, 10);
        if (owner > 0 && ::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH)
            ::rmdir(entry.path().c_str());
    }
}

const std::optional<std::string>& cgroup_base() {
    static const std::optional<std::string> base = []() -> std::optional<std::string> {
        auto dir = own_cgroup_directory();
        if (!dir) return std::nullopt;
        remove_leftover_cgroups(*dir);
        const std::string probe = fmt::format("{}/nembra-{}-probe", *dir, ::getpid());
        if (::mkdir(probe.c_str(), 0755) != 0 && errno != EEXIST) return std::nullopt;
        const bool killable = ::access((probe + "/cgroup.kill").c_str(), W_OK) == 0;
        ::rmdir(probe.c_str());
        if (!killable) return std::nullopt;
        return dir;
    }();
    return base;
}

// Until the cgroup holds no process (a killed one may take a moment to go), within a bound.
void wait_cgroup_empty(const std::string& dir) {
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    const std::string events = dir + "/cgroup.events";
    while (Clock::now() < deadline) {
        std::ifstream in(events);
        std::string key, value;
        bool populated = false;
        while (in >> key >> value) {
            if (key == "populated") populated = value != "0";
        }
        if (!populated) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::atomic<unsigned long> cgroup_counter{0};

}  // namespace

bool child_cgroups_available() { return cgroup_base().has_value() && !cgroups_failed.load(); }

std::expected<ChildProcess, SpawnError> ChildProcess::spawn_held(const ChildSpec& spec) {
    if (spec.descendants_outlive_exit) return spawn_held_as(spec, std::nullopt);
    const bool cgroups = spec.containment != ChildContainment::Subreaper && child_cgroups_available();
    if (spec.containment == ChildContainment::Cgroup && !cgroups) {
        return std::unexpected(spawn_error(
            SpawnStage::Contain, IoError::custom(IoErrorKind::Unsupported, "cgroups cannot be made here")));
    }
    if (cgroups) {
        auto child = spawn_held_as(spec, ChildContainment::Cgroup);
        if (!child || spec.containment == ChildContainment::Cgroup) return child;
        if (!child->cgroup_.empty()) return child;
        // That cgroup could not be made after all: the held child, which has run nothing, is
        // killed with the failed attempt, and this and later children get keepers.
        cgroups_failed.store(true);
    }
    return spawn_held_as(spec, ChildContainment::Subreaper);
}

std::expected<ChildProcess, SpawnError> ChildProcess::spawn_held_as(const ChildSpec& spec,
                                                                    std::optional<ChildContainment> how) {
    if (!spec.program.is_absolute()) {
        return std::unexpected(spawn_error(
            SpawnStage::Create,
            IoError::custom(IoErrorKind::InvalidInput,
                            fmt::format("program {} is not an absolute path", spec.program.string()))));
    }
    std::optional<Pipe> stdio[3];
    const ChildStdio modes[3] = {spec.stdin_mode, spec.stdout_mode, spec.stderr_mode};
    for (int i = 0; i < 3; ++i) {
        if (modes[i] != ChildStdio::Pipe) continue;
        auto made = make_pipe();
        if (!made) return std::unexpected(spawn_error(SpawnStage::Create, made.error()));
        stdio[i] = std::move(*made);
    }
    auto start = make_pipe();
    if (!start) return std::unexpected(spawn_error(SpawnStage::Create, start.error()));
    auto report = make_pipe();
    if (!report) return std::unexpected(spawn_error(SpawnStage::Create, report.error()));
    UniqueHandle keeper_end, owner_end;
    if (how == ChildContainment::Subreaper) {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
            return std::unexpected(spawn_error(SpawnStage::Create, IoError::last()));
        keeper_end.reset(ends[0]);
        owner_end.reset(ends[1]);
        if (!move_above_stdio(keeper_end) || !move_above_stdio(owner_end))
            return std::unexpected(spawn_error(SpawnStage::Create, IoError::last()));
        set_nonblocking(owner_end.get());
    }

    std::vector<std::string> storage;
    storage.reserve(spec.args.size() + 1);
    storage.push_back(spec.program.string());
    for (const auto& a : spec.args) storage.push_back(a);
    std::vector<char*> argv;
    for (auto& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_storage;
    std::vector<char*> envp;
    if (!spec.environment_changes.empty()) {
        env_storage = changed_environment(spec.environment_changes);
        for (auto& s : env_storage) envp.push_back(s.data());
        envp.push_back(nullptr);
    }
    const std::string program = spec.program.string();
    const std::string working_directory =
        spec.working_directory ? spec.working_directory->string() : std::string();

    ChildPlan plan;
    plan.program = program.c_str();
    plan.argv = argv.data();
    plan.envp = envp.empty() ? environ : envp.data();
    plan.working_directory = spec.working_directory ? working_directory.c_str() : nullptr;
    if (stdio[0]) plan.stdio[0] = stdio[0]->read.get();
    if (stdio[1]) plan.stdio[1] = stdio[1]->write.get();
    if (stdio[2]) plan.stdio[2] = stdio[2]->write.get();
    plan.start = start->read.get();
    plan.report = report->write.get();
    plan.keeper = keeper_end.get();
    plan.parent = ::getpid();
    if (long limit = ::sysconf(_SC_OPEN_MAX); limit > 0) plan.open_max = static_cast<int>(std::min(limit, 1L << 20));

    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (plan.keeper >= 0) run_keeper(plan);
        run_child(plan);
    }
    const int fork_error = errno;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (pid < 0) return std::unexpected(spawn_error(SpawnStage::Create, IoError::from_errno(fork_error)));

    ChildProcess child;
    child.pid_ = pid;
    child.waited_ = pid;
    child.keeper_ = std::move(owner_end);
    keeper_end.reset();
    child.descendants_outlive_exit_ = spec.descendants_outlive_exit;
    child.start_ = std::move(start->write);
    child.report_ = std::move(report->read);
    // Only our ends stay open here, so end of file on a pipe means every writer is gone.
    start->read.reset();
    report->write.reset();
    if (stdio[0]) child.stdin_ = std::move(stdio[0]->write);
    if (stdio[1]) child.stdout_ = std::move(stdio[1]->read);
    if (stdio[2]) child.stderr_ = std::move(stdio[2]->read);
    for (auto& pipe : stdio) pipe.reset();

    std::optional<ChildReport> ready = read_report(child.report_.get());
    if (!ready || ready->tag != kReady) {
        child.keeper_.reset();  // a keeper that is waiting kills what it holds and ends
        child.exit_code_ = reap(pid);
        IoError error = ready ? IoError::from_errno(ready->error)
                              : IoError::custom(IoErrorKind::Other,
                                                "the child process ended before it was under control");
        return std::unexpected(spawn_error(SpawnStage::Contain, std::move(error)));
    }
    child.pid_ = ready->pid;  // below a keeper, the program is the keeper's child
    child.pidfd_ = open_pidfd(pid);
    if (how == ChildContainment::Cgroup) {
        // Without its cgroup the child, which has run nothing, fails here only when a cgroup was
        // asked for; otherwise the caller gives it a keeper instead.
        auto joined = child.join_new_cgroup();
        if (!joined && spec.containment == ChildContainment::Cgroup)
            return std::unexpected(spawn_error(SpawnStage::Contain, std::move(joined.error())));
    }
    for (UniqueHandle* fd : {&child.stdin_, &child.stdout_, &child.stderr_}) {
        if (*fd) set_nonblocking(fd->get());
    }
    return child;
}

std::expected<void, IoError> ChildProcess::join_new_cgroup() {
    const auto& base = cgroup_base();
    if (!base) return std::unexpected(IoError::custom(IoErrorKind::Unsupported, "cgroups cannot be made here"));
    std::string dir = fmt::format("{}/nembra-{}-{}", *base, ::getpid(), cgroup_counter.fetch_add(1));
    if (::mkdir(dir.c_str(), 0755) != 0) return std::unexpected(IoError::last());
    if (!write_text(dir + "/cgroup.procs", std::to_string(pid_))) {
        IoError error = IoError::last();
        ::rmdir(dir.c_str());
        return std::unexpected(std::move(error));
    }
    cgroup_ = std::move(dir);
    return {};
}

void ChildProcess::release_cgroup() {
    if (cgroup_.empty()) return;
    write_text(cgroup_ + "/cgroup.kill", "1");
    wait_cgroup_empty(cgroup_);
    ::rmdir(cgroup_.c_str());
    cgroup_.clear();
}

int ChildProcess::reap_waited() {
    int code = reap(waited_);
    release_cgroup();
    keeper_.reset();
    return code;
}

std::expected<void, SpawnError> ChildProcess::start() {
    if (started_ || exit_code_) return {};
    const char go = 1;
    SigpipeBlock sigpipe_block;  // a held child that was killed meanwhile has closed its end
    ssize_t n;
    while ((n = ::write(start_.get(), &go, 1)) < 0 && errno == EINTR) {
    }
    start_.reset();
    // The report pipe is close-on-exec: end of file means the program is running.
    std::optional<ChildReport> report = read_report(report_.get());
    report_.reset();
    if (n != 1 || report) {
        kill_group();
        exit_code_ = reap_waited();
        IoError error = report ? IoError::from_errno(report->error)
                               : IoError::custom(IoErrorKind::Other, "the child process could not be started");
        return std::unexpected(spawn_error(SpawnStage::Execute, std::move(error)));
    }
    started_ = true;
    return {};
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      waited_(std::exchange(other.waited_, -1)),
      keeper_(std::move(other.keeper_)),
      cgroup_(std::exchange(other.cgroup_, {})),
      started_(other.started_),
      descendants_outlive_exit_(other.descendants_outlive_exit_),
      exit_code_(std::exchange(other.exit_code_, std::nullopt)),
      stdin_(std::move(other.stdin_)),
      stdout_(std::move(other.stdout_)),
      stderr_(std::move(other.stderr_)),
      pidfd_(std::move(other.pidfd_)),
      start_(std::move(other.start_)),
      report_(std::move(other.report_)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        finish();
        pid_ = std::exchange(other.pid_, -1);
        waited_ = std::exchange(other.waited_, -1);
        keeper_ = std::move(other.keeper_);
        cgroup_ = std::exchange(other.cgroup_, {});
        started_ = other.started_;
        descendants_outlive_exit_ = other.descendants_outlive_exit_;
        exit_code_ = std::exchange(other.exit_code_, std::nullopt);
        stdin_ = std::move(other.stdin_);
        stdout_ = std::move(other.stdout_);
        stderr_ = std::move(other.stderr_);
        pidfd_ = std::move(other.pidfd_);
        start_ = std::move(other.start_);
        report_ = std::move(other.report_);
    }
    return *this;
}

void ChildProcess::finish() {
    if (pid_ > 0 && !exit_code_) {
        kill_group();
        exit_code_ = reap_waited();
    }
    pid_ = -1;
}

int ChildProcess::reap_exited(bool kill_descendants) {
    // The exited child is still a zombie here, so its group id cannot have been reused. A keeper
    // has ended only after its whole tree had.
    if (kill_descendants && !keeper_) kill_group();
    exit_code_ = reap_waited();
    return *exit_code_;
}

std::optional<int> ChildProcess::try_wait() {
    if (exit_code_ || pid_ <= 0) return exit_code_;
    siginfo_t info{};
    // WNOWAIT: look without reaping, so that the group can still be killed safely.
    if (::waitid(P_PID, static_cast<id_t>(waited_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        if (errno == EINTR) return std::nullopt;
        exit_code_ = 255;  // not our child any more (reaped elsewhere)
        return exit_code_;
    }
    if (info.si_pid == 0) return std::nullopt;
    return reap_exited(!descendants_outlive_exit_);
}

std::optional<int> ChildProcess::wait_for(std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        if (auto code = try_wait()) return code;
        auto now = Clock::now();
        if (now >= deadline) return std::nullopt;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
        if (pidfd_) {
            pollfd fd{pidfd_.get(), POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(left));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left, 5)));
        }
    }
}

int ChildProcess::wait() {
    for (;;) {
        if (auto code = wait_for(std::chrono::hours(1))) return *code;
    }
}

void ChildProcess::kill_group() { signal_group(SIGKILL); }

bool ChildProcess::signal_group(int signal) {
    if (pid_ <= 0 || exit_code_) return false;
    if (keeper_) {
        // The keeper reaps the program, so only it can signal the group without a reused id.
        const KeeperCommand command{'S', static_cast<unsigned char>(signal)};
        return ::send(keeper_.get(), &command, sizeof command, MSG_NOSIGNAL | MSG_DONTWAIT) ==
               static_cast<ssize_t>(sizeof command);
    }
    const bool sent = ::kill(-pid_, signal) == 0;
    if (signal == SIGKILL && !cgroup_.empty()) write_text(cgroup_ + "/cgroup.kill", "1");
    return sent;
}

std::expected<ReadPass, IoError> read_available(int fd, std::string& into, size_t keep,
                                                size_t max_pass) {
    ReadPass pass;
    char chunk[8192];
    while (pass.bytes_read < max_pass) {
        ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, max_pass - pass.bytes_read));
        if (n > 0) {
            pass.bytes_read += static_cast<size_t>(n);
            if (into.size() < keep) {
                into.append(chunk, std::min(static_cast<size_t>(n), keep - into.size()));
            }
            continue;
        }
        if (n == 0) {
            pass.end_of_file = true;
            break;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        return std::unexpected(IoError::last());
    }
    return pass;
}

std::optional<std::filesystem::path> find_program(std::string_view name) {
    const char* path = std::getenv("PATH");
    return find_program(name, path != nullptr ? path : "");
}

void while_pipe_signal_held(const std::function<void()>& body) {
    SigpipeBlock sigpipe_block;
    body();
}

}  // namespace nembra::platform

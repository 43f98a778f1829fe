#include "platform/src/run_helper.hpp"

#include "platform/src/path_query.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fmt/format.h>
#include <thread>

extern char** environ;

namespace nembra::platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kMaxErrorOutput = 4096;

struct Pipe {
    UniqueFd read;
    UniqueFd write;
};

// A descriptor below 3 would be overwritten when the child sets up its standard ones.
bool move_above_stdio(UniqueFd& fd) {
    if (fd.get() > 2) return true;
    int moved = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 3);
    if (moved < 0) return false;
    fd.reset(moved);
    return true;
}

std::expected<Pipe, IoError> make_pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::unexpected(IoError::last());
    Pipe pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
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
UniqueFd open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return UniqueFd(static_cast<int>(fd));
    }
#endif
    (void)pid;
    return UniqueFd();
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
    pid_t parent = -1;
    int open_max = 1024;  // where close_range is missing
};

void send_report(int fd, char tag, int error) {
    ChildReport report{tag, error};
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

}  // namespace

std::expected<ChildProcess, SpawnError> ChildProcess::spawn_held(const ChildSpec& spec) {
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
    plan.parent = ::getpid();
    if (long limit = ::sysconf(_SC_OPEN_MAX); limit > 0) plan.open_max = static_cast<int>(std::min(limit, 1L << 20));

    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    pid_t pid = ::fork();
    if (pid == 0) run_child(plan);
    const int fork_error = errno;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (pid < 0) return std::unexpected(spawn_error(SpawnStage::Create, IoError::from_errno(fork_error)));

    ChildProcess child;
    child.pid_ = pid;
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
        child.exit_code_ = reap(pid);
        IoError error = ready ? IoError::from_errno(ready->error)
                              : IoError::custom(IoErrorKind::Other,
                                                "the child process ended before it was under control");
        return std::unexpected(spawn_error(SpawnStage::Contain, std::move(error)));
    }
    child.pidfd_ = open_pidfd(pid);
    for (UniqueFd* fd : {&child.stdin_, &child.stdout_, &child.stderr_}) {
        if (*fd) set_nonblocking(fd->get());
    }
    return child;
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
        exit_code_ = reap(pid_);
        IoError error = report ? IoError::from_errno(report->error)
                               : IoError::custom(IoErrorKind::Other, "the child process could not be started");
        return std::unexpected(spawn_error(SpawnStage::Execute, std::move(error)));
    }
    started_ = true;
    return {};
}

std::expected<ChildProcess, SpawnError> spawn_child(const ChildSpec& spec) {
    auto child = ChildProcess::spawn_held(spec);
    if (!child) return std::unexpected(std::move(child.error()));
    auto started = child->start();
    if (!started) return std::unexpected(std::move(started.error()));
    return std::move(*child);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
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

ChildProcess::~ChildProcess() { finish(); }

void ChildProcess::finish() {
    if (pid_ > 0 && !exit_code_) {
        kill_group();
        exit_code_ = reap(pid_);
    }
    pid_ = -1;
}

int ChildProcess::reap_exited(bool kill_descendants) {
    // The exited child is still a zombie here, so its group id cannot have been reused.
    if (kill_descendants) kill_group();
    exit_code_ = reap(pid_);
    return *exit_code_;
}

std::optional<int> ChildProcess::try_wait() {
    if (exit_code_ || pid_ <= 0) return exit_code_;
    siginfo_t info{};
    // WNOWAIT: look without reaping, so that the group can still be killed safely.
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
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
    return ::kill(-pid_, signal) == 0;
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

std::optional<std::filesystem::path> find_program(std::string_view name,
                                                  std::string_view path_variable) {
    return search_path(name, path_variable).found;
}

std::optional<std::filesystem::path> find_program(std::string_view name) {
    const char* path = std::getenv("PATH");
    return find_program(name, path != nullptr ? path : "");
}

namespace {

IoError output_too_large(const HelperRequest& request) {
    return IoError::custom(IoErrorKind::FileTooLarge,
                           fmt::format("{} wrote more than {} bytes", request.program.filename().string(),
                                       request.max_output));
}

}  // namespace

std::expected<HelperResult, IoError> run_helper(const HelperRequest& request) {
    if (!request.program.is_absolute()) {
        return std::unexpected(IoError::custom(
            IoErrorKind::InvalidInput,
            fmt::format("helper program {} is not an absolute path", request.program.string())));
    }
    ChildSpec spec;
    spec.program = request.program;
    spec.args = request.args;
    spec.stdout_mode = request.capture_output ? ChildStdio::Pipe : ChildStdio::Null;
    spec.environment_changes = request.environment_changes;
    spec.descendants_outlive_exit = request.descendants_outlive_exit;
    auto spawned = spawn_child(spec);
    if (!spawned) return std::unexpected(std::move(spawned.error().error));
    ChildProcess& child = *spawned;
    const Clock::time_point deadline = Clock::now() + request.time_limit;

    SigpipeBlock sigpipe_block;
    HelperResult result;
    size_t input_written = 0;
    size_t output_total = 0;
    if (request.input.empty()) child.close_stdin();

    // Reads one pass of each pipe; false once stdout has gone over the bound.
    auto drain = [&](bool out_ready, bool err_ready) -> std::expected<void, IoError> {
        if (out_ready && child.stdout_fd() >= 0) {
            auto pass = read_available(child.stdout_fd(), result.output, request.max_output + 1);
            if (!pass) return std::unexpected(pass.error());
            output_total += pass->bytes_read;
            if (pass->end_of_file) child.take_stdout();
        }
        if (err_ready && child.stderr_fd() >= 0) {
            auto pass = read_available(child.stderr_fd(), result.error_output, kMaxErrorOutput);
            if (!pass) return std::unexpected(pass.error());
            if (pass->end_of_file) child.take_stderr();
        }
        if (output_total > request.max_output) return std::unexpected(output_too_large(request));
        return {};
    };

    std::optional<int> exit_status;
    while (!(exit_status = child.try_wait())) {
        auto now = Clock::now();
        if (now >= deadline) {
            return std::unexpected(IoError::custom(
                IoErrorKind::TimedOut,
                fmt::format("{} did not finish within {} ms", request.program.filename().string(),
                            request.time_limit.count())));
        }
        pollfd fds[4];
        nfds_t count = 0;
        int in_index = -1, out_index = -1, err_index = -1;
        if (child.stdin_fd() >= 0) {
            in_index = static_cast<int>(count);
            fds[count++] = pollfd{child.stdin_fd(), POLLOUT, 0};
        }
        if (child.stdout_fd() >= 0) {
            out_index = static_cast<int>(count);
            fds[count++] = pollfd{child.stdout_fd(), POLLIN, 0};
        }
        if (child.stderr_fd() >= 0) {
            err_index = static_cast<int>(count);
            fds[count++] = pollfd{child.stderr_fd(), POLLIN, 0};
        }
        if (child.exit_fd() >= 0) fds[count++] = pollfd{child.exit_fd(), POLLIN, 0};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
        // Without a pidfd the exit is noticed by polling every few milliseconds.
        int timeout = static_cast<int>(child.exit_fd() >= 0 ? left : std::min<long long>(left, 10));
        int ready = ::poll(fds, count, timeout);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(IoError::last());
        }
        if (in_index >= 0 && fds[in_index].revents != 0) {
            while (input_written < request.input.size()) {
                ssize_t n = ::write(child.stdin_fd(), request.input.data() + input_written,
                                    request.input.size() - input_written);
                if (n > 0) {
                    input_written += static_cast<size_t>(n);
                    continue;
                }
                if (n < 0 && errno == EINTR) continue;
                if (n < 0 && errno == EAGAIN) break;
                // The helper stopped reading (EPIPE): it gets no more, and its exit tells why.
                input_written = request.input.size();
            }
            if (input_written == request.input.size()) child.close_stdin();
        }
        auto drained = drain(out_index >= 0 && fds[out_index].revents != 0,
                             err_index >= 0 && fds[err_index].revents != 0);
        if (!drained) return std::unexpected(drained.error());
    }

    // The helper has exited. Whatever it wrote is already in the pipes; a background
    // descendant may still hold them open, so take what is there and do not wait for EOF.
    auto drained = drain(true, true);
    if (!drained) return std::unexpected(drained.error());
    result.exit_code = *exit_status;
    return result;
}

}  // namespace nembra::platform

#include "platform/src/run_helper.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fmt/format.h>

#include "platform/src/fd.hpp"

extern char** environ;

namespace nembra::platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kMaxErrorOutput = 4096;

struct Pipe {
    UniqueFd read;
    UniqueFd write;
};

std::expected<Pipe, IoError> make_pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::unexpected(IoError::last());
    return Pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
}

void set_nonblocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// A pollable handle on the child's exit; invalid when the kernel has none (we then poll).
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

// Writing to a helper that has already exited must fail with EPIPE, not kill the editor.
// SIGPIPE is blocked on this thread for the run and a pending one is discarded afterwards.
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

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attr{};
};

// Reads what is available from `fd` into `into` (keeping at most `keep` bytes in total, but
// counting all in `total`). Returns false at end of file or on a hard error.
bool read_available(int fd, std::string& into, size_t keep, size_t& total) {
    char chunk[16384];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            total += static_cast<size_t>(n);
            if (into.size() < keep) {
                into.append(chunk, std::min(static_cast<size_t>(n), keep - into.size()));
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return true;
        return false;
    }
}

std::vector<std::string> changed_environment(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& changes) {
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

}  // namespace

std::optional<std::filesystem::path> find_program(std::string_view name,
                                                  std::string_view path_variable) {
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    while (true) {
        size_t colon = path_variable.find(':');
        std::string_view entry = path_variable.substr(0, colon);
        if (!entry.empty() && entry.front() == '/') {
            std::filesystem::path candidate = std::filesystem::path(entry) / name;
            struct stat st{};
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        if (colon == std::string_view::npos) return std::nullopt;
        path_variable.remove_prefix(colon + 1);
    }
}

std::optional<std::filesystem::path> find_program(std::string_view name) {
    const char* path = std::getenv("PATH");
    return find_program(name, path != nullptr ? path : "");
}

std::expected<HelperResult, IoError> run_helper(const HelperRequest& request) {
    if (!request.program.is_absolute()) {
        return std::unexpected(IoError::custom(
            IoErrorKind::InvalidInput,
            fmt::format("helper program {} is not an absolute path", request.program.string())));
    }
    auto in = make_pipe();
    if (!in) return std::unexpected(in.error());
    auto err = make_pipe();
    if (!err) return std::unexpected(err.error());
    std::optional<Pipe> out;
    if (request.capture_output) {
        auto made = make_pipe();
        if (!made) return std::unexpected(made.error());
        out = std::move(*made);
    }

    SpawnSetup setup;
    // dup2 leaves the three standard descriptors inheritable; everything else is closed.
    posix_spawn_file_actions_adddup2(&setup.actions, in->read.get(), 0);
    if (out) {
        posix_spawn_file_actions_adddup2(&setup.actions, out->write.get(), 1);
    } else {
        posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&setup.actions, err->write.get(), 2);
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setsigdefault(&setup.attr, &all);
    posix_spawnattr_setpgroup(&setup.attr, 0);
    posix_spawnattr_setflags(&setup.attr,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::vector<std::string> storage;
    storage.reserve(request.args.size() + 1);
    storage.push_back(request.program.string());
    for (const auto& a : request.args) storage.push_back(a);
    std::vector<char*> argv;
    for (auto& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);

    std::vector<std::string> env_storage;
    std::vector<char*> envp;
    if (!request.environment_changes.empty()) {
        env_storage = changed_environment(request.environment_changes);
        for (auto& s : env_storage) envp.push_back(s.data());
        envp.push_back(nullptr);
    }

    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, request.program.c_str(), &setup.actions, &setup.attr, argv.data(),
                           envp.empty() ? environ : envp.data());
    if (rc != 0) return std::unexpected(IoError::from_errno(rc));
    const Clock::time_point deadline = Clock::now() + request.time_limit;

    // Only our ends stay open here, so end of file means every writer is gone.
    in->read.reset();
    err->write.reset();
    if (out) out->write.reset();
    UniqueFd to_child = std::move(in->write);
    UniqueFd from_child = out ? std::move(out->read) : UniqueFd();
    UniqueFd errors_from_child = std::move(err->read);
    set_nonblocking(to_child.get());
    if (from_child) set_nonblocking(from_child.get());
    set_nonblocking(errors_from_child.get());
    UniqueFd pidfd = open_pidfd(pid);

    SigpipeBlock sigpipe_block;
    HelperResult result;
    size_t input_written = 0;
    size_t output_total = 0;
    size_t error_total = 0;
    if (request.input.empty()) to_child.reset();

    auto kill_group = [&] {
        ::kill(-pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    };

    std::optional<int> exit_status;
    while (!exit_status) {
        int status = 0;
        pid_t waited = ::waitpid(pid, &status, WNOHANG);
        if (waited == pid) {
            exit_status = decode_status(status);
            break;
        }
        auto now = Clock::now();
        if (now >= deadline) {
            kill_group();
            return std::unexpected(IoError::custom(
                IoErrorKind::TimedOut,
                fmt::format("{} did not finish within {} ms", request.program.filename().string(),
                            request.time_limit.count())));
        }
        pollfd fds[4];
        nfds_t count = 0;
        int in_index = -1, out_index = -1, err_index = -1;
        if (to_child) {
            in_index = static_cast<int>(count);
            fds[count++] = pollfd{to_child.get(), POLLOUT, 0};
        }
        if (from_child) {
            out_index = static_cast<int>(count);
            fds[count++] = pollfd{from_child.get(), POLLIN, 0};
        }
        if (errors_from_child) {
            err_index = static_cast<int>(count);
            fds[count++] = pollfd{errors_from_child.get(), POLLIN, 0};
        }
        if (pidfd) fds[count++] = pollfd{pidfd.get(), POLLIN, 0};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
        // Without a pidfd the exit is noticed by polling every few milliseconds.
        int timeout = static_cast<int>(pidfd ? left : std::min<long long>(left, 10));
        int ready = ::poll(fds, count, timeout);
        if (ready < 0) {
            if (errno == EINTR) continue;
            IoError error = IoError::last();
            kill_group();
            return std::unexpected(error);
        }
        if (in_index >= 0 && fds[in_index].revents != 0) {
            while (input_written < request.input.size()) {
                ssize_t n = ::write(to_child.get(), request.input.data() + input_written,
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
            if (input_written == request.input.size()) to_child.reset();
        }
        if (out_index >= 0 && fds[out_index].revents != 0) {
            if (!read_available(from_child.get(), result.output, request.max_output + 1,
                                output_total)) {
                from_child.reset();
            }
        }
        if (err_index >= 0 && fds[err_index].revents != 0) {
            if (!read_available(errors_from_child.get(), result.error_output, kMaxErrorOutput,
                                error_total)) {
                errors_from_child.reset();
            }
        }
        if (output_total > request.max_output) {
            kill_group();
            return std::unexpected(IoError::custom(
                IoErrorKind::FileTooLarge,
                fmt::format("{} wrote more than {} bytes", request.program.filename().string(),
                            request.max_output)));
        }
    }

    // The helper has exited. Whatever it wrote is already in the pipes; a background
    // descendant may still hold them open, so take what is there and do not wait for EOF.
    if (from_child) read_available(from_child.get(), result.output, request.max_output + 1, output_total);
    if (errors_from_child) {
        read_available(errors_from_child.get(), result.error_output, kMaxErrorOutput, error_total);
    }
    if (output_total > request.max_output) {
        return std::unexpected(IoError::custom(
            IoErrorKind::FileTooLarge,
            fmt::format("{} wrote more than {} bytes", request.program.filename().string(),
                        request.max_output)));
    }
    result.exit_code = *exit_status;
    return result;
}

}  // namespace nembra::platform

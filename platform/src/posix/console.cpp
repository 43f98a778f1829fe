#include "platform/src/console.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/src/abort_hook.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::platform {
namespace {

// The modes found before raw mode was switched on; read by the crash path.
termios g_saved_modes{};
std::atomic<bool> g_raw_mode_on{false};

// Written by the SIGWINCH handler, drained by wait_for_console.
std::atomic<int> g_resize_pipe_read{-1};
std::atomic<int> g_resize_pipe_write{-1};

// The termination request: the signal noted, and the pipe that wakes wait_for_console.
std::atomic<int> g_termination_signal{0};
std::atomic<int> g_termination_pipe_read{-1};
std::atomic<int> g_termination_pipe_write{-1};

std::terminate_handler g_previous_terminate = nullptr;

constexpr int fatal_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGABRT};

// Async-signal-safe, so that a handler may put the default action back.
void set_signal_action(int signal_number, void (*handler)(int), int flags) noexcept {
    struct sigaction action{};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
}

// A self-pipe a handler writes a byte to and wait_for_console polls.
bool open_signal_pipe(std::atomic<int>& read_end, std::atomic<int>& write_end) {
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    read_end.store(fds[0]);
    write_end.store(fds[1]);
    return true;
}

void on_fatal_signal(int signal_number) {
    // The terminal first, then the unsaved text. SA_RESETHAND put the default action back;
    // raising again once the handler returns ends the process the way the signal would have.
    int saved_errno = errno;
    run_restore_hooks();
    run_abort_hook();
    ::raise(signal_number);
    errno = saved_errno;
}

void on_termination_signal(int signal_number) {
    int saved_errno = errno;
    int none = 0;
    if (g_termination_signal.compare_exchange_strong(none, signal_number)) {
        int fd = g_termination_pipe_write.load(std::memory_order_relaxed);
        if (fd >= 0) {
            char byte = 1;
            [[maybe_unused]] ssize_t n = ::write(fd, &byte, 1);
        }
    } else if (signal_number == SIGTERM && g_termination_signal.load() == SIGTERM) {
        // Asked again while the loop is still at it: end now, as the signal would have.
        run_restore_hooks();
        run_abort_hook();
        set_signal_action(signal_number, SIG_DFL, 0);
        ::raise(signal_number);
    }
    // Anything else changes nothing: a closing terminal may send more than one signal.
    errno = saved_errno;
}

void on_resize_signal(int) {
    int saved_errno = errno;
    int fd = g_resize_pipe_write.load(std::memory_order_relaxed);
    if (fd >= 0) {
        char byte = 1;
        [[maybe_unused]] ssize_t n = ::write(fd, &byte, 1);  // a full pipe already wakes the reader
    }
    errno = saved_errno;
}

[[noreturn]] void on_terminate() {
    run_restore_hooks();
    run_abort_hook();
    if (g_previous_terminate) g_previous_terminate();
    std::abort();
}

void drain(int fd) {
    char sink[64];
    while (::read(fd, sink, sizeof sink) > 0) {
    }
}

}  // namespace

std::expected<void, IoError> console_write(std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(STDOUT_FILENO, data, left);
        if (n > 0) {
            data += n;
            left -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Someone made our output non-blocking; wait for room rather than spin.
            pollfd pfd{STDOUT_FILENO, POLLOUT, 0};
            int ready = ::poll(&pfd, 1, 1000);
            if (ready > 0 || (ready < 0 && errno == EINTR)) continue;
            if (ready == 0) return std::unexpected(IoError::from_errno(EAGAIN));
        }
        if (n == 0) return std::unexpected(IoError::custom(IoErrorKind::Other, "terminal accepted no bytes"));
        return std::unexpected(IoError::last());
    }
    return {};
}

bool console_write_signal_safe(std::string_view bytes) noexcept {
    int saved_errno = errno;
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(STDOUT_FILENO, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        data += n;
        left -= static_cast<size_t>(n);
    }
    errno = saved_errno;
    return left == 0;
}

std::expected<void, IoError> enable_raw_mode() {
    if (g_raw_mode_on.load()) return {};
    termios modes{};
    if (::tcgetattr(STDIN_FILENO, &modes) != 0) return std::unexpected(IoError::last());
    termios raw = modes;
    ::cfmakeraw(&raw);  // clears ISIG among the rest, so Ctrl-C, Ctrl-Z and Ctrl-\ are keys
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    g_saved_modes = modes;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return std::unexpected(IoError::last());
    g_raw_mode_on.store(true);
    return {};
}

void disable_raw_mode() noexcept {
    if (!g_raw_mode_on.exchange(false)) return;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_modes);
}

std::expected<ConsoleSize, IoError> console_size() {
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 && ::ioctl(STDIN_FILENO, TIOCGWINSZ, &ws) != 0) {
        return std::unexpected(IoError::last());
    }
    return ConsoleSize{ws.ws_col, ws.ws_row};
}

void install_console_signal_handlers() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;

    // SA_RESTART: other threads' system calls go on undisturbed.
    if (open_signal_pipe(g_resize_pipe_read, g_resize_pipe_write))
        set_signal_action(SIGWINCH, on_resize_signal, SA_RESTART);
    for (int s : fatal_signals) set_signal_action(s, on_fatal_signal, SA_RESETHAND);

    g_previous_terminate = std::set_terminate(on_terminate);
}

void catch_termination_signals() {
    static std::atomic<bool> caught{false};
    if (caught.exchange(true)) return;
    // Without its pipe a request still ends the loop, at the next poll's timeout at the latest.
    (void)open_signal_pipe(g_termination_pipe_read, g_termination_pipe_write);
    set_signal_action(SIGTERM, on_termination_signal, SA_RESTART);
    set_signal_action(SIGHUP, on_termination_signal, SA_RESTART);
}

int termination_signal() { return g_termination_signal.load(); }

void end_by_signal(int signal_number) {
    set_signal_action(signal_number, SIG_DFL, 0);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal_number);
    ::_exit(128 + signal_number);  // a signal whose default action is to go on
}

bool console_hung_up() {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    return ::poll(&fd, 1, 0) == 1 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

std::expected<ConsoleReady, IoError> wait_for_console(std::chrono::milliseconds timeout, const Wakeup* wakeup) {
    int resize_fd = g_resize_pipe_read.load();
    int wake_fd = wakeup ? wakeup->fd() : -1;
    int termination_fd = g_termination_pipe_read.load();
    if (g_termination_signal.load() != 0) return ConsoleReady::TerminationRequested;
    // A negative descriptor is skipped by poll(2), so the four slots stay fixed.
    pollfd fds[4] = {{STDIN_FILENO, POLLIN, 0}, {resize_fd, POLLIN, 0}, {wake_fd, POLLIN, 0},
                     {termination_fd, POLLIN, 0}};
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Rounded up: a wait truncated to 0 ms returns at once and the caller, short of its
        // deadline, asks again, spinning through the last millisecond of every wait.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        int wait_ms = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        int ready = ::poll(fds, 4, wait_ms);
        if (ready < 0) {
            if (errno != EINTR) return std::unexpected(IoError::last());
            if (g_termination_signal.load() != 0) return ConsoleReady::TerminationRequested;
            continue;  // a resize arrives through its pipe
        }
        if (ready == 0) return ConsoleReady::Timeout;
        // The pipe is left full: the request stands until the program ends.
        if (termination_fd >= 0 && (fds[3].revents & POLLIN)) return ConsoleReady::TerminationRequested;
        if (resize_fd >= 0 && (fds[1].revents & POLLIN)) {
            drain(resize_fd);
            return ConsoleReady::Resized;
        }
        // A hang-up or error on input is reported by the read that follows.
        if (fds[0].revents != 0) return ConsoleReady::Input;
        if (wake_fd >= 0 && fds[2].revents != 0) {
            wakeup->drain();
            return ConsoleReady::Woken;
        }
    }
}

std::expected<size_t, IoError> read_console(std::span<char> buffer) {
    for (;;) {
        ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n > 0) return static_cast<size_t>(n);
        if (n == 0) return std::unexpected(IoError::custom(IoErrorKind::BrokenPipe, "terminal input closed"));
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        // A pty whose other side is gone reads EIO: the same as a closed input.
        return std::unexpected(IoError::last());
    }
}

}  // namespace nembra::platform

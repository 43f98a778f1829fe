/*
 * Starts, signals and reaps child processes with fork, posix_spawnp, kill and waitpid. The start
 * functions hand back a TestChild holding the pid; its wait collects the end, decodes it into a
 * ChildEnd and gives the pid up. run_child and text_from_child do the whole round, from start to
 * reaping, for a function passed in.
 */
#include "platform/testing/child_processes.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include "platform/testing/pipes.hpp"

extern char** environ;


namespace nembra::platform::test_support {
namespace {

// Decodes a status in waitpid's form: an exit with 3 gives code() 3, a death by SIGKILL (9) gives
// code() 137.
ChildEnd end_of_status(int status) {
    ChildEnd end;
    end.exited = WIFEXITED(status);
    if (end.exited) end.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

}  // namespace

int signal_number(Signal signal) {
    switch (signal) {
        case Signal::Kill: return SIGKILL;
        case Signal::Terminate: return SIGTERM;
        case Signal::HangUp: return SIGHUP;
        case Signal::Interrupt: return SIGINT;
        case Signal::Quit: return SIGQUIT;
        case Signal::Abort: return SIGABRT;
        case Signal::SegmentationFault: return SIGSEGV;
        case Signal::BusError: return SIGBUS;
    }
    return SIGKILL;
}

ChildEnd end_of_command(int system_status) { return end_of_status(system_status); }

std::expected<ChildEnd, IoError> TestChild::wait() {
    if (pid_ <= 0) return std::unexpected(IoError::custom(IoErrorKind::InvalidInput, "no child to wait for"));
    int status = 0;

    pid_t got;
    // A signal handled here can interrupt waitpid before the child has ended; the wait then starts
    // again.
    do got = ::waitpid(static_cast<pid_t>(pid_), &status, 0);
    while (got < 0 && errno == EINTR);
    if (got != pid_) return std::unexpected(IoError::last());
    // Once reaped, the pid may be given to another process. Forgetting it keeps `send` and the
    // destructor from touching that one, and makes a second wait fail with InvalidInput.
    pid_ = -1;
    return end_of_status(status);
}

bool TestChild::send(Signal signal) const {
    // The check comes first because kill reads 0 as our whole process group and -1 as every
    // process we may signal.
    return pid_ > 0 && ::kill(static_cast<pid_t>(pid_), signal_number(signal)) == 0;
}

std::expected<ChildEnd, IoError> TestChild::kill_and_wait() {
    (void)send(Signal::Kill);
    // A child that had already ended is still reaped here, and its own end is reported, not the
    // kill.
    return wait();
}

std::expected<void, IoError> can_start_children() { return {}; }

std::expected<TestChild, IoError> start_child(std::function<int()> body) {

    const pid_t pid = ::fork();
    if (pid < 0) return std::unexpected(IoError::last());
    // The child must not return into the caller's code. _exit also skips flushing stdio buffers
    // copied by fork, whose contents would otherwise be written twice.
    if (pid == 0) ::_exit(body());
    return TestChild(pid);
}

std::expected<ChildEnd, IoError> run_child(std::function<int()> body) {
    auto child = start_child(std::move(body));
    if (!child) return std::unexpected(child.error());
    return child->wait();
}

std::expected<std::string, IoError> text_from_child(std::function<std::string()> body) {
    auto pipe = make_pipe();
    if (!pipe) return std::unexpected(pipe.error());
    auto child = start_child([&] {
        // The child works on its own copies of both descriptors, so closing this one leaves the
        // parent's read end open.
        pipe->read_end.reset();
        const std::string text = body();
        (void)!::write(pipe->write_end.get(), text.data(), text.size());
        return 0;
    });
    if (!child) return std::unexpected(child.error());
    // While our copy of the write end is open, read would wait for more instead of reporting the
    // end of the text.
    pipe->write_end.reset();
    std::string text;
    char buf[512];
    // Reading comes before waiting: a child with more text than the pipe holds blocks until
    // someone reads, and waiting first would leave both stuck.
    for (ssize_t n; (n = ::read(pipe->read_end.get(), buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    (void)child->wait();
    return text;
}

std::expected<TestChild, IoError> start_idle_group_leader() {
    const pid_t pid = ::fork();
    if (pid < 0) return std::unexpected(IoError::last());
    // Parent and child both set the group, so it exists by the time the caller gets the pid,
    // whichever runs first.
    if (pid == 0) {
        ::setpgid(0, 0);
        for (;;) ::pause();
    }
    ::setpgid(pid, pid);
    return TestChild(pid);
}

std::expected<TestChild, IoError> start_program(const std::vector<std::string>& argv, const ProgramStart& how) {
    std::vector<char*> args;
    // The pointers borrow from `argv`, which outlives the spawn; the list must end with a null.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // posix_spawnp returns once the program runs: nothing sees the child as a copy of this one.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (how.descriptor_3 != no_handle) ::posix_spawn_file_actions_adddup2(&actions, how.descriptor_3, 3);
    if (how.silence_output) {
        ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_RDWR, 0);
        ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = -1;
    const int failed = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (failed != 0) return std::unexpected(IoError::from_errno(failed));
    return TestChild(pid);

}

bool send_signal(long pid, Signal signal) { return ::kill(static_cast<pid_t>(pid), signal_number(signal)) == 0; }

void raise_signal(Signal signal) { ::raise(signal_number(signal)); }

void kill_this_process() {
    ::raise(SIGKILL);
    ::_exit(137);
}

void exit_at_once(int code) { ::_exit(code); }

void wait_for_signals() {
    // pause returns whenever a handler has run, so only a signal that ends the process leaves this
    // loop.
    for (;;) ::pause();
}

long parent_process_id() { return ::getppid(); }

std::expected<long, IoError> ended_process_id() {
    const pid_t gone = ::fork();
    if (gone < 0) return std::unexpected(IoError::last());
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The system may hand this id out again later, so use it soon.
    return gone;
}

}  // namespace nembra::platform::test_support

#pragma once
// Processes a test starts of its own: a copy of this process that runs a function and exits
// with its code, or another program; how each ended (its exit code, or the signal that ended
// it); and the ways a test ends one, or makes one end at once as a crash or a power cut would.

#include <expected>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform::test_support {

enum class Signal { Kill, Terminate, HangUp, Interrupt, Quit, Abort, SegmentationFault, BusError };

// The system's number of the signal.
int signal_number(Signal signal);

struct ChildEnd {
    bool exited = false;  // by exit, with `exit_code`; else ended by `signal`
    int exit_code = 0;
    int signal = 0;
    bool signalled() const { return !exited; }
    // The exit code, or 128 + the signal number.
    int code() const { return exited ? exit_code : 128 + signal; }
};

// How a command run through std::system ended, from what it returned.
ChildEnd end_of_command(int system_status);

class TestChild {
public:
    explicit TestChild(long pid) : pid_(pid) {}
    TestChild(TestChild&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
    TestChild& operator=(TestChild&& other) noexcept {
        if (this != &other) {
            if (pid_ > 0) (void)kill_and_wait();
            pid_ = std::exchange(other.pid_, -1);
        }
        return *this;
    }
    TestChild(const TestChild&) = delete;
    TestChild& operator=(const TestChild&) = delete;
    // Kills and reaps the child unless it was waited for.
    ~TestChild() {
        if (pid_ > 0) (void)kill_and_wait();
    }

    long pid() const { return pid_; }
    // Waits for the child's end and reaps it.
    std::expected<ChildEnd, IoError> wait();
    // Sends `signal` to the child (while it has not been reaped); false when it could not.
    bool send(Signal signal) const;
    // The kill signal, then `wait`.
    std::expected<ChildEnd, IoError> kill_and_wait();

private:
    long pid_ = -1;
};

// Whether `start_child` works here: for a test to skip before its first step.
std::expected<void, IoError> can_start_children();
// A copy of this process (fork) that runs `body` and exits at once with what it returned,

// running no exit handlers. Unsupported where a process cannot be copied (Windows).
std::expected<TestChild, IoError> start_child(std::function<int()> body);
// `start_child`, then waits for its end.
std::expected<ChildEnd, IoError> run_child(std::function<int()> body);
// Runs `body` in a child and hands back the text it returned (through a pipe); the child is
// reaped. Text cut short by the child's death comes back as far as it got.
std::expected<std::string, IoError> text_from_child(std::function<std::string()> body);
// A child in a process group of its own that does nothing until a signal ends it.
std::expected<TestChild, IoError> start_idle_group_leader();

struct ProgramStart {
    // Given to the program as its descriptor 3 (our copy stays ours to close).
    NativeHandle descriptor_3 = no_handle;
    // Standard output and error go to the null device.
    bool silence_output = false;
};
// Starts `argv[0]` (looked up on PATH when it has no slash) with `argv`, our environment and
// our standard streams.
std::expected<TestChild, IoError> start_program(const std::vector<std::string>& argv, const ProgramStart& how = {});

// Sends `signal` to the process `pid`; false when it could not.
bool send_signal(long pid, Signal signal);
// Raises `signal` in this process (its disposition decides what follows).
void raise_signal(Signal signal);
// Ends this process at once by the kill signal: nothing after the call runs.
[[noreturn]] void kill_this_process();
// Ends this process at once with `code`, running no exit handlers (for a child).
[[noreturn]] void exit_at_once(int code);
// Sleeps until a signal arrives, for ever.
[[noreturn]] void wait_for_signals();

long parent_process_id();
// The id of a process that has ended and been reaped: an id nobody holds now.
std::expected<long, IoError> ended_process_id();

}  // namespace nembra::platform::test_support

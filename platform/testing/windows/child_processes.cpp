#include "platform/testing/child_processes.hpp"

#include <windows.h>

#include <cstdlib>
#include <utility>

#include "platform/testing/unsupported.hpp"

namespace nembra::platform::test_support {
namespace {

constexpr const char* no_fork = "Windows cannot start a copy of a running process";
constexpr const char* no_signals = "Windows has no signals to send to a process";

}  // namespace

// The C runtime's numbers where it has them; the rest keep the POSIX numbers, which nothing here
// can send or receive.
int signal_number(Signal signal) {
    switch (signal) {
        case Signal::Kill: return 9;
        case Signal::Terminate: return 15;
        case Signal::HangUp: return 1;
        case Signal::Interrupt: return 2;
        case Signal::Quit: return 3;
        case Signal::Abort: return 22;
        case Signal::SegmentationFault: return 11;
        case Signal::BusError: return 7;
    }
    return 9;
}

// std::system returns the command's exit code.
ChildEnd end_of_command(int system_status) { return ChildEnd{true, system_status, 0}; }

TestChild& TestChild::operator=(TestChild&& other) noexcept {
    pid_ = std::exchange(other.pid_, -1);
    return *this;
}

TestChild::~TestChild() = default;

std::expected<ChildEnd, IoError> TestChild::wait() { return std::unexpected(unsupported(no_fork)); }

bool TestChild::send(Signal) const { return false; }

std::expected<ChildEnd, IoError> TestChild::kill_and_wait() { return std::unexpected(unsupported(no_fork)); }

std::expected<void, IoError> can_start_children() { return std::unexpected(unsupported(no_fork)); }

std::expected<TestChild, IoError> start_child(std::function<int()>) { return std::unexpected(unsupported(no_fork)); }


std::expected<ChildEnd, IoError> run_child(std::function<int()>) { return std::unexpected(unsupported(no_fork)); }

std::expected<std::string, IoError> text_from_child(std::function<std::string()>) {
    return std::unexpected(unsupported(no_fork));
}

std::expected<TestChild, IoError> start_idle_group_leader() {
    return std::unexpected(unsupported("Windows has no process groups ended by signals"));
}

std::expected<TestChild, IoError> start_program(const std::vector<std::string>&, const ProgramStart&) {
    return std::unexpected(unsupported("the tests' programs (sleep, Xvfb) are POSIX programs"));
}

bool send_signal(long, Signal) { return false; }

void raise_signal(Signal) {}

void kill_this_process() {
    TerminateProcess(GetCurrentProcess(), 137);
    std::_Exit(137);
}

void exit_at_once(int code) { std::_Exit(code); }

void wait_for_signals() {
    for (;;) Sleep(INFINITE);
}

long parent_process_id() { return 0; }

std::expected<long, IoError> ended_process_id() { return std::unexpected(unsupported(no_signals)); }

}  // namespace nembra::platform::test_support

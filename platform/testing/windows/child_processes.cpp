#include "platform/testing/child_processes.hpp"

#include <windows.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "platform/src/command_line.hpp"
#include "platform/src/run_helper.hpp"
#include "platform/src/windows/text.hpp"
#include "platform/src/windows/windows_error.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::platform::test_support {
namespace {

constexpr const char* no_fork = "Windows cannot start a copy of a running process";
constexpr const char* no_signals = "Windows has no signals to send to a process";
// What a program ended by TerminateProcess exits with: 128 + the kill signal, as on POSIX.
constexpr UINT killed_code = 137;

// The process handles of the programs started here, by id, until each is waited for: a handle
// keeps the id from going to another process, as a zombie does on POSIX.
std::mutex programs_lock;
std::map<long, HANDLE> programs;

HANDLE program_handle(long pid) {
    std::lock_guard lock(programs_lock);
    const auto found = programs.find(pid);
    return found == programs.end() ? nullptr : found->second;
}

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

// Only programs are children here (start_program): nothing else makes a TestChild.
std::expected<ChildEnd, IoError> TestChild::wait() {
    const HANDLE process = program_handle(pid_);
    if (process == nullptr) return std::unexpected(unsupported(no_fork));
    DWORD code = 0;
    if (::WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0 || !::GetExitCodeProcess(process, &code))
        return std::unexpected(last_windows_error());
    {
        std::lock_guard lock(programs_lock);
        programs.erase(pid_);
    }
    ::CloseHandle(process);
    pid_ = -1;
    return ChildEnd{true, static_cast<int>(code), 0};
}

// Only the kill signal means anything: the end of the process.
bool TestChild::send(Signal signal) const {
    const HANDLE process = program_handle(pid_);
    return process != nullptr && signal == Signal::Kill && ::TerminateProcess(process, killed_code) != 0;
}

std::expected<ChildEnd, IoError> TestChild::kill_and_wait() {
    (void)send(Signal::Kill);
    return wait();
}

std::expected<void, IoError> can_start_children() { return std::unexpected(unsupported(no_fork)); }

std::expected<TestChild, IoError> start_child(std::function<int()>) { return std::unexpected(unsupported(no_fork)); }


std::expected<ChildEnd, IoError> run_child(std::function<int()>) { return std::unexpected(unsupported(no_fork)); }

std::expected<std::string, IoError> text_from_child(std::function<std::string()>) {
    return std::unexpected(unsupported(no_fork));
}

std::expected<TestChild, IoError> start_idle_group_leader() {
    return std::unexpected(unsupported("Windows has no process groups ended by signals"));
}

std::expected<TestChild, IoError> start_program(const std::vector<std::string>& argv, const ProgramStart& how) {
    if (argv.empty()) return std::unexpected(IoError::custom(IoErrorKind::InvalidInput, "no program to start"));
    if (how.descriptor_3 != no_handle)
        return std::unexpected(unsupported("a Windows program takes no numbered descriptors beyond its standard ones"));
    std::filesystem::path program = widen(argv[0]);
    if (argv[0].find_first_of("/\\") == std::string::npos) {
        auto found = find_program(argv[0]);
        // Most programs the tests start (sleep, Xvfb) are POSIX programs, which are not here.
        if (!found) return std::unexpected(unsupported(argv[0] + " is not a program on this system"));
        program = std::move(*found);
    }
    std::wstring command_line =
        widen(windows_command_line(narrow(program.native()), std::span(argv).subspan(1)));

    // Our standard handles, or the null device for output, reach the program.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    HANDLE null_device = INVALID_HANDLE_VALUE;
    if (how.silence_output) {
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        null_device = ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherited, OPEN_EXISTING, 0, nullptr);
        if (null_device == INVALID_HANDLE_VALUE) return std::unexpected(last_windows_error());
        startup.hStdOutput = startup.hStdError = null_device;
    }
    PROCESS_INFORMATION made{};
    const BOOL created = ::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &made);
    const IoError failure = created ? IoError{} : last_windows_error();
    if (null_device != INVALID_HANDLE_VALUE) ::CloseHandle(null_device);
    if (!created) return std::unexpected(failure);
    ::CloseHandle(made.hThread);
    const long pid = static_cast<long>(made.dwProcessId);
    {
        std::lock_guard lock(programs_lock);
        programs[pid] = made.hProcess;
    }
    return TestChild(pid);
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

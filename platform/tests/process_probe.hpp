#pragma once
// The tests' view of other processes, and the probe: the test program itself, started with
// `--nembra-probe` and a list of steps, is the child the process tests run, the same program on
// every system (Windows has no shell to script a child with).
//
// Steps, run in order:
//   out=TEXT, err=TEXT   write TEXT to stdout or stderr
//   upper                copy stdin to stdout, ASCII letters raised, until its end
//   drain                read stdin to its end
//   env=NAME             write NAME's value (or "unset") and a line break
//   cwd                  write the working directory and a line break
//   args                 write each later argument and a line break, then stop
//   flood=N              write N bytes to stdout
//   touch=PATH           create PATH
//   pid-file=PATH        write our process id to PATH (whole or not at all)
//   wait-file=PATH       wait until PATH exists
//   sleep=MS             sleep
//   spawn=N              start the next N arguments as a probe of their own that holds our
//                        standard handles and leaves our group (a new session, or on Windows
//                        a new process group); write its id and a line break to stderr
//   exit=N               end with status N
// A killed orphan stays a zombie until init gets round to reaping it, which can take a second
// or more, so a zombie counts as ended.

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/src/handle.hpp"
#include "platform/testing/process_probe.hpp"
#ifdef _WIN32
#include "platform/src/command_line.hpp"
#include "platform/src/program_arguments.hpp"
#endif

namespace nembra::platform::test {

#ifdef _WIN32
using ProcessId = DWORD;

inline std::string probe_utf8(const wchar_t* text) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

inline std::wstring probe_wide(const std::string& text) {
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), n);
    return out;
}

inline std::string path_text(const std::filesystem::path& path) { return probe_utf8(path.c_str()); }

// Before main: Windows takes them from the command line, not from argv.
inline std::vector<std::string> own_arguments() { return program_arguments(0, nullptr); }

inline std::filesystem::path probe_program() {
    std::wstring path(32768, L'\0');
    path.resize(::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

inline ProcessId own_process_id() { return ::GetCurrentProcessId(); }

inline bool process_running(ProcessId pid) {
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) return false;
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

inline void kill_process(ProcessId pid) {
    if (HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, pid)) {
        ::TerminateProcess(process, 1);
        ::CloseHandle(process);
    }
}

inline ProcessId spawn_probe(const std::vector<std::string>& args) {
    std::vector<std::string> all{"--nembra-probe"};
    all.insert(all.end(), args.begin(), args.end());
    std::wstring line = probe_wide(windows_command_line(path_text(probe_program()), all));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION created{};
    if (!::CreateProcessW(probe_program().c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP,
                          nullptr, nullptr, &startup, &created))
        return 0;
    ::CloseHandle(created.hThread);
    ::CloseHandle(created.hProcess);
    return created.dwProcessId;
}

// Bytes as they are: no line ends turned into CR LF, no end at a ^Z.
inline void binary_standard_streams() {
    for (int fd : {0, 1, 2}) ::_setmode(fd, _O_BINARY);
}

// A pipe of 64 KiB as the process pieces make them: read end, then write end.
inline bool make_pipe(NativeHandle& read_end, NativeHandle& write_end) {
    HANDLE read = nullptr, write = nullptr;
    if (!::CreatePipe(&read, &write, nullptr, 64 * 1024)) return false;
    read_end = reinterpret_cast<NativeHandle>(read);
    write_end = reinterpret_cast<NativeHandle>(write);
    return true;
}

inline std::string probe_environment(const std::string& name) {
    std::wstring value(32767, L'\0');
    const DWORD n = ::GetEnvironmentVariableW(probe_wide(name).c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return "unset";
    value.resize(n);
    return probe_utf8(value.c_str());
}

inline void set_own_environment(const std::string& name, const std::string& value) {
    ::SetEnvironmentVariableW(probe_wide(name).c_str(), probe_wide(value).c_str());
}
#else
using ProcessId = pid_t;

inline std::vector<std::string> own_arguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> out;
    std::string arg;
    while (std::getline(in, arg, '\0')) out.push_back(arg);
    return out;
}

inline std::filesystem::path probe_program() { return std::filesystem::read_symlink("/proc/self/exe"); }

inline ProcessId own_process_id() { return ::getpid(); }

inline bool process_running(pid_t pid) { return test_support::process_running(pid); }

inline void kill_process(pid_t pid) { ::kill(pid, SIGKILL); }

inline ProcessId spawn_probe(const std::vector<std::string>& args) {
    const std::string program = probe_program().string();
    std::vector<std::string> storage{program, "--nembra-probe"};
    storage.insert(storage.end(), args.begin(), args.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        std::vector<char*> argv;
        for (auto& s : storage) argv.push_back(s.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return pid > 0 ? pid : 0;
}

inline std::string path_text(const std::filesystem::path& path) { return path.string(); }

inline void binary_standard_streams() {}

inline bool make_pipe(NativeHandle& read_end, NativeHandle& write_end) {
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    read_end = fds[0];
    write_end = fds[1];
    return true;
}

inline std::string probe_environment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? value : "unset";
}

inline void set_own_environment(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
}
#endif

// Whether `pid` has ended (or become a zombie) within five seconds.
inline bool ends_soon(ProcessId pid) {
    for (int i = 0; i < 500; ++i) {
        if (!process_running(pid)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Still running a moment later, or ended within a few seconds.
inline bool ends_or_stays(ProcessId pid, bool stays) {
    if (!stays) return ends_soon(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return process_running(pid);
}

// The arguments that run the probe with `steps`, for a ChildSpec or HelperRequest.
inline std::vector<std::string> probe_arguments(std::vector<std::string> steps) {
    steps.insert(steps.begin(), "--nembra-probe");
    return steps;
}

inline void probe_write(std::FILE* to, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), to);
    std::fflush(to);
}

[[noreturn]] inline void run_probe(const std::vector<std::string>& steps) {
    binary_standard_streams();
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string& step = steps[i];
        const size_t eq = step.find('=');
        const std::string op = step.substr(0, eq);
        const std::string arg = eq == std::string::npos ? std::string() : step.substr(eq + 1);
        if (op == "out") probe_write(stdout, arg);
        else if (op == "err") probe_write(stderr, arg);
        else if (op == "upper" || op == "drain") {
            char chunk[4096];
            size_t n;
            while ((n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) {
                if (op == "drain") continue;
                for (size_t k = 0; k < n; ++k) chunk[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(chunk[k])));
                std::fwrite(chunk, 1, n, stdout);
            }
            std::fflush(stdout);
        } else if (op == "env") probe_write(stdout, probe_environment(arg) + "\n");
        else if (op == "cwd") probe_write(stdout, path_text(std::filesystem::current_path()) + "\n");
        else if (op == "args") {
            for (size_t k = i + 1; k < steps.size(); ++k) probe_write(stdout, steps[k] + "\n");
            break;
        } else if (op == "flood") probe_write(stdout, std::string(std::stoul(arg), 'x'));
        else if (op == "touch") std::ofstream(arg) << "";
        else if (op == "pid-file") {
            std::ofstream(arg + ".tmp") << own_process_id();
            std::filesystem::rename(arg + ".tmp", arg);
        } else if (op == "wait-file") {
            while (!std::filesystem::exists(arg)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } else if (op == "sleep") std::this_thread::sleep_for(std::chrono::milliseconds(std::stol(arg)));
        else if (op == "spawn") {
            const size_t count = std::stoul(arg);
            std::vector<std::string> inner(steps.begin() + i + 1, steps.begin() + std::min(steps.size(), i + 1 + count));
            probe_write(stderr, std::to_string(spawn_probe(inner)) + "\n");
            i += count;
        } else if (op == "exit") {
            std::fflush(nullptr);
            std::_Exit(std::stoi(arg));
        }
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

// Runs before the tests' main: a program started as a probe does its steps and ends.
inline const bool probe_started = [] {
    const std::vector<std::string> args = own_arguments();
    if (args.size() >= 2 && args[1] == "--nembra-probe") run_probe({args.begin() + 2, args.end()});
    return false;
}();

}  // namespace nembra::platform::test

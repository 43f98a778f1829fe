#pragma once
// What the file layer's tests make on either system: a fresh directory, symbolic links where the
// system lets us make them, and the ids of a process that runs and of one that has ended.

#ifdef _WIN32
#include <windows.h>

#include "platform/src/windows/file_handle.hpp"
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

#include "platform/src/file_create.hpp"
#include "platform/src/open_nofollow.hpp"
#include "platform/src/path_query.hpp"

namespace nembra::platform::test {

// A directory of its own under the system's temporary one, removed with everything in it.
struct Dir {
    std::filesystem::path path;
    Dir() {
        static std::atomic<int> counter{0};
        // Wine gives each new process the same few ids.
        auto made = std::filesystem::temp_directory_path() /
                    ("nembra-platform-" + std::to_string(current_process_id()) + "-" +
                     std::to_string(std::random_device{}() % 1000000) + "-" + std::to_string(counter++));
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
        std::filesystem::create_directory(made);
        path = canonical_path(made).value();
    }
    ~Dir() {
        std::error_code ignored;
#ifdef _WIN32
        // Read-only files and entries past MAX_PATH go too.
        (void)remove_tree_nofollow(path);
#else
        std::filesystem::remove_all(path, ignored);
#endif
    }
    std::filesystem::path put(const std::string& name, const std::string& bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
        return path / name;
    }
};

// All of the file at `path`, read as the tests' own check of what the layer wrote.
inline std::string content_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `path` opened without following a link in its last component; a failure fails the test.
inline UniqueHandle open_path(const std::filesystem::path& path, OpenAccess access = OpenAccess::Read) {
    auto fd = open_existing_nofollow(path, access, LinkRule::FinalComponent);
    EXPECT_TRUE(fd) << path << ": " << fd.error().text();
    return fd ? std::move(*fd) : UniqueHandle();
}

// A symbolic link at `link` to `target`; false where the system does not let us make one, or
// makes something that is no link (Wine shows a Unix link as the file it leads to).
inline bool make_link(const std::filesystem::path& target, const std::filesystem::path& link, bool directory) {
#ifdef _WIN32
    const DWORD flags = (directory ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 0x2;  // unprivileged, in developer mode
    if (!::CreateSymbolicLinkW(link.c_str(), target.c_str(), flags)) return false;
#else
    std::error_code ec;
    if (directory)
        std::filesystem::create_directory_symlink(target, link, ec);
    else
        std::filesystem::create_symlink(target, link, ec);
    if (ec) return false;
#endif
    auto entry = inspect_path_entry(link);
    return entry && *entry == PathEntry::Link;
}

inline constexpr const char* no_links = "this system makes no symbolic links for us (Wine 8 has no reparse points)";

inline bool under_wine() {
#ifdef _WIN32
    static const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
#else
    return false;
#endif
}

// A process that runs for as long as this lives: init on POSIX systems, a suspended copy of the
// test program on Windows.
class LiveProcess {
public:
    LiveProcess() {
#ifdef _WIN32
        wchar_t self[MAX_PATH];
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_list_tests";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                             &startup, &info_))
            id_ = static_cast<long>(info_.dwProcessId);
#else
        id_ = 1;
#endif
    }
    ~LiveProcess() { end(); }
    LiveProcess(const LiveProcess&) = delete;
    LiveProcess& operator=(const LiveProcess&) = delete;
    long id() const { return id_; }
    void end() {
#ifdef _WIN32
        if (info_.hProcess == nullptr) return;
        ::TerminateProcess(info_.hProcess, 1);
        ::WaitForSingleObject(info_.hProcess, INFINITE);
        ::CloseHandle(info_.hThread);
        ::CloseHandle(info_.hProcess);
        info_ = {};
#endif
    }

private:
    long id_ = 0;
#ifdef _WIN32
    PROCESS_INFORMATION info_{};
#endif
};

// A process id that no longer runs: a child that has ended and been waited for.
inline long dead_process_id() {
#ifdef _WIN32
    LiveProcess child;
    const long id = child.id();
    child.end();
    return id;
#else
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
#endif
}

}  // namespace nembra::platform::test

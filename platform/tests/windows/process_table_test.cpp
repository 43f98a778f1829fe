/*
 * Checks the process table reader and the group kill against live processes: the program finds
 * itself in the table, then starts a second, suspended copy of itself to be killed.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/src/process_table.hpp"
#include "platform/src/windows/text.hpp"

namespace nembra::platform {
namespace {

std::wstring own_executable() {
    // Room for the longest path Windows gives, so nothing is cut; the call returns the length
    // without the terminator, which trims the string.
    std::wstring path(32768, L'\0');
    path.resize(::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

TEST(ProcessTable, TheTestsOwnProcessWithItsPathAndArguments) {
    const auto table = read_process_table();
    const DWORD own = ::GetCurrentProcessId();
    auto self = std::find_if(table.begin(), table.end(), [&](const ProcessRecord& r) { return r.pid == own; });
    ASSERT_NE(self, table.end());
    EXPECT_EQ(self->name, "nembra_platform_tests.exe");
    EXPECT_TRUE(self->executable_path.ends_with("nembra_platform_tests.exe")) << self->executable_path;
    ASSERT_FALSE(self->arguments.empty());
    EXPECT_TRUE(self->arguments[0].ends_with("nembra_platform_tests.exe")) << self->arguments[0];
    EXPECT_GT(table.size(), 1u);
}

TEST(ProcessTable, AKilledDebuggeeEndsAndTheEditorNever) {
    // The quotes keep a path with blanks in one piece.
    std::wstring command = L"\"" + own_executable() + L"\" --gtest_list_tests";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    // Suspended, the child cannot end by itself, so its end within the wait below shows that the
    // kill worked. CreateProcessW may write into the command line, hence the mutable buffer.
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                                 &startup, &child));
    ::CloseHandle(child.hThread);
    kill_process_group_of(static_cast<std::int64_t>(::GetCurrentProcessId()));  // nothing happens to us
    kill_process_group_of(child.dwProcessId);
    EXPECT_EQ(::WaitForSingleObject(child.hProcess, 10000), WAIT_OBJECT_0);
    ::CloseHandle(child.hProcess);
    kill_process_group_of(child.dwProcessId);  // gone: nothing
}

}  // namespace
}  // namespace nembra::platform

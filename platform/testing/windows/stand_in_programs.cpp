#include "platform/testing/stand_in_programs.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/src/command_line.hpp"
#include "platform/src/windows/text.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform::test_support {
namespace {

constexpr std::string_view sleep_argument = "--nembra-sleep-until-ended";

}  // namespace

void use_binary_standard_streams() {
    for (std::FILE* stream : {stdin, stdout, stderr}) ::_setmode(::_fileno(stream), _O_BINARY);
}

// Windows cannot copy a running process, so the program starts itself again with the one
// argument that sends it to sleep. It inherits no handle (a console of its own, without a
// window, as its standard streams) and is a child of this process, so the job that holds this
// process holds it too.
std::expected<long, IoError> start_sleeping_process() {
    std::wstring program(32768, L'\0');
    program.resize(::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    if (program.empty()) return std::unexpected(last_windows_error());
    const std::vector<std::string> args{std::string(sleep_argument)};
    std::wstring line = widen(windows_command_line(narrow(program), args));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION created{};
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                          CREATE_NEW_PROCESS_GROUP | CREATE_NO_WINDOW, nullptr, nullptr, &startup, &created))
        return std::unexpected(last_windows_error());
    ::CloseHandle(created.hThread);
    ::CloseHandle(created.hProcess);
    return static_cast<long>(created.dwProcessId);
}

void sleep_if_started_to(int argc, char** argv) {
    if (argc != 2 || argv[1] != sleep_argument) return;
    for (;;) ::Sleep(INFINITE);
}

}  // namespace nembra::platform::test_support

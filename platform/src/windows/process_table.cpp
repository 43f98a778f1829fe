#include "platform/src/process_table.hpp"

#include <windows.h>
#include <winternl.h>
#include <tlhelp32.h>

#include <unordered_map>
#include <unordered_set>

#include "platform/src/handle.hpp"
#include "platform/src/windows/command_line_split.hpp"
#include "platform/src/windows/text.hpp"

namespace nembra::platform {
namespace {

// NtQueryInformationProcess's class for another process's command line (Windows 8.1 and later).
constexpr auto process_command_line_information = static_cast<PROCESSINFOCLASS>(60);

struct Snapshot {
    DWORD pid;
    DWORD parent;
    std::wstring name;
};

std::vector<Snapshot> snapshot_processes() {
    std::vector<Snapshot> out;
    UniqueHandle snapshot(reinterpret_cast<NativeHandle>(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0)));
    if (!snapshot) return out;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(reinterpret_cast<HANDLE>(snapshot.get()), &entry); more;
         more = ::Process32NextW(reinterpret_cast<HANDLE>(snapshot.get()), &entry))
        out.push_back({entry.th32ProcessID, entry.th32ParentProcessID, entry.szExeFile});
    return out;
}

std::string executable_of(HANDLE process) {
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD size = static_cast<DWORD>(path.size());
        if (::QueryFullProcessImageNameW(process, 0, path.data(), &size)) {
            path.resize(size);
            return narrow(path);
        }
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return {};
        path.resize(path.size() * 4);
    }
    return {};
}

// The command line from the process's own memory, where the system keeps it (its environment
// block's parameters), for a system that does not hand it out (Wine, Windows before 8.1).
std::wstring command_line_from_memory(HANDLE process) {
    PROCESS_BASIC_INFORMATION basic{};
    ULONG size = 0;
    if (::NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, &size) != 0 ||
        basic.PebBaseAddress == nullptr)
        return {};
    // The 64-bit layout: PEB.ProcessParameters at 0x20, its CommandLine at 0x70.
    const auto read = [&](const void* at, void* into, std::size_t bytes) {
        SIZE_T got = 0;
        return ::ReadProcessMemory(process, at, into, bytes, &got) && got == bytes;
    };
    void* parameters = nullptr;
    UNICODE_STRING line{};
    if (!read(reinterpret_cast<const unsigned char*>(basic.PebBaseAddress) + 0x20, &parameters, sizeof parameters) ||
        parameters == nullptr ||
        !read(reinterpret_cast<const unsigned char*>(parameters) + 0x70, &line, sizeof line) ||
        line.Buffer == nullptr || line.Length == 0 || line.Length % 2 != 0)
        return {};
    std::wstring text(line.Length / sizeof(wchar_t), L'\0');
    if (!read(line.Buffer, text.data(), line.Length)) return {};
    return text;
}

std::wstring command_line_of(HANDLE process) {
    ULONG size = 0;
    (void)::NtQueryInformationProcess(process, process_command_line_information, nullptr, 0, &size);
    if (size >= sizeof(UNICODE_STRING) && size <= (1u << 20)) {
        std::vector<std::uint64_t> buffer((size + 7) / 8);
        if (::NtQueryInformationProcess(process, process_command_line_information, buffer.data(), size, &size) == 0) {
            const auto* line = reinterpret_cast<const UNICODE_STRING*>(buffer.data());
            if (line->Buffer != nullptr && line->Length != 0)
                return std::wstring(line->Buffer, line->Length / sizeof(wchar_t));
        }
    }
    return command_line_from_memory(process);
}

// Split as the program's own C runtime splits it.
std::vector<std::string> arguments_of(HANDLE process) { return split_command_line(command_line_of(process)); }

}  // namespace

std::vector<ProcessRecord> read_process_table() {
    std::vector<ProcessRecord> table;
    for (const Snapshot& process : snapshot_processes()) {
        ProcessRecord record;
        record.pid = process.pid;
        record.name = narrow(process.name);
        // Another user's process lets only its image name be read, or nothing: what cannot be
        // read stays empty.
        HANDLE process_handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, process.pid);
        if (process_handle == nullptr)
            process_handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process.pid);
        if (process_handle != nullptr) {
            UniqueHandle owned(reinterpret_cast<NativeHandle>(process_handle));
            record.executable_path = executable_of(process_handle);
            record.arguments = arguments_of(process_handle);
        }
        table.push_back(std::move(record));
    }
    return table;
}

void kill_process_group_of(std::int64_t pid) {
    // Windows has no process groups: the process and every process it started, found through
    // the parent each one names, end together (the debuggee and what it ran). The editor is
    // never among them.
    const DWORD own = ::GetCurrentProcessId();
    if (pid <= 0 || pid > 0xFFFFFFFFLL || static_cast<DWORD>(pid) == own) return;
    const std::vector<Snapshot> processes = snapshot_processes();
    std::unordered_map<DWORD, std::vector<DWORD>> children;
    for (const Snapshot& p : processes)
        if (p.pid != p.parent) children[p.parent].push_back(p.pid);
    std::vector<DWORD> doomed{static_cast<DWORD>(pid)};
    std::unordered_set<DWORD> seen{static_cast<DWORD>(pid), own};
    for (std::size_t at = 0; at < doomed.size(); ++at)
        for (DWORD child : children[doomed[at]])
            if (seen.insert(child).second) doomed.push_back(child);
    for (DWORD target : doomed) {
        HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, target);
        if (process == nullptr) continue;
        ::TerminateProcess(process, 1);
        ::CloseHandle(process);
    }
}

}  // namespace nembra::platform

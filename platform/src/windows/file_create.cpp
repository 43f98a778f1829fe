#include "platform/src/file_create.hpp"

#include <windows.h>

#include <sddl.h>
#include <winioctl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fmt/format.h>
#include <optional>
#include <string>
#include <vector>

#include "platform/src/file_create_shared.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/windows/file_handle.hpp"
#include "platform/src/windows/reparse_data.hpp"
#include "platform/src/windows/text.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {

namespace {

// Windows has no permission bits: a mode without write bits makes the file read-only, and
// the file takes its directory's access list as any new file does.
DWORD attributes_for(unsigned mode) { return (mode & 0222) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL; }

// CREATE_NEW fails on any name that exists, a dangling link included.
std::expected<UniqueHandle, IoError> create_exclusive(const std::filesystem::path& path, DWORD access, unsigned mode) {
    return open_file_handle(path, access, CREATE_NEW, attributes_for(mode) | FILE_FLAG_OPEN_REPARSE_POINT);
}

// Removes `path` when it is ours to remove: a regular file of this user, with no other name,
// that no writer holds locked. It is deleted through the handle that was looked at and locked,
// so the very file that was checked is the one that goes.
bool remove_abandoned_file(const std::filesystem::path& path) {
    auto held = open_file_handle(path, GENERIC_READ | DELETE | READ_CONTROL, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    if (!held) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(win_handle(held->get()), &info) || ::GetFileType(win_handle(held->get())) != FILE_TYPE_DISK ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) || info.nNumberOfLinks != 1)
        return false;
    auto ours = owned_by_current_user(held->get());
    if (!ours || !*ours) return false;
    if (!try_lock_exclusive(held->get())) return false;
    FILE_DISPOSITION_INFO gone{TRUE};
    return ::SetFileInformationByHandle(win_handle(held->get()), FileDispositionInfo, &gone, sizeof gone);
}

struct FoundEntry {
    std::string name;
    DWORD attributes;
};

std::vector<FoundEntry> entries_of(const std::filesystem::path& dir) {
    std::vector<FoundEntry> out;
    WIN32_FIND_DATAW found;
    HANDLE search =
        ::FindFirstFileExW(win32_path(dir / L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return out;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") out.push_back(FoundEntry{narrow(name), found.dwFileAttributes});
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return out;
}

}  // namespace

std::string sibling_name(const std::filesystem::path& target) {
    std::string name = narrow(target.filename().native());
    return name.empty() ? "file" : name;
}

std::vector<std::string> remove_abandoned_temporaries(
    const std::filesystem::path& dir, const std::function<std::optional<long>(std::string_view)>& writer_of) {
    std::vector<std::string> removed;
    // Judged by the writer's lock alone: its process id may belong to another process by now.
    for (const FoundEntry& entry : entries_of(dir)) {
        if (entry.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        if (writer_of(entry.name) && remove_abandoned_file(dir / widen(entry.name))) removed.push_back(entry.name);
    }
    return removed;
}

std::vector<std::string> remove_abandoned_directories(
    const std::filesystem::path& dir, const std::function<std::optional<long>(std::string_view)>& writer_of) {
    std::vector<std::string> removed;
    for (const FoundEntry& entry : entries_of(dir)) {
        if ((entry.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != FILE_ATTRIBUTE_DIRECTORY)
            continue;
        auto writer = writer_of(entry.name);
        // An install's directory holds no lock of its writer's: its process id is all there is.
        if (!writer || *writer == current_process_id() || process_exists(*writer)) continue;
        const auto path = dir / widen(entry.name);
        auto held = open_file_handle(path, READ_CONTROL | FILE_READ_ATTRIBUTES, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS);
        if (!held) continue;
        auto link = names_link(held->get());
        auto ours = owned_by_current_user(held->get());
        if (!link || *link || !ours || !*ours) continue;
        held->reset();
        if (remove_tree_nofollow(path)) removed.push_back(entry.name);
    }
    return removed;
}

bool process_exists(long pid) {
    if (pid <= 0) return false;
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    // One we may not look at exists all the same.
    if (process == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    // A process that has ended lingers while someone holds a handle to it; it runs no more.
    const bool running = !::GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

std::expected<UniqueHandle, IoError> create_new_file(const std::filesystem::path& path, unsigned mode) {
    return create_exclusive(path, GENERIC_WRITE, mode);
}

std::expected<void, IoError> write_file_truncating(const std::filesystem::path& path, std::string_view bytes) {
    // Opened as the reparse point itself, so that a link is refused rather than followed; cut
    // to nothing afterwards, which keeps the file's attributes as O_TRUNC does.
    auto fd = open_file_handle(path, GENERIC_WRITE | FILE_READ_ATTRIBUTES, OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT);
    if (!fd) return std::unexpected(fd.error());
    auto link = names_link(fd->get());
    if (!link) return std::unexpected(link.error());
    if (*link) return std::unexpected(link_refusal());
    if (auto cut = set_length(fd->get(), 0); !cut) return cut;
    return write_all(fd->get(), bytes);
}

std::filesystem::path path_of_name(const std::string& name) { return widen(name); }

std::expected<UniqueHandle, IoError> create_exclusive_for_update(const std::filesystem::path& path, unsigned mode) {
    return create_exclusive(path, GENERIC_READ | GENERIC_WRITE, mode);
}

std::expected<void, IoError> link_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!::CreateHardLinkW(win32_path(to).c_str(), win32_path(from).c_str(), nullptr))
        return std::unexpected(last_windows_error());
    auto dir = to.parent_path();
    return sync_directory(dir.empty() ? std::filesystem::path(".") : dir);
}

namespace {

// FILE_DISPOSITION_INFO_EX and its flags, which the compiler's headers lack.
struct DispositionEx {
    DWORD flags;
};
constexpr DWORD dispose_delete = 0x1, dispose_posix_semantics = 0x2, dispose_ignore_read_only = 0x10;
constexpr auto disposition_info_ex = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);

}  // namespace

std::expected<void, IoError> remove_file(const std::filesystem::path& path) {
    if (::DeleteFileW(win32_path(path).c_str())) return {};
    const DWORD code = ::GetLastError();
    if (code != ERROR_ACCESS_DENIED) return std::unexpected(windows_error(code));
    // A read-only file goes too, as unlink(2) ignores the mode: through a handle, by the
    // delete that ignores the attribute, else with the attribute cleared on that same file.
    auto fd = open_file_handle(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT);
    if (!fd) return std::unexpected(windows_error(code));
    const HANDLE h = win_handle(fd->get());
    DispositionEx ex{dispose_delete | dispose_posix_semantics | dispose_ignore_read_only};
    if (::SetFileInformationByHandle(h, disposition_info_ex, &ex, sizeof ex)) return {};
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) ||
        !(basic.FileAttributes & FILE_ATTRIBUTE_READONLY))
        return std::unexpected(windows_error(code));
    FILE_BASIC_INFO writable{};
    writable.FileAttributes = (basic.FileAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY}) | FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileInformationByHandle(h, FileBasicInfo, &writable, sizeof writable))
        return std::unexpected(windows_error(code));
    FILE_DISPOSITION_INFO gone{TRUE};
    if (::SetFileInformationByHandle(h, FileDispositionInfo, &gone, sizeof gone)) return {};
    FILE_BASIC_INFO restore{};
    restore.FileAttributes = basic.FileAttributes;
    ::SetFileInformationByHandle(h, FileBasicInfo, &restore, sizeof restore);
    return std::unexpected(windows_error(code));
}

long current_process_id() { return static_cast<long>(::GetCurrentProcessId()); }

// The user's number: the last sub-authority of the user's SID, as the owner of a file reads.
unsigned current_user_id() {
    static const unsigned id = [] {
        PSID sid = nullptr;
        if (!::ConvertStringSidToSidW(current_user_sid_text().c_str(), &sid)) return 0u;
        const UCHAR count = *::GetSidSubAuthorityCount(sid);
        const unsigned out = count == 0 ? 0u : static_cast<unsigned>(*::GetSidSubAuthority(sid, count - 1));
        ::LocalFree(sid);
        return out;
    }();
    return id;
}

std::expected<PathEntry, IoError> inspect_path_entry(const std::filesystem::path& path) {
    // The last component's own attributes: GetFileAttributesW does not follow a link.
    const DWORD attributes = ::GetFileAttributesW(win32_path(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return PathEntry::Missing;
        return std::unexpected(windows_error(code));
    }
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return PathEntry::Other;
    auto fd = open_file_handle(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS);
    if (!fd) return std::unexpected(fd.error());
    auto link = names_link(fd->get());
    if (!link) return std::unexpected(link.error());
    return *link ? PathEntry::Link : PathEntry::Other;
}

std::expected<std::filesystem::path, IoError> read_link_text(const std::filesystem::path& path) {
    auto fd = open_file_handle(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS);
    if (!fd) return std::unexpected(fd.error());
    std::vector<unsigned char> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD got = 0;
    if (!::DeviceIoControl(win_handle(fd->get()), FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                           static_cast<DWORD>(buffer.size()), &got, nullptr))
        return std::unexpected(last_windows_error());
    return link_text_of_reparse_data(buffer.data(), got);
}

}  // namespace nembra::platform

#include "platform/src/crash_files.hpp"

#include <windows.h>

#include "platform/src/windows/private_security.hpp"
#include "platform/src/windows/relative_files.hpp"

namespace nembra::platform {
namespace {

// The last error belongs to whatever the crash interrupted.
class KeptLastError {
public:
    KeptLastError() noexcept : saved_(::GetLastError()) {}
    ~KeptLastError() { ::SetLastError(saved_); }
    KeptLastError(const KeptLastError&) = delete;
    KeptLastError& operator=(const KeptLastError&) = delete;

private:
    DWORD saved_;
};

// A folder's path, converted on the stack.
struct WidePath {
    wchar_t text[4096];
    bool ok;
    explicit WidePath(const char* path) noexcept {
        const std::string_view view(path);
        const int n = widen_into(view, text, sizeof text / sizeof text[0] - 1);
        ok = n > 0;
        text[ok ? n : 0] = L'\0';
    }
};

// The folder itself, never what a link in its place leads to; null unless it is a folder.
HANDLE open_folder(const wchar_t* path, DWORD access) noexcept {
    HANDLE dir = ::CreateFileW(path, access | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (dir == INVALID_HANDLE_VALUE) return nullptr;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(dir, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        is_link_handle(dir)) {
        ::CloseHandle(dir);
        return nullptr;
    }
    return dir;
}

bool write_all_to(HANDLE file, std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 0x100000 ? 0x100000 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool write_text(HANDLE file, CrashTextSource source, const void* text) noexcept {
    std::uint64_t offset = 0;
    for (;;) {
        const std::string_view piece = source(text, offset);
        if (piece.empty()) return true;
        if (!write_all_to(file, piece)) return false;
        offset += piece.size();
    }
}

}  // namespace

bool make_crash_folder(const char* path, bool tighten) noexcept {
    KeptLastError kept;
    const WidePath wide(path);
    if (!wide.ok) return false;
    PrivateSecurity security;
    if (!::CreateDirectoryW(wide.text, security.attributes()) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    HANDLE dir = open_folder(wide.text, tighten ? READ_CONTROL | WRITE_DAC : 0);
    if (dir == nullptr) return false;
    bool ok = true;
    // The owner alone, whatever the folder allowed before; protected, so the parent's entries
    // no longer reach in.
    if (tighten)
        ok = security.valid() &&
             ::SetKernelObjectSecurity(dir, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                       security.descriptor());
    ::CloseHandle(dir);
    return ok;
}

bool write_crash_file(const char* dir, const char* temporary, const char* name, CrashTextSource source,
                      const void* text) noexcept {
    KeptLastError kept;
    const WidePath wide_dir(dir);
    wchar_t wide_temporary[max_entry_name], wide_name[max_entry_name];
    const int temporary_length = widen_into(temporary, wide_temporary, max_entry_name);
    const int name_length = widen_into(name, wide_name, max_entry_name);
    if (!wide_dir.ok || temporary_length <= 0 || name_length <= 0) return false;
    HANDLE folder = open_folder(wide_dir.text, FILE_ADD_FILE | FILE_TRAVERSE);
    if (folder == nullptr) return false;
    PrivateSecurity security;
    RelativeOpen how;
    how.access = GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES;
    how.share = 0;
    how.disposition = FILE_CREATE;
    how.options = FILE_NON_DIRECTORY_FILE;
    how.security = security.valid() ? security.descriptor() : nullptr;
    HANDLE file = nullptr;
    bool ok = open_relative(folder, {wide_temporary, static_cast<std::size_t>(temporary_length)}, how, &file) == 0;
    if (ok) {
        ok = write_text(file, source, text) && ::FlushFileBuffers(file);
        // Never over a file that has the name: the copy gets a name of its own or none. The
        // rename is of the handle, so it is the file just written that gets the name.
        ok = ok && rename_handle(file, folder, {wide_name, static_cast<std::size_t>(name_length)}, false) == 0;
        if (!ok) (void)delete_handle(file);
        ::CloseHandle(file);
        // A folder's own entries need no flush here: NTFS journals them.
    }
    ::CloseHandle(folder);
    return ok;
}

void crash_message(std::string_view bytes) noexcept {
    KeptLastError kept;
    HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
    (void)write_all_to(err, bytes);
}

}  // namespace nembra::platform

/*
 * Opens files and directories by path or relative to a directory handle, tells links from files,
 * and removes trees without entering links. Paths pass through win32_path before they reach a
 * path-based call, and failures come back as IoError; a failed CreateFileW goes through
 * open_failure first, which may find a more exact code. The user's SID is looked up once per
 * process and shared by the owner-only descriptor and the ownership check.
 */
#include "platform/src/windows/file_handle.hpp"

#include <aclapi.h>
#include <sddl.h>
#include <winternl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {

std::wstring win32_path(const std::filesystem::path& path) {
    std::wstring text = path.native();
    std::replace(text.begin(), text.end(), L'/', L'\\');
    // CreateDirectoryW stops at 248 characters where the others stop at 260.
    if (text.size() < 240 || !path.is_absolute() || text.starts_with(L"\\\\?\\")) return text;
    // The long form takes every character as it stands: no "." or ".." are resolved in it.
    text = path.lexically_normal().native();
    std::replace(text.begin(), text.end(), L'/', L'\\');
    // A share path already begins with two backslashes, which the UNC prefix replaces:
    // \\server\share\f becomes \\?\UNC\server\share\f, while C:\d\f becomes \\?\C:\d\f.
    if (text.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + text.substr(2);
    return L"\\\\?\\" + text;
}

std::expected<UniqueHandle, IoError> open_file_handle(const std::filesystem::path& path, DWORD access,
                                                      DWORD disposition, DWORD flags, SECURITY_ATTRIBUTES* security) {
    HANDLE h = ::CreateFileW(win32_path(path).c_str(), access, share_everything, security, disposition, flags, nullptr);
    // The error code is taken before open_failure runs, whose attribute queries set the last error
    // themselves.
    if (h == INVALID_HANDLE_VALUE) return std::unexpected(open_failure(path, ::GetLastError()));
    return UniqueHandle(native_handle_of(h));
}

std::expected<UniqueHandle, IoError> open_relative(NativeHandle dir, std::wstring_view name, ACCESS_MASK access) {
    UNICODE_STRING text;
    text.Buffer = const_cast<wchar_t*>(name.data());
    // Counted in bytes, without a terminator, so a view into a longer string works: the four
    // characters of "a.db" give 8.
    text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    text.MaximumLength = text.Length;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, win_handle(dir), nullptr);
    IO_STATUS_BLOCK status{};
    HANDLE h = nullptr;
    // FILE_SYNCHRONOUS_IO_NONALERT is valid only with SYNCHRONIZE access, so that right is added
    // to whatever the caller asks for.
    const NTSTATUS result =
        ::NtOpenFile(&h, access | SYNCHRONIZE, &attributes, &status, share_everything,
                     FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT | FILE_SYNCHRONOUS_IO_NONALERT);
    // An NT call returns its failure as a status and leaves the last error alone, so the status
    // itself is translated.
    if (result < 0) return std::unexpected(windows_error(::RtlNtStatusToDosError(result)));
    return UniqueHandle(native_handle_of(h));
}

bool is_link_tag(DWORD reparse_tag) { return IsReparseTagNameSurrogate(reparse_tag); }

std::expected<bool, IoError> names_link(NativeHandle handle) {
    if (::GetFileType(win_handle(handle)) != FILE_TYPE_DISK) return false;  // a pipe or a device
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (!::GetFileInformationByHandleEx(win_handle(handle), FileAttributeTagInfo, &info, sizeof info))
        return std::unexpected(last_windows_error());
    // The tag means something only when the reparse attribute is set, so both are tested.
    return (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && is_link_tag(info.ReparseTag);
}

IoError link_refusal() {
    return IoError{IoErrorKind::Other, "The path is a symbolic link, which is not followed (os error 681)",
                   error_stopped_on_link};
}

IoError open_failure(const std::filesystem::path& path, DWORD code) {
    if (code == ERROR_PATH_NOT_FOUND) {
        // Climbs to the nearest ancestor that exists. For C:\a\f.txt\x\y with f.txt a file, the
        // query of x fails, f.txt answers without the directory bit, and the result is
        // ERROR_DIRECTORY. If the nearest one is a directory, the original code stands.
        for (auto at = path.parent_path(); !at.empty(); at = at.parent_path()) {
            const DWORD attributes = ::GetFileAttributesW(win32_path(at).c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES) {
                if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return windows_error(ERROR_DIRECTORY);
                break;
            }
            // A root is its own parent, so without this stop a missing drive would loop forever.
            if (at == at.parent_path()) break;
        }
    }
    return windows_error(code);
}

namespace {

struct UserSid {
    std::vector<unsigned char> sid;
    std::wstring text;
};

// Filled on the first call and kept, failures included: both fields stay empty if the token cannot
// be read, and the text alone if only the conversion fails.
const UserSid& user_sid() {
    static const UserSid user = [] {
        UserSid out;
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return out;
        DWORD size = 0;
        ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        // The call before this one fails by design and only reports how many bytes are needed.
        std::vector<unsigned char> buffer(size);
        if (size != 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
            PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
            const auto* bytes = static_cast<const unsigned char*>(sid);
            // The SID lies inside the local buffer, so its bytes are copied out to outlive it.
            out.sid.assign(bytes, bytes + ::GetLengthSid(sid));
            wchar_t* text = nullptr;
            if (::ConvertSidToStringSidW(sid, &text)) {
                out.text = text;
                ::LocalFree(text);
            }
        }
        ::CloseHandle(token);
        return out;
    }();
    return user;
}

}  // namespace

const std::wstring& current_user_sid_text() { return user_sid().text; }

SECURITY_ATTRIBUTES* owner_only_security() {
    static SECURITY_ATTRIBUTES attributes = [] {
        SECURITY_ATTRIBUTES out{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
        // Protected: nothing of the parent's list is inherited; OICI: files and folders made
        // inside get the same single entry.
        const std::wstring text = L"D:P(A;OICI;FA;;;" + user_sid().text + L")";
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (!user_sid().text.empty() &&
            ::ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
            out.lpSecurityDescriptor = descriptor;  // kept for the life of the process
        return out;
    }();
    // Null means that no owner-only descriptor could be built, for want of the SID text or because
    // the conversion failed. The outcome of the first call holds for the whole process.
    return attributes.lpSecurityDescriptor ? &attributes : nullptr;
}

std::expected<bool, IoError> owned_by_current_user(NativeHandle handle) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD result = ::GetSecurityInfo(win_handle(handle), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                           nullptr, nullptr, nullptr, &descriptor);
    if (result != ERROR_SUCCESS) return std::unexpected(windows_error(result));
    const auto& user = user_sid().sid;
    // The owner points into the descriptor, so the comparison must come before the descriptor is
    // freed. An unknown user or a file without an owner gives false, not an error.
    const bool same = owner != nullptr && !user.empty() &&
                      ::EqualSid(owner, const_cast<unsigned char*>(user.data()));
    ::LocalFree(descriptor);
    return same;
}

// Works depth first, since RemoveDirectoryW takes only an empty directory. One failure does not
// stop the rest: siblings are still removed, and the first error is the one returned.
std::expected<void, IoError> remove_tree_nofollow(const std::filesystem::path& path) {
    const std::wstring at = win32_path(path);
    const DWORD attributes = ::GetFileAttributesW(at.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = ::GetLastError();
        // A path that is already gone counts as removed, also when it vanishes between the
        // parent's listing and this call.
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return {};
        return std::unexpected(windows_error(code));
    }
    std::expected<void, IoError> result;
    const bool directory = attributes & FILE_ATTRIBUTE_DIRECTORY;
    // A link to a directory is a directory entry of its own: removed, never entered.
    if (directory && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW found;
        HANDLE search = ::FindFirstFileExW(win32_path(path / L"*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring_view name = found.cFileName;
                // Following these two entries would recurse into the same directory or climb out
                // of the tree. The continue still runs the loop's FindNextFileW condition.
                if (name == L"." || name == L"..") continue;
                auto removed = remove_tree_nofollow(path / found.cFileName);
                if (!removed && result) result = removed;
            } while (::FindNextFileW(search, &found));
            ::FindClose(search);
        }
    }
    // DeleteFileW refuses a read-only file, so the attribute is cleared first.
    if (!directory && (attributes & FILE_ATTRIBUTE_READONLY))
        ::SetFileAttributesW(at.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    // After a failed child the directory is not empty and this fails too, but the child's error,
    // which is the cause, is kept.
    if (!(directory ? ::RemoveDirectoryW(at.c_str()) : ::DeleteFileW(at.c_str())) && result)
        result = std::unexpected(last_windows_error());
    return result;
}

// The constant is 1970 in FILETIME units: 116444736010000000 is 10000000 units later, which gives
// 1000000000 ns, one second.
std::int64_t unix_ns(std::int64_t filetime) { return (filetime - 116444736000000000LL) * 100; }

}  // namespace nembra::platform

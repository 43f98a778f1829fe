/*
 * Maps owners, permission bits and access lists onto what Windows keeps for a file. Owner and
 * group become plain numbers taken from their SIDs, the write bits become the read-only attribute,
 * and the access list stands in for extended attributes. Both functions that change a file through
 * its handle read the result back and report PermissionDenied if it differs from what was asked,
 * so success means the state was confirmed.
 */
#include "platform/src/file_attributes.hpp"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <string>

#include "platform/src/file_identity.hpp"
#include "platform/src/windows/file_handle.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {

namespace {

// A user's or group's number is the last sub-authority of its SID (its relative id).
std::uint32_t relative_id(PSID sid) {
    // A missing or malformed SID reads as 0, so callers get a number in every case.
    if (sid == nullptr || !::IsValidSid(sid)) return 0;
    const UCHAR count = *::GetSidSubAuthorityCount(sid);
    // For S-1-5-21-1-2-3-1001 the count is 5 and index 4 yields 1001.
    return count == 0 ? 0 : *::GetSidSubAuthority(sid, count - 1);
}

// The handle's security descriptor, parts as asked.
struct Security {
    // The one allocation here: owner, group and dacl point inside it, so they must not be freed
    // themselves or used after this object is gone.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PSID owner = nullptr;
    PSID group = nullptr;
    PACL dacl = nullptr;
    ~Security() { ::LocalFree(descriptor); }
};

std::expected<void, IoError> read_security(HANDLE h, SECURITY_INFORMATION parts, Security& out) {
    const DWORD result =
        ::GetSecurityInfo(h, SE_FILE_OBJECT, parts, &out.owner, &out.group, &out.dacl, nullptr, &out.descriptor);
    // GetSecurityInfo returns its error code directly, so the last-error value is not consulted.
    if (result != ERROR_SUCCESS) return std::unexpected(windows_error(result));
    return {};
}

// The access list in SDDL, with its protection: equal texts, equal lists.
std::expected<std::wstring, IoError> access_list_text(NativeHandle fd) {
    Security security;
    if (auto read = read_security(win_handle(fd), DACL_SECURITY_INFORMATION, security); !read)
        return std::unexpected(read.error());
    wchar_t* text = nullptr;
    if (!::ConvertSecurityDescriptorToStringSecurityDescriptorW(security.descriptor, SDDL_REVISION_1,
                                                                DACL_SECURITY_INFORMATION, &text, nullptr))
        return std::unexpected(last_windows_error());
    // Copied so that the system's buffer can be freed before returning.
    std::wstring out = text;
    ::LocalFree(text);
    return out;
}

// A handle with the rights to read and change the access list, whatever `fd` was opened with.
std::expected<UniqueHandle, IoError> reopen_for_security(NativeHandle fd) {
    // Reopening from the handle reaches the same file even if its path has been renamed or
    // replaced meanwhile. The backup flag lets this work for directories too.
    HANDLE h = ::ReOpenFile(win_handle(fd), READ_CONTROL | WRITE_DAC, share_everything, FILE_FLAG_BACKUP_SEMANTICS);
    if (h == INVALID_HANDLE_VALUE) return std::unexpected(last_windows_error());
    return UniqueHandle(native_handle_of(h));
}

}  // namespace

std::expected<FileOwner, IoError> query_file_owner(NativeHandle fd) {
    Security security;
    if (auto read = read_security(win_handle(fd), OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION, security);
        !read)
        return std::unexpected(read.error());
    return FileOwner{relative_id(security.owner), relative_id(security.group)};
}

std::expected<void, IoError> set_owner_and_mode(NativeHandle fd, FileOwner owner, std::uint32_t mode) {
    auto before = query_file_owner(fd);
    if (!before) return std::unexpected(before.error());
    // Another owner takes the restore privilege, which the editor does not ask for.
    if (*before != owner)
        return std::unexpected(IoError::custom(IoErrorKind::PermissionDenied, "the file's owner cannot be changed"));
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(win_handle(fd), FileBasicInfo, &basic, sizeof basic))
        return std::unexpected(last_windows_error());
    // Read-only is set only when no one may write: 0444 & 0222 is 0 and sets it, while 0644 & 0222
    // is 0200 and clears it. The other attributes are carried over.
    const DWORD wanted = (mode & 0222) == 0 ? basic.FileAttributes | FILE_ATTRIBUTE_READONLY
                                            : basic.FileAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY};
    if (wanted != basic.FileAttributes) {
        FILE_BASIC_INFO change{};  // zero times: left as they are
        // Zero attributes would mean "leave unchanged", so a file whose sole attribute was
        // read-only would stay so; FILE_ATTRIBUTE_NORMAL says "none" explicitly.
        change.FileAttributes = wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted;
        if (!::SetFileInformationByHandle(win_handle(fd), FileBasicInfo, &change, sizeof change))
            return std::unexpected(last_windows_error());
    }
    // Bits the read-only attribute cannot say (0644, execute bits) did not take.
    auto after = query_file_identity(fd);
    if (!after) return std::unexpected(after.error());
    // Compared over the twelve permission bits, file-type bits in `mode` being masked off. A
    // mismatch is reported after the attribute was written, and that change is not undone.
    if (after->mode != (mode & 07777))
        return std::unexpected(IoError::custom(IoErrorKind::PermissionDenied,
                                               "the owner, group or permission bits did not take"));
    return {};
}

std::expected<void, IoError> copy_permission_bits(const std::filesystem::path& from, const std::filesystem::path& to) {
    const DWORD source = ::GetFileAttributesW(win32_path(from).c_str());
    if (source == INVALID_FILE_ATTRIBUTES) return std::unexpected(last_windows_error());
    const std::wstring target = win32_path(to);
    const DWORD present = ::GetFileAttributesW(target.c_str());
    if (present == INVALID_FILE_ATTRIBUTES) return std::unexpected(last_windows_error());
    // Only the read-only bit comes from the source; the rest stays the target's. A target of 0x21
    // (archive, read-only) with a writable source becomes 0x20.
    DWORD wanted = (present & ~DWORD{FILE_ATTRIBUTE_READONLY}) | (source & FILE_ATTRIBUTE_READONLY);
    if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
    // No write is made when the target already agrees, so a matching file needs no right to change
    // its attributes.
    if (wanted != present && !::SetFileAttributesW(target.c_str(), wanted)) return std::unexpected(last_windows_error());
    return {};
}

// What a Windows file carries besides its bytes, for a replacement to carry too, is its access
// list: the one of `from` is given to `to`, inherited entries coming again from `to`'s directory.
std::expected<void, IoError> copy_extended_attributes(NativeHandle from, NativeHandle to) {
    Security source;
    if (auto read = read_security(win_handle(from), DACL_SECURITY_INFORMATION, source); !read)
        return std::unexpected(read.error());
    // Whether the list is shut off from inheritance lives in the descriptor's control bits, not in
    // the list itself, so it is read separately.
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (!::GetSecurityDescriptorControl(source.descriptor, &control, &revision))
        return std::unexpected(last_windows_error());
    auto target = reopen_for_security(to);
    if (!target) return std::unexpected(target.error());
    // The protection is stated either way: a protected source blocks inheritance on the target,
    // and an unprotected one turns it back on even if the target had blocked it.
    const SECURITY_INFORMATION parts =
        DACL_SECURITY_INFORMATION |
        ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION);
    const DWORD result =
        ::SetSecurityInfo(win_handle(target->get()), SE_FILE_OBJECT, parts, nullptr, nullptr, source.dacl, nullptr);
    if (result != ERROR_SUCCESS) return std::unexpected(windows_error(result));
    // Inherited entries depend on the target's directory, so a successful call does not prove the
    // lists equal; both are read again and compared.
    auto same = same_extended_attributes(from, to);
    if (!same) return std::unexpected(same.error());
    if (!*same)
        return std::unexpected(IoError::custom(IoErrorKind::PermissionDenied, "the access list did not take"));
    return {};
}

std::expected<bool, IoError> same_extended_attributes(NativeHandle a, NativeHandle b) {
    auto first = access_list_text(a);
    if (!first) return std::unexpected(first.error());
    auto second = access_list_text(b);
    if (!second) return std::unexpected(second.error());
    // The comparison is of text, so the same entries in a different order count as different.
    return *first == *second;
}

}  // namespace nembra::platform

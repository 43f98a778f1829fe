/*
 * Opens, renames and deletes entries through native NT calls that take handles, and a name under a
 * directory handle where one is needed. open_relative first opens the entry as itself with
 * open_as_is, reads its reparse tag, and opens it again only when the tag does not stand for
 * another name. These calls return a raw NTSTATUS, which nt_error turns into an IoError.
 */
#include "platform/src/windows/relative_files.hpp"

#include <cstring>

#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {
namespace {

constexpr NTSTATUS status_success = 0;
constexpr NTSTATUS status_invalid_parameter = static_cast<NTSTATUS>(0xC000000DL);
constexpr NTSTATUS status_name_too_long = static_cast<NTSTATUS>(0xC0000106L);

// FileDispositionInformationEx's flags (ntifs.h).
constexpr ULONG disposition_delete = 0x1;
constexpr ULONG disposition_posix_semantics = 0x2;
constexpr ULONG disposition_ignore_readonly = 0x10;
constexpr auto file_disposition_information_ex = static_cast<FILE_INFORMATION_CLASS>(64);
constexpr auto file_disposition_information = static_cast<FILE_INFORMATION_CLASS>(13);
constexpr auto file_attribute_tag_information = static_cast<FILE_INFORMATION_CLASS>(35);

// The system fills this in place, so the order and size of the fields must stay those of the
// attribute tag information.
struct AttributeTag {
    ULONG attributes;
    ULONG reparse_tag;
};

NTSTATUS open_as_is(HANDLE dir, std::wstring_view name, const RelativeOpen& how, ULONG extra, HANDLE* out) noexcept {
    UNICODE_STRING text;
    // The name is neither copied nor terminated: the byte length below bounds it, and the view has
    // to last only for this call.
    text.Buffer = const_cast<wchar_t*>(name.data());
    text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    text.MaximumLength = text.Length;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, dir, how.security);
    IO_STATUS_BLOCK io{};
    HANDLE handle = nullptr;
    // SYNCHRONIZE is added because NtCreateFile refuses FILE_SYNCHRONOUS_IO_NONALERT without it.
    const NTSTATUS status =
        ::NtCreateFile(&handle, how.access | SYNCHRONIZE, &attributes, &io, nullptr, how.attributes, how.share,
                       how.disposition, how.options | FILE_SYNCHRONOUS_IO_NONALERT | extra, nullptr, 0);
    *out = status == status_success ? handle : nullptr;
    return status;
}

}  // namespace

bool is_link_handle(HANDLE handle) noexcept {
    AttributeTag tag{};
    IO_STATUS_BLOCK io{};
    if (::NtQueryInformationFile(handle, &io, &tag, sizeof tag, file_attribute_tag_information) != status_success)
        return false;
    return (tag.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsReparseTagNameSurrogate(tag.reparse_tag);
}

NTSTATUS open_relative(HANDLE dir, std::wstring_view name, const RelativeOpen& how, HANDLE* out) noexcept {
    // UNICODE_STRING holds its length in bytes in 16 bits. The limit is 32760 units; a name of
    // 32768 would wrap to length 0 in open_as_is.
    if (name.size() * sizeof(wchar_t) > 0xFFF0) return status_name_too_long;
    // FILE_OPEN_REPARSE_POINT opens a link as itself; only what is no link is opened again,
    // following it. A new entry is never a reparse point.
    NTSTATUS status = open_as_is(dir, name, how, FILE_OPEN_REPARSE_POINT, out);
    if (status != status_success || how.disposition == FILE_CREATE) return status;
    AttributeTag tag{};
    IO_STATUS_BLOCK io{};
    // A link fails the last test and keeps the first handle, so success can mean a handle on the
    // link itself; is_link_handle tells the two apart.
    if (::NtQueryInformationFile(*out, &io, &tag, sizeof tag, file_attribute_tag_information) == status_success &&
        (tag.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !IsReparseTagNameSurrogate(tag.reparse_tag)) {
        ::CloseHandle(*out);
        // The first handle is closed by now, as it could conflict with how.share. open_as_is
        // overwrites *out, so a failure leaves null there and not the closed handle.
        status = open_as_is(dir, name, how, 0, out);
    }
    return status;
}

NTSTATUS rename_handle(HANDLE file, HANDLE dir, std::wstring_view name, bool replace) noexcept {
    // The information's fixed part and a name of up to max_entry_name units, on the stack.
    alignas(FILE_RENAME_INFORMATION) unsigned char buffer[sizeof(FILE_RENAME_INFORMATION) +
                                                         (max_entry_name + 1) * sizeof(wchar_t)]{};
    // Must come before the memcpy, which would otherwise run past the buffer on the stack.
    if (name.size() > max_entry_name) return status_name_too_long;
    auto* info = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer);
    info->ReplaceIfExists = replace ? TRUE : FALSE;
    info->RootDirectory = dir;
    // Counted in bytes: a name of 8 units gives 16.
    info->FileNameLength = static_cast<ULONG>(name.size() * sizeof(wchar_t));
    std::memcpy(info->FileName, name.data(), name.size() * sizeof(wchar_t));
    IO_STATUS_BLOCK io{};
    // The fixed part counted whole, as the system checks it, however short the name.
    return ::NtSetInformationFile(file, &io, info, static_cast<ULONG>(sizeof *info + info->FileNameLength),
                                  FileRenameInformation);
}

NTSTATUS delete_handle(HANDLE file) noexcept {
    IO_STATUS_BLOCK io{};
    ULONG flags = disposition_delete | disposition_posix_semantics | disposition_ignore_readonly;
    NTSTATUS status = ::NtSetInformationFile(file, &io, &flags, sizeof flags, file_disposition_information_ex);
    if (status == status_success) return status;
    // A system or file system without the extended form: the name goes with the last handle,
    // and a read-only file only once the attribute is off (put back if it still cannot go).
    BOOLEAN remove = TRUE;
    status = ::NtSetInformationFile(file, &io, &remove, sizeof remove, file_disposition_information);
    FILE_BASIC_INFO basic{};
    // Clearing the attribute can help only a read-only file; otherwise the status of the plain
    // attempt is the answer.
    if (status == status_success || !::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) ||
        (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) == 0)
        return status;
    const DWORD kept = basic.FileAttributes;
    basic.FileAttributes = kept & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    // Zero here would mean "leave the attributes unchanged". A file with only the read-only bit
    // goes from 0x1 to 0, and so needs FILE_ATTRIBUTE_NORMAL to lose it.
    if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic)) return status;
    status = ::NtSetInformationFile(file, &io, &remove, sizeof remove, file_disposition_information);
    if (status != status_success) {
        basic.FileAttributes = kept;
        ::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
    }
    return status;
}

int widen_into(std::string_view text, wchar_t* out, std::size_t capacity) noexcept {
    // MultiByteToWideChar treats a length of zero as an error, so empty text is answered before
    // it.
    if (text.empty()) return 0;
    // With a capacity of 0 the call would return the size needed and write nothing, and that would
    // pass for a converted length. The size limit keeps the cast to int exact.
    if (capacity == 0 || text.size() > 0x7FFFFFFF) return -1;
    const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                        out, static_cast<int>(capacity));
    // Zero stands both for bytes that are not UTF-8 and for a buffer that is too small.
    if (n <= 0) return -1;
    for (int i = 0; i < n; ++i)
        if (out[i] == L'/') out[i] = L'\\';
    // No terminator is written, so the caller must keep this length: "a/b" gives 3 units and
    // nothing after them.
    return n;
}

IoError nt_error(NTSTATUS status) {
    if (status == status_invalid_parameter) return windows_error(ERROR_INVALID_PARAMETER);
    return windows_error(::RtlNtStatusToDosError(status));
}

IoError link_refused_error() {
    constexpr unsigned long stopped_on_symlink = 681;  // ERROR_STOPPED_ON_SYMLINK, not in mingw's headers
    return windows_error(stopped_on_symlink);
}

}  // namespace nembra::platform

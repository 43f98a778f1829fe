#include "platform/src/dir_entries.hpp"

#include <windows.h>
#include <winioctl.h>

#include <aclapi.h>

#include <cstring>

#include "platform/src/windows/directory_reader.hpp"
#include "platform/src/windows/private_security.hpp"
#include "platform/src/windows/relative_files.hpp"
#include "platform/src/windows/reparse_data.hpp"
#include "platform/src/windows/text.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {
namespace {

// The POSIX file types the callers read out of `mode`.
constexpr std::uint32_t type_mask = 0170000;
constexpr std::uint32_t type_fifo = 0010000;
constexpr std::uint32_t type_character = 0020000;
constexpr std::uint32_t type_directory = 0040000;
constexpr std::uint32_t type_regular = 0100000;
constexpr std::uint32_t type_link = 0120000;

// 100 ns ticks since 1601 to nanoseconds since 1970.
std::int64_t unix_ns(FILETIME time) {
    const std::int64_t ticks =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    return (ticks - 116444736000000000LL) * 100;
}

HANDLE raw(NativeHandle handle) { return reinterpret_cast<HANDLE>(handle); }

std::wstring entry_name(const std::string& name) {
    std::wstring wide = widen(name);
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    return wide;
}

// The relative id of the owner's SID, as `current_user_id` gives the user's; 0 when the handle
// may not read its security (it was opened without READ_CONTROL) or the file has no owner.
std::uint32_t owner_id(HANDLE handle) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                          &descriptor) != ERROR_SUCCESS)
        return 0;
    std::uint32_t id = 0;
    if (owner != nullptr && ::IsValidSid(owner)) {
        const UCHAR count = *::GetSidSubAuthorityCount(owner);
        if (count > 0) id = *::GetSidSubAuthority(owner, count - 1);
    }
    ::LocalFree(descriptor);
    return id;
}

std::expected<EntryStatus, IoError> status_of_handle(HANDLE handle) {
    EntryStatus status;
    const DWORD kind = ::GetFileType(handle);
    if (kind == FILE_TYPE_PIPE || kind == FILE_TYPE_CHAR) {
        status.mode = (kind == FILE_TYPE_PIPE ? type_fifo : type_character) | 0600;
        return status;
    }
    DWORD attributes = 0;
    FILETIME created{};
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(handle, &info)) {
        attributes = info.dwFileAttributes;
        created = info.ftCreationTime;
        status.device = info.dwVolumeSerialNumber;
        status.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        status.modified_ns = unix_ns(info.ftLastWriteTime);
        status.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    } else {
        // The same piece by piece, without the file's name: Wine cannot name a file whose
        // directory was renamed after it was opened, and fails the whole call (its volume
        // serial is then unknown too, 0).
        const IoError whole = last_windows_error();
        FILE_BASIC_INFO basic{};
        FILE_STANDARD_INFO standard{};
        FILE_ID_INFO id{};
        if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) ||
            !::GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) ||
            !::GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id))
            return std::unexpected(whole);
        const auto ticks_to_filetime = [](LARGE_INTEGER t) {
            return FILETIME{static_cast<DWORD>(t.QuadPart), static_cast<DWORD>(t.QuadPart >> 32)};
        };
        attributes = basic.FileAttributes;
        status.device = id.VolumeSerialNumber;
        std::memcpy(&status.inode, id.FileId.Identifier, sizeof status.inode);
        created = ticks_to_filetime(basic.CreationTime);
        status.modified_ns = unix_ns(ticks_to_filetime(basic.LastWriteTime));
        status.size = static_cast<std::uint64_t>(standard.EndOfFile.QuadPart);
    }
    // A directory's birth stays 0: Wine's creation time of a directory moves whenever an entry is
    // made or removed in it, which would read as another directory. Its index tells it apart
    // still: NTFS gives a reused file record a new sequence number in the index's top 16 bits.
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) status.birth_ns = unix_ns(created);
    status.owner = owner_id(handle);
    // What the read-only attribute allows, as the file layer reports it too.
    const bool read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (is_link_handle(handle)) status.mode = type_link | 0777;
    else if (attributes & FILE_ATTRIBUTE_DIRECTORY) status.mode = type_directory | 0777;
    else status.mode = type_regular | (read_only ? 0444 : 0666);
    return status;
}

std::expected<UniqueHandle, IoError> open_path(const std::filesystem::path& path, DWORD access, bool follow) {
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    HANDLE handle = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::unexpected(last_windows_error());
    return UniqueHandle(reinterpret_cast<NativeHandle>(handle));
}

// Entry `name` of `dir` opened as `how` says; a link in its place is refused when `refuse_link`.
std::expected<UniqueHandle, IoError> open_at(NativeHandle dir, const std::string& name, const RelativeOpen& how,
                                             bool refuse_link) {
    const std::wstring wide = entry_name(name);
    HANDLE handle = nullptr;
    const NTSTATUS status = open_relative(raw(dir), wide, how, &handle);
    if (status != 0) return std::unexpected(nt_error(status));
    UniqueHandle owned(reinterpret_cast<NativeHandle>(handle));
    if (refuse_link && is_link_handle(handle)) return std::unexpected(link_refused_error());
    return owned;
}

std::expected<void, IoError> must_be_directory(NativeHandle handle) {
    FILE_BASIC_INFO info{};
    if (!::GetFileInformationByHandleEx(raw(handle), FileBasicInfo, &info, sizeof info))
        return std::unexpected(last_windows_error());
    if ((info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return std::unexpected(windows_error(ERROR_DIRECTORY));
    return {};
}

std::filesystem::path final_path(HANDLE handle, std::expected<void, IoError>* error) {
    std::wstring buffer(512, L'\0');
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) {
            *error = std::unexpected(last_windows_error());
            return {};
        }
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(n + 1);
    }
    // The "\\?\" form is the system's own; callers compare with the paths people write.
    if (buffer.starts_with(L"\\\\?\\UNC\\")) buffer.replace(0, 8, L"\\\\");
    else if (buffer.starts_with(L"\\\\?\\")) buffer.erase(0, 4);
    return std::filesystem::path(buffer);
}

constexpr DWORD directory_access = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

}  // namespace

bool EntryStatus::is_directory() const { return (mode & type_mask) == type_directory; }
bool EntryStatus::is_regular() const { return (mode & type_mask) == type_regular; }
bool EntryStatus::is_symlink() const { return (mode & type_mask) == type_link; }

std::expected<EntryStatus, IoError> status_of_path_nofollow(const std::filesystem::path& path) {
    auto handle = open_path(path, FILE_READ_ATTRIBUTES, false);
    if (!handle) return std::unexpected(handle.error());
    return status_of_handle(raw(handle->get()));
}

std::expected<EntryStatus, IoError> status_of_path(const std::filesystem::path& path) {
    auto handle = open_path(path, FILE_READ_ATTRIBUTES, true);
    if (!handle) return std::unexpected(handle.error());
    return status_of_handle(raw(handle->get()));
}

std::expected<EntryStatus, IoError> status_at_nofollow(NativeHandle dir_fd, const std::string& name) {
    // With the right to read the owner where the file's list gives it, as it does its owner.
    RelativeOpen how;
    how.access = FILE_READ_ATTRIBUTES | READ_CONTROL;
    auto handle = open_at(dir_fd, name, how, false);
    if (!handle && handle.error().kind == IoErrorKind::PermissionDenied) handle = open_at(dir_fd, name, RelativeOpen{}, false);
    if (!handle) return std::unexpected(handle.error());
    return status_of_handle(raw(handle->get()));
}

std::expected<EntryStatus, IoError> status_of_fd(NativeHandle fd) { return status_of_handle(raw(fd)); }

std::expected<UniqueHandle, IoError> open_directory_nofollow(const std::filesystem::path& path) {
    auto handle = open_path(path, directory_access, false);
    if (!handle) return std::unexpected(handle.error());
    if (is_link_handle(raw(handle->get()))) return std::unexpected(link_refused_error());
    if (auto is_dir = must_be_directory(handle->get()); !is_dir) return std::unexpected(is_dir.error());
    return handle;
}

std::expected<std::filesystem::path, IoError> canonical_directory_path(const std::filesystem::path& path) {
    auto handle = open_path(path, FILE_READ_ATTRIBUTES, true);
    if (!handle) return std::unexpected(handle.error());
    if (auto is_dir = must_be_directory(handle->get()); !is_dir) return std::unexpected(is_dir.error());
    std::expected<void, IoError> error;
    auto resolved = final_path(raw(handle->get()), &error);
    if (!error) return std::unexpected(error.error());
    return resolved;
}

std::expected<std::filesystem::path, IoError> current_directory() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (n == 0) return std::unexpected(last_windows_error());
        if (n < buffer.size()) {
            buffer.resize(n);
            return std::filesystem::path(buffer);
        }
        buffer.resize(n);
    }
}

std::expected<UniqueHandle, IoError> open_file_for_read_at(NativeHandle dir_fd, const std::string& name) {
    RelativeOpen how;
    how.access = GENERIC_READ;
    return open_at(dir_fd, name, how, true);
}

std::expected<UniqueHandle, IoError> create_file_at(NativeHandle dir_fd, const std::string& name, unsigned mode) {
    // Only the owner's bits: such a file gets an access list of the owner alone.
    PrivateSecurity security;
    RelativeOpen how;
    how.access = GENERIC_WRITE | FILE_READ_ATTRIBUTES;
    how.disposition = FILE_CREATE;
    how.options = FILE_NON_DIRECTORY_FILE;
    if ((mode & 077) == 0 && security.valid()) how.security = security.descriptor();
    return open_at(dir_fd, name, how, false);
}

std::expected<void, IoError> make_directory_at(NativeHandle dir_fd, const std::string& name, unsigned mode) {
    PrivateSecurity security;
    RelativeOpen how;
    how.access = FILE_LIST_DIRECTORY;
    how.disposition = FILE_CREATE;
    how.options = FILE_DIRECTORY_FILE;
    how.attributes = FILE_ATTRIBUTE_DIRECTORY;
    if ((mode & 077) == 0 && security.valid()) how.security = security.descriptor();
    auto made = open_at(dir_fd, name, how, false);
    if (!made) return std::unexpected(made.error());
    return {};
}

std::expected<void, IoError> make_symlink_at(const std::filesystem::path& target, NativeHandle dir_fd,
                                             const std::string& name) {
    // Windows makes links by path only: the directory's path as its handle resolves now, and the
    // link looked for under the handle afterwards, so a directory moved meanwhile is noticed.
    std::expected<void, IoError> error;
    const std::filesystem::path dir = final_path(raw(dir_fd), &error);
    if (!error) return std::unexpected(error.error());
    const std::filesystem::path link = dir / std::filesystem::path(widen(name));
    std::error_code ec;
    const bool to_directory = std::filesystem::is_directory(target.is_absolute() ? target : dir / target, ec);
    const DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE | (to_directory ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0);
    std::filesystem::path windows_target = target;
    windows_target.make_preferred();
    if (!::CreateSymbolicLinkW(link.c_str(), windows_target.c_str(), flags)) return std::unexpected(last_windows_error());
    auto made = status_at_nofollow(dir_fd, name);
    if (!made) return std::unexpected(made.error());
    if (!made->is_symlink())
        return std::unexpected(IoError::custom(IoErrorKind::Unsupported, "this system made no symbolic link"));
    return {};
}

std::expected<std::filesystem::path, IoError> read_link_at(NativeHandle dir_fd, const std::string& name) {
    auto handle = open_at(dir_fd, name, RelativeOpen{}, false);
    if (!handle) return std::unexpected(handle.error());
    if (!is_link_handle(raw(handle->get()))) return std::unexpected(windows_error(ERROR_NOT_A_REPARSE_POINT));
    std::vector<std::uint64_t> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE / sizeof(std::uint64_t));
    DWORD got = 0;
    if (!::DeviceIoControl(raw(handle->get()), FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                           static_cast<DWORD>(buffer.size() * sizeof(std::uint64_t)), &got, nullptr))
        return std::unexpected(last_windows_error());
    return link_text_of_reparse_data(reinterpret_cast<const unsigned char*>(buffer.data()), got);
}

std::expected<void, IoError> rename_at_no_replace(NativeHandle from_dir, const std::string& from, NativeHandle to_dir,
                                                  const std::string& to) {
    // The entry itself is moved (a link as the link), by its handle, to a name under the target
    // directory's handle: no path is resolved again.
    RelativeOpen how;
    how.access = DELETE | FILE_READ_ATTRIBUTES;
    auto handle = open_at(from_dir, from, how, false);
    if (!handle) return std::unexpected(handle.error());
    const NTSTATUS status = rename_handle(raw(handle->get()), raw(to_dir), entry_name(to), false);
    if (status != 0) return std::unexpected(nt_error(status));
    return {};
}

std::expected<void, IoError> exchange_at(NativeHandle, const std::string&, NativeHandle, const std::string&) {
    return std::unexpected(IoError::custom(IoErrorKind::Unsupported, "Windows cannot swap two names in one step"));
}

std::expected<void, IoError> remove_at(NativeHandle dir_fd, const std::string& name, bool directory) {
    RelativeOpen how;
    how.access = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
    auto handle = open_at(dir_fd, name, how, false);
    if (!handle) return std::unexpected(handle.error());
    // A link goes as a file does, whatever it points at (removing it as a directory fails, as
    // rmdir of a link does); anything else must be what the caller said.
    if (is_link_handle(raw(handle->get()))) {
        if (directory) return std::unexpected(windows_error(ERROR_DIRECTORY));
    } else {
        auto status = status_of_handle(raw(handle->get()));
        if (!status) return std::unexpected(status.error());
        if (directory && !status->is_directory()) return std::unexpected(windows_error(ERROR_DIRECTORY));
        if (!directory && status->is_directory())
            return std::unexpected(IoError::custom(IoErrorKind::IsADirectory, "Is a directory"));
    }
    const NTSTATUS status = delete_handle(raw(handle->get()));
    if (status != 0) return std::unexpected(nt_error(status));
    return {};
}

std::expected<void, IoError> set_mode_of_fd(NativeHandle fd, unsigned mode) {
    // Windows keeps one permission bit of its own: read-only, when the owner may not write.
    FILE_BASIC_INFO info{};
    if (!::GetFileInformationByHandleEx(raw(fd), FileBasicInfo, &info, sizeof info))
        return std::unexpected(last_windows_error());
    if (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) return {};
    DWORD attributes = info.FileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_NORMAL);
    if ((mode & 0200) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
    if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
    if (attributes == info.FileAttributes) return {};
    info.FileAttributes = attributes;
    if (!::SetFileInformationByHandle(raw(fd), FileBasicInfo, &info, sizeof info))
        return std::unexpected(last_windows_error());
    return {};
}

std::expected<std::size_t, IoError> read_some(NativeHandle fd, std::span<char> buffer) {
    DWORD got = 0;
    const DWORD want = buffer.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(buffer.size());
    if (::ReadFile(raw(fd), buffer.data(), want, &got, nullptr)) return got;
    const DWORD code = ::GetLastError();
    // A pipe whose writer closed has come to its end.
    if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return 0;
    return std::unexpected(windows_error(code));
}

namespace {

// Runs `io` at `offset` and puts the handle's own offset back: a positioned read or write on a
// handle opened for synchronous use moves it.
template <typename Io>
auto at_offset(NativeHandle fd, std::uint64_t offset, Io io) {
    LARGE_INTEGER zero{}, kept{};
    const bool known = ::SetFilePointerEx(raw(fd), zero, &kept, FILE_CURRENT);
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    auto result = io(where);
    if (known) ::SetFilePointerEx(raw(fd), kept, nullptr, FILE_BEGIN);
    return result;
}

}  // namespace

std::expected<std::size_t, IoError> read_some_at(NativeHandle fd, std::span<char> buffer, std::uint64_t offset) {
    return at_offset(fd, offset, [&](OVERLAPPED& where) -> std::expected<std::size_t, IoError> {
        DWORD got = 0;
        const DWORD want = buffer.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(buffer.size());
        if (::ReadFile(raw(fd), buffer.data(), want, &got, &where)) return got;
        const DWORD code = ::GetLastError();
        if (code == ERROR_HANDLE_EOF || code == ERROR_BROKEN_PIPE) return 0;
        return std::unexpected(windows_error(code));
    });
}

std::expected<void, IoError> write_all_at(NativeHandle fd, std::string_view bytes, std::uint64_t offset) {
    while (!bytes.empty()) {
        auto written = at_offset(fd, offset, [&](OVERLAPPED& where) -> std::expected<DWORD, IoError> {
            DWORD put = 0;
            const DWORD want = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
            if (!::WriteFile(raw(fd), bytes.data(), want, &put, &where)) return std::unexpected(last_windows_error());
            return put;
        });
        if (!written) return std::unexpected(written.error());
        if (*written == 0) return std::unexpected(windows_error(ERROR_WRITE_FAULT));
        bytes.remove_prefix(*written);
        offset += *written;
    }
    return {};
}

// Windows copies whole files only (CopyFileEx); ranges go through the caller's buffer.
std::expected<std::optional<std::size_t>, IoError> copy_some_at(NativeHandle, std::uint64_t, NativeHandle,
                                                                std::uint64_t, std::size_t) {
    return std::nullopt;
}

// The flush that follows writes the pages; Windows has no separate head start.
void start_writeback(NativeHandle, std::uint64_t, std::uint64_t) {}

// Windows has no creation mask: files get their folder's inherited access list.
unsigned process_umask() { return 022; }

struct DirectoryNames::Stream {
    DirectoryReader reader;
};

void DirectoryNames::Closer::operator()(Stream* s) const { delete s; }

std::expected<DirectoryNames, IoError> DirectoryNames::open(NativeHandle dir_fd) {
    auto reader = DirectoryReader::open(dir_fd);
    if (!reader) return std::unexpected(reader.error());
    DirectoryNames names;
    names.stream_.reset(new Stream{std::move(*reader)});
    return names;
}

std::expected<std::optional<std::string>, IoError> DirectoryNames::next() {
    auto entry = stream_->reader.next();
    if (!entry) return std::unexpected(entry.error());
    if (!*entry) return std::optional<std::string>();
    return std::optional<std::string>(narrow((*entry)->name));
}

}  // namespace nembra::platform

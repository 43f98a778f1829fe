#include "platform/src/fs_sync.hpp"
#include "platform/src/fs_sync_shared.hpp"

#include <winternl.h>

#include <atomic>
#include <cstring>
#include <fmt/format.h>
#include <vector>

#include "platform/src/file_create.hpp"
#include "platform/src/windows/directory_locks.hpp"
#include "platform/src/windows/file_handle.hpp"
#include "platform/src/windows/text.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {

namespace {

std::expected<void, IoError> flush(HANDLE h) {
    if (::FlushFileBuffers(h)) return {};
    const DWORD code = ::GetLastError();
    if (code != ERROR_ACCESS_DENIED) return std::unexpected(windows_error(code));
    // Flushing takes write access, which fsync(2) does not: a handle of our own that has it.
    HANDLE writable = ::ReOpenFile(h, GENERIC_WRITE, share_everything, FILE_FLAG_BACKUP_SEMANTICS);
    if (writable == INVALID_HANDLE_VALUE) return std::unexpected(windows_error(code));
    UniqueHandle owned(native_handle_of(writable));
    if (!::FlushFileBuffers(writable)) return std::unexpected(last_windows_error());
    return {};
}

// A volume serial number and a file index: which file a name leads to, links not followed.
struct FileObject {
    DWORD volume = 0;
    std::uint64_t index = 0;
    bool directory = false;
    bool operator==(const FileObject& other) const { return volume == other.volume && index == other.index; }
};

std::expected<FileObject, IoError> object_at(const std::filesystem::path& path) {
    auto h = open_file_handle(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS);
    if (!h) return std::unexpected(h.error());
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(win_handle(h->get()), &info)) return std::unexpected(last_windows_error());
    return FileObject{info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow,
                      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
}

bool names_object(const std::filesystem::path& path, const FileObject& object) {
    auto now = object_at(path);
    return now && *now == object;
}

IoError changed_meanwhile(const std::filesystem::path& path) {
    return IoError::custom(IoErrorKind::Other, fmt::format("{} changed during the exchange", narrow(path.native())));
}

// FILE_RENAME_INFORMATION with the flags word of its extended class, which the compiler's
// headers lack.
struct RenameInformation {
    ULONG flags;
    HANDLE root;
    ULONG name_length;
    WCHAR name[1];
};
constexpr ULONG rename_replace_if_exists = 0x1, rename_posix_semantics = 0x2, rename_ignore_read_only = 0x40;
constexpr auto rename_information_ex = static_cast<FILE_INFORMATION_CLASS>(65);

// The path in the system's own form, "\??\C:\...", which renames by handle take.
std::wstring nt_path(const std::filesystem::path& path) {
    std::wstring text = win32_path(std::filesystem::absolute(path));
    if (text.starts_with(L"\\\\?\\")) return L"\\??\\" + text.substr(4);
    if (text.starts_with(L"\\\\")) return L"\\??\\UNC\\" + text.substr(2);
    return L"\\??\\" + text;
}

// Whether a replacing move may go over a file that someone holds open (Windows 10 1709 on,
// NTFS): 1 yes, 0 no, -1 before the first replacing move has found out.
std::atomic<int> moves_over_open_files{-1};

// A rename that replaces `to` even while it is open, as rename(2) does: Windows' own move
// refuses to replace a file that someone holds open. Where the file system or the system has
// no such rename, the plain replacing move.
std::expected<void, IoError> rename_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    auto source = open_file_handle(from, DELETE | SYNCHRONIZE, OPEN_EXISTING,
                                   FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS);
    if (!source) return std::unexpected(source.error());
    const std::wstring target = nt_path(to);
    std::vector<unsigned char> buffer(sizeof(RenameInformation) + target.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<RenameInformation*>(buffer.data());
    info->flags = rename_replace_if_exists | rename_posix_semantics | rename_ignore_read_only;
    info->root = nullptr;
    info->name_length = static_cast<ULONG>(target.size() * sizeof(wchar_t));
    std::memcpy(info->name, target.data(), info->name_length);
    // Once found missing, it is not asked for again.
    if (moves_over_open_files.load(std::memory_order_relaxed) != 0) {
        IO_STATUS_BLOCK status{};
        const NTSTATUS result = ::NtSetInformationFile(win_handle(source->get()), &status, info,
                                                       static_cast<ULONG>(buffer.size()), rename_information_ex);
        source->reset();
        if (result >= 0) {
            moves_over_open_files.store(1, std::memory_order_relaxed);
            return {};
        }
        const DWORD code = ::RtlNtStatusToDosError(result);
        if (code != ERROR_INVALID_PARAMETER && code != ERROR_NOT_SUPPORTED && code != ERROR_INVALID_FUNCTION &&
            code != ERROR_CALL_NOT_IMPLEMENTED)
            return std::unexpected(windows_error(code));
        moves_over_open_files.store(0, std::memory_order_relaxed);
    }
    source->reset();
    if (!::MoveFileExW(win32_path(from).c_str(), win32_path(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return std::unexpected(last_windows_error());
    return {};
}

bool move_over(const std::filesystem::path& from, const std::filesystem::path& to) {
    return rename_replacing(from, to).has_value();
}

// Whether someone holds the file at `path` open for its content: an open that shares nothing
// fails then. Closed again at once.
bool open_elsewhere(const std::filesystem::path& path) {
    HANDLE h = ::CreateFileW(win32_path(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_SHARING_VIOLATION;
    ::CloseHandle(h);
    return false;
}

std::atomic<std::uint64_t> exchange_counter{0};

// A second name for the file at `of`, beside `beside`, hidden as our temporaries are.
std::filesystem::path exchange_name(const std::filesystem::path& beside) {
    const auto n = exchange_counter.fetch_add(1, std::memory_order_relaxed);
    return beside.parent_path() / (L"." + beside.filename().native() + L".nembra-exchange-" +
                                   std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(n) + L".tmp");
}

// Finds out once whether a replacing move may go over an open file, as the exchange's first
// move would: a name of a temporary held open here goes to a free name of ours. Neither is a
// second name of anything, so a kill meanwhile leaves only temporaries the next start settles.
void learn_moves_over_open_files(const std::filesystem::path& beside) {
    if (moves_over_open_files.load(std::memory_order_relaxed) >= 0) return;
    auto from = create_temporary_sibling(beside);
    if (!from) return;
    auto to = create_temporary_sibling(beside);
    if (to) {
        to->fd.reset();
        ::DeleteFileW(win32_path(to->path).c_str());
        (void)rename_replacing(from->path, to->path);
        ::DeleteFileW(win32_path(to->path).c_str());
    }
    from->fd.reset();
    ::DeleteFileW(win32_path(from->path).c_str());  // still there unless it moved
}

// One byte far past any content stands for the whole file: Windows' byte-range locks are
// mandatory, and a lock on the content would fail other programs' reads, where flock(2) is
// advisory. Every holder locks the same byte, so they keep out each other alone.
constexpr std::uint64_t lock_byte = std::uint64_t{1} << 62;

}  // namespace

std::expected<void, IoError> sync_file_system(NativeHandle fd) {
    // The whole volume, as syncfs(2) does; that needs an administrator, and without one the
    // file itself is what can be flushed.
    wchar_t final_path[MAX_PATH * 4];
    const DWORD n = ::GetFinalPathNameByHandleW(win_handle(fd), final_path, MAX_PATH * 4, VOLUME_NAME_DOS);
    wchar_t volume[MAX_PATH * 4];
    if (n > 0 && n < MAX_PATH * 4 && ::GetVolumePathNameW(final_path, volume, MAX_PATH * 4)) {
        std::wstring device = volume;
        if (device.starts_with(L"\\\\?\\")) device.erase(0, 4);
        while (!device.empty() && device.back() == L'\\') device.pop_back();
        if (device.size() == 2 && device[1] == L':') {
            HANDLE whole = ::CreateFileW((L"\\\\.\\" + device).c_str(), GENERIC_WRITE, share_everything, nullptr,
                                         OPEN_EXISTING, 0, nullptr);
            if (whole != INVALID_HANDLE_VALUE) {
                UniqueHandle owned(native_handle_of(whole));
                if (::FlushFileBuffers(whole)) return {};
            }
        }
    }
    return flush(win_handle(fd));
}

std::expected<UniqueHandle, IoError> own_copy_of(NativeHandle fd) {
    HANDLE copy = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), win_handle(fd), ::GetCurrentProcess(), &copy, 0, FALSE,
                           DUPLICATE_SAME_ACCESS))
        return std::unexpected(last_windows_error());
    return UniqueHandle(native_handle_of(copy));
}

std::expected<void, IoError> sync_fd(NativeHandle fd) { return flush(win_handle(fd)); }

std::expected<void, IoError> sync_directory(const std::filesystem::path& dir) {
    auto h = open_file_handle(dir, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (!h) return std::unexpected(h.error());
    // Its entries are the file system's metadata, which NTFS journals and our write-through
    // moves have already written; a directory we may not write, or a file system that flushes
    // no directory, is left at that.
    auto flushed = flush(win_handle(h->get()));
    if (!flushed && (flushed.error().os_code == ERROR_ACCESS_DENIED || flushed.error().os_code == ERROR_INVALID_FUNCTION ||
                     flushed.error().os_code == ERROR_INVALID_PARAMETER))
        return {};
    return flushed;
}

std::expected<void, IoError> move_replace_durable(const std::filesystem::path& from,
                                                  const std::filesystem::path& to) {
    if (auto moved = rename_replacing(from, to); !moved) return moved;
    // The directory's entries on the disk, as the write-through move would leave them.
    return sync_directory(to.parent_path().empty() ? std::filesystem::path(".") : to.parent_path());
}

std::expected<void, IoError> move_no_replace(const std::filesystem::path& from,
                                             const std::filesystem::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING an existing `to` fails the move, in one step.
    if (!::MoveFileExW(win32_path(from).c_str(), win32_path(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return std::unexpected(last_windows_error());
    return {};
}

// Windows cannot swap two names in one step. Each name instead goes straight from its old file
// to its new one by a replacing move of a second name made beforehand, so neither is ever
// empty; both names are checked to lead to the files they did before each step, and a failure
// after the first move puts the first name back.
// A directory gives ERROR_NOT_SUPPORTED; a file system without hard links (FAT, exFAT)
// ERROR_INVALID_FUNCTION.
bool is_exchange_unsupported(const IoError& error) {
    return error.os_code == ERROR_NOT_SUPPORTED || error.os_code == ERROR_INVALID_FUNCTION;
}

std::expected<void, IoError> exchange_paths(const std::filesystem::path& a, const std::filesystem::path& b) {
    auto first = object_at(a);
    if (!first) return std::unexpected(first.error());
    auto second = object_at(b);
    if (!second) return std::unexpected(second.error());
    // A directory cannot have a second name.
    if (first->directory || second->directory) return std::unexpected(windows_error(ERROR_NOT_SUPPORTED));
    if (*first == *second) return {};

    // Without moves over open files, a move over `b` or `a` while someone holds it open is bound
    // to fail, and is refused before either file gets a second name: a kill after one was made
    // would leave it beside the file, and the start after keeps a file of two names.
    learn_moves_over_open_files(b);
    const auto refused_while_open = [&] {
        return moves_over_open_files.load(std::memory_order_relaxed) == 0 && (open_elsewhere(b) || open_elsewhere(a));
    };
    if (refused_while_open()) return std::unexpected(windows_error(ERROR_SHARING_VIOLATION));
    const auto first_at_b = exchange_name(b);
    const auto second_at_a = exchange_name(a);
    auto drop = [](const std::filesystem::path& name) { ::DeleteFileW(win32_path(name).c_str()); };
    if (!::CreateHardLinkW(win32_path(first_at_b).c_str(), win32_path(a).c_str(), nullptr))
        return std::unexpected(last_windows_error());
    if (!names_object(first_at_b, *first)) {
        drop(first_at_b);
        return std::unexpected(changed_meanwhile(a));
    }
    // Asked again for one opened meanwhile, before the second file gets its second name:
    // removing that name again would leave it until the last handle closes.
    if (refused_while_open()) {
        drop(first_at_b);
        return std::unexpected(windows_error(ERROR_SHARING_VIOLATION));
    }
    if (!::CreateHardLinkW(win32_path(second_at_a).c_str(), win32_path(b).c_str(), nullptr)) {
        IoError error = last_windows_error();
        drop(first_at_b);
        return std::unexpected(std::move(error));
    }
    if (!names_object(second_at_a, *second) || !names_object(a, *first) || !names_object(b, *second)) {
        drop(first_at_b);
        drop(second_at_a);
        return std::unexpected(changed_meanwhile(a));
    }
    if (auto moved = rename_replacing(first_at_b, b); !moved) {
        IoError error = moved.error();
        drop(first_at_b);
        drop(second_at_a);
        return std::unexpected(std::move(error));
    }
    // `b` leads to the first file now, and `second_at_a` still to the second.
    std::optional<IoError> failed;
    if (!names_object(a, *first))
        failed = changed_meanwhile(a);
    else if (auto moved = rename_replacing(second_at_a, a); !moved)
        failed = moved.error();
    if (!failed) return {};
    // Put back only over our own move: a file someone else put at `b` stays, and the second
    // file keeps its other name for the caller to find.
    if (names_object(b, *first) && move_over(second_at_a, b)) return std::unexpected(*failed);
    return std::unexpected(IoError::custom(
        failed->kind, fmt::format("{}; the file that was at {} is at {}", failed->message, narrow(b.native()),
                                  narrow(second_at_a.native()))));
}

bool is_refused_while_open(const IoError& error) {
    return error.os_code == ERROR_SHARING_VIOLATION && moves_over_open_files.load(std::memory_order_relaxed) == 0;
}

std::expected<void, IoError> try_lock_exclusive(NativeHandle fd) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(lock_byte);
    at.OffsetHigh = static_cast<DWORD>(lock_byte >> 32);
    if (::LockFileEx(win_handle(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return {};
    const DWORD code = ::GetLastError();
    // flock(2) on a descriptor that holds the lock already succeeds, where a second LockFileEx
    // through the same handle fails. Only the holding handle can unlock the byte, so an unlock
    // that succeeds says the lock was ours: taken again at once, it stays ours.
    if (code == ERROR_LOCK_VIOLATION) {
        OVERLAPPED again = at;
        if (::UnlockFileEx(win_handle(fd), 0, 1, 0, &again) &&
            ::LockFileEx(win_handle(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &again))
            return {};
    }
    IoError error = windows_error(code);
    if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) error.kind = IoErrorKind::WouldBlock;
    // Directories take no byte-range locks (each system's refusal reads differently): theirs
    // is of another kind.
    BY_HANDLE_FILE_INFORMATION info{};
    if (code != ERROR_LOCK_VIOLATION && ::GetFileInformationByHandle(win_handle(fd), &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return lock_directory(fd, info);
    return std::unexpected(std::move(error));
}

namespace {

std::optional<UniqueHandle> lock_if_no_link(std::expected<UniqueHandle, IoError> opened) {
    if (!opened) return std::nullopt;
    auto link = names_link(opened->get());
    if (!link || *link || !try_lock_exclusive(opened->get())) return std::nullopt;
    return std::move(*opened);
}

}  // namespace

std::optional<UniqueHandle> lock_abandoned_entry_at(NativeHandle dir_fd, const std::string& name) {
    return lock_if_no_link(open_relative(dir_fd, widen(name), GENERIC_READ));
}

std::optional<UniqueHandle> lock_abandoned_entry(const std::filesystem::path& path) {
    return lock_if_no_link(
        open_file_handle(path, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS));
}

}  // namespace nembra::platform

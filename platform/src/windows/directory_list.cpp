/*
 * Opens directories as handles and lists an open one through its handle rather than its path. The
 * listing loop pulls raw entries from a DirectoryReader, types each from its attributes where they
 * suffice, and otherwise asks about the name relative to the same handle. Failing to type one
 * entry is recorded with that entry, while a failed read ends the loop and is stored beside the
 * entries gathered so far.
 */
#include "platform/src/directory_list.hpp"

#include <windows.h>

#include "platform/src/dir_entries.hpp"
#include "platform/src/windows/directory_reader.hpp"
#include "platform/src/windows/relative_files.hpp"
#include "platform/src/windows/text.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {
namespace {

// What the listing says about an entry; nothing for a reparse point whose tag it left out.
std::optional<EntryType> reported_type(const RawDirectoryEntry& entry) {
    if (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        if (entry.reparse_tag == 0) return std::nullopt;
        // Tested before the directory bit, because a link to a directory carries that bit too.
        // Reparse points that do not stand for another name fall through and are typed by their
        // attributes.
        if (IsReparseTagNameSurrogate(entry.reparse_tag)) return EntryType::Symlink;
    }
    if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryType::Directory;
    if (entry.attributes & FILE_ATTRIBUTE_DEVICE) return EntryType::Other;
    return EntryType::Regular;
}

constexpr DWORD directory_access = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

}  // namespace

std::expected<EntryType, IoError> directory_entry_type(NativeHandle dir_fd, const char* name,
                                                       std::optional<EntryType> reported) {
    if (reported) return *reported;
    auto status = status_at_nofollow(dir_fd, name);
    if (!status) return std::unexpected(status.error());
    if (status->is_symlink()) return EntryType::Symlink;
    if (status->is_directory()) return EntryType::Directory;
    if (status->is_regular()) return EntryType::Regular;
    return EntryType::Other;
}

std::expected<UniqueHandle, IoError> open_directory(const std::filesystem::path& dir) {
    // CreateFileW opens a directory only with FILE_FLAG_BACKUP_SEMANTICS. A link at `dir` is
    // followed here, whereas open_directory_at refuses one.
    HANDLE handle = ::CreateFileW(dir.c_str(), directory_access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::unexpected(last_windows_error());
    UniqueHandle owned(reinterpret_cast<NativeHandle>(handle));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) return std::unexpected(last_windows_error());
    // The same flags open a plain file too, so the kind is checked on the handle; `owned` closes
    // it on refusal.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return std::unexpected(windows_error(ERROR_DIRECTORY));
    return owned;
}

std::expected<UniqueHandle, IoError> open_directory_at(NativeHandle parent_fd, const char* name) {
    std::wstring wide = widen(name);
    // Native NT names are separated by backslashes alone, so "a/b" has to become "a\b".
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    RelativeOpen how;
    how.access = directory_access;
    how.options = FILE_DIRECTORY_FILE;
    HANDLE handle = nullptr;
    const NTSTATUS status = open_relative(reinterpret_cast<HANDLE>(parent_fd), wide, how, &handle);
    if (status != 0) return std::unexpected(nt_error(status));
    UniqueHandle owned(reinterpret_cast<NativeHandle>(handle));
    if (is_link_handle(handle)) return std::unexpected(link_refused_error());
    return owned;
}

std::expected<DirectoryListing, IoError> list_open_directory(NativeHandle dir_fd) {
    auto reader = DirectoryReader::open(dir_fd);
    if (!reader) return std::unexpected(reader.error());
    DirectoryListing listing;
    for (;;) {
        auto entry = reader->next();
        if (!entry) {
            listing.error = entry.error();
            break;
        }
        if (!*entry) break;
        // The raw name is a view that the next read invalidates, so the entry keeps its own
        // converted copy.
        std::string name = narrow((*entry)->name);
        auto type = directory_entry_type(dir_fd, name.c_str(), reported_type(**entry));
        listing.entries.push_back({std::move(name), std::move(type)});
    }
    return listing;
}

}  // namespace nembra::platform

#include "platform/src/open_nofollow.hpp"

#include <functional>
#include <string>
#include <vector>

#include "platform/src/windows/file_handle.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {

namespace {

ACCESS_MASK access_rights(OpenAccess access) {
    return access == OpenAccess::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
}

// A link refuses the open; any other reparse point is a file that a filter serves, and is
// opened again through the filter rather than as the reparse point itself.
std::expected<UniqueHandle, IoError> refuse_links(UniqueHandle opened,
                                                  const std::function<std::expected<UniqueHandle, IoError>()>& again) {
    // A pipe or a device has no reparse points.
    if (::GetFileType(win_handle(opened.get())) != FILE_TYPE_DISK) return opened;
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (!::GetFileInformationByHandleEx(win_handle(opened.get()), FileAttributeTagInfo, &info, sizeof info))
        return std::unexpected(last_windows_error());
    if (!(info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return opened;
    if (is_link_tag(info.ReparseTag)) return std::unexpected(link_refusal());
    opened.reset();
    return again();
}

}  // namespace

bool is_link_refusal(const IoError& error) { return error.os_code == error_stopped_on_link; }

std::expected<UniqueHandle, IoError> open_existing_walking(const std::filesystem::path& path, OpenAccess access) {
    if (path.empty()) return std::unexpected(windows_error(ERROR_FILE_NOT_FOUND));
    const std::filesystem::path absolute = std::filesystem::absolute(path);
    std::vector<std::wstring> parts;
    for (const auto& part : absolute.relative_path()) {
        if (!part.empty()) parts.push_back(part.native());
    }
    // Each component is opened relative to the directory handle before it, as the reparse
    // point itself when it is one: nothing can put a link in the way between a check and the
    // next open.
    std::vector<UniqueHandle> dirs;
    auto root = open_file_handle(absolute.root_path(), FILE_READ_ATTRIBUTES | FILE_LIST_DIRECTORY | FILE_TRAVERSE,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (!root) return std::unexpected(root.error());
    dirs.push_back(std::move(*root));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::wstring& part = parts[i];
        if (part == L".") continue;
        const bool last = i + 1 == parts.size();
        if (part == L"..") {
            // The directory above was checked on the way in (a link there was refused then).
            if (dirs.size() > 1) dirs.pop_back();
            if (!last) continue;
            HANDLE again = ::ReOpenFile(win_handle(dirs.back().get()), access_rights(access), share_everything,
                                        FILE_FLAG_BACKUP_SEMANTICS);
            if (again == INVALID_HANDLE_VALUE) return std::unexpected(last_windows_error());
            return UniqueHandle(native_handle_of(again));
        }
        // Passing through a directory takes only the right to traverse it, as O_PATH does.
        const ACCESS_MASK rights = last ? access_rights(access) : FILE_READ_ATTRIBUTES | FILE_TRAVERSE;
        auto next = open_relative(dirs.back().get(), part, rights);
        if (!next) return std::unexpected(next.error());
        auto link = names_link(next->get());
        if (!link) return std::unexpected(link.error());
        if (*link) return std::unexpected(link_refusal());
        if (last) {
            FILE_ATTRIBUTE_TAG_INFO info{};
            ::GetFileInformationByHandleEx(win_handle(next->get()), FileAttributeTagInfo, &info, sizeof info);
            if (!(info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return std::move(*next);
            // A file a filter serves: opened through the filter, from the same directory.
            next->reset();
            HANDLE h = ::CreateFileW(win32_path(absolute).c_str(), access_rights(access), share_everything, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            if (h == INVALID_HANDLE_VALUE) return std::unexpected(last_windows_error());
            return UniqueHandle(native_handle_of(h));
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (!::GetFileInformationByHandle(win_handle(next->get()), &info)) return std::unexpected(last_windows_error());
        if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return std::unexpected(windows_error(ERROR_DIRECTORY));
        dirs.push_back(std::move(*next));
    }
    // The path was its root, or ended in "." and ".." that led back to a directory.
    HANDLE again = ::ReOpenFile(win_handle(dirs.back().get()), access_rights(access), share_everything,
                                FILE_FLAG_BACKUP_SEMANTICS);
    if (again == INVALID_HANDLE_VALUE) return std::unexpected(last_windows_error());
    return UniqueHandle(native_handle_of(again));
}

std::expected<UniqueHandle, IoError> open_existing_nofollow(const std::filesystem::path& path, OpenAccess access,
                                                            LinkRule rule) {
    // Only a walk sees every component; Windows has no single open that refuses them all.
    if (rule == LinkRule::AnyComponent) return open_existing_walking(path, access);
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;  // directories open too, as with open(2)
    auto opened = open_file_handle(path, access_rights(access), OPEN_EXISTING, flags | FILE_FLAG_OPEN_REPARSE_POINT);
    if (!opened) return std::unexpected(opened.error());
    return refuse_links(std::move(*opened),
                        [&] { return open_file_handle(path, access_rights(access), OPEN_EXISTING, flags); });
}

std::expected<std::filesystem::path, IoError> final_path_of_fd(NativeHandle fd) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(win_handle(fd), buffer.data(), static_cast<DWORD>(buffer.size()),
                                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) {
            // Wine answers a short buffer so, where Windows gives the length it needs.
            if (::GetLastError() != ERROR_MORE_DATA || buffer.size() > 65536) return std::unexpected(last_windows_error());
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(n + 1);
    }
    // The long form is how the call answers; an ordinary path reads back without it.
    if (buffer.starts_with(L"\\\\?\\UNC\\"))
        buffer = L"\\\\" + buffer.substr(8);
    else if (buffer.starts_with(L"\\\\?\\") && buffer.size() >= 6 && buffer[5] == L':')
        buffer.erase(0, 4);
    // A name removed while the file is open can linger until the last handle closes: it
    // names the file no more, and reads back marked as on Linux.
    FILE_STANDARD_INFO standard{};
    if (::GetFileInformationByHandleEx(win_handle(fd), FileStandardInfo, &standard, sizeof standard) &&
        standard.DeletePending)
        buffer += L" (deleted)";
    return std::filesystem::path(buffer);
}

}  // namespace nembra::platform

#include "platform/src/small_files.hpp"

#include <algorithm>

#include "platform/src/file_io.hpp"
#include "platform/src/small_files_shared.hpp"
#include "platform/src/windows/file_handle.hpp"
#include "platform/src/windows/text.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {
namespace {

// A disk file that is no directory; a pipe or a device is refused before anything is read.
std::expected<void, IoError> check_regular(NativeHandle fd) {
    if (::GetFileType(win_handle(fd)) != FILE_TYPE_DISK)
        return std::unexpected(IoError::custom(IoErrorKind::InvalidInput, "not a regular file"));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(win_handle(fd), &info)) return std::unexpected(last_windows_error());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return std::unexpected(IoError::custom(IoErrorKind::IsADirectory, "Is a directory"));
    return {};
}

}  // namespace

std::expected<UniqueHandle, IoError> open_regular_for_read(const std::filesystem::path& path) {
    // Directories open too, so that they are told apart from a missing file.
    auto f = open_file_handle(path, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (!f) return std::unexpected(f.error());
    if (auto ok = check_regular(f->get()); !ok) return std::unexpected(ok.error());
    return f;
}

std::expected<std::string, IoError> read_small_file_at(NativeHandle dir_fd, const char* name, size_t max_bytes) {
    auto f = open_relative(dir_fd, widen(name), GENERIC_READ);
    if (!f) return std::unexpected(f.error());
    auto link = names_link(f->get());
    if (!link) return std::unexpected(link.error());
    if (*link) return std::unexpected(link_refusal());
    if (auto ok = check_regular(f->get()); !ok) return std::unexpected(ok.error());
    return read_bounded(f->get(), max_bytes, true);
}

// Private: only the current user has any access, given by the directory's own access list
// and inherited by what is made inside it, where POSIX systems use mode 0700.
std::expected<void, IoError> create_private_dirs(const std::filesystem::path& dir) {
    if (dir.empty()) return {};
    const std::wstring at = win32_path(dir);
    const DWORD attributes = ::GetFileAttributesW(at.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {};
        return std::unexpected(windows_error(ERROR_DIRECTORY));
    }
    if (dir.has_parent_path() && dir.parent_path() != dir)
        if (auto ok = create_private_dirs(dir.parent_path()); !ok) return ok;
    if (!::CreateDirectoryW(at.c_str(), owner_only_security()) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return std::unexpected(last_windows_error());
    return {};
}

namespace {

std::expected<UniqueHandle, IoError> open_private_append(const std::filesystem::path& path) {
    if (auto ok = create_private_dirs(path.parent_path()); !ok) return std::unexpected(ok.error());
    // Append-only access: every write lands at the end, as with O_APPEND.
    auto f = open_file_handle(path, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE, OPEN_ALWAYS,
                              FILE_FLAG_OPEN_REPARSE_POINT, owner_only_security());
    if (!f) return std::unexpected(f.error());
    auto link = names_link(f->get());
    if (!link) return std::unexpected(link.error());
    if (*link) return std::unexpected(link_refusal());
    if (auto ok = check_regular(f->get()); !ok)
        return std::unexpected(IoError::custom(IoErrorKind::InvalidInput, "not a regular file"));
    return f;
}

}  // namespace

std::expected<void, IoError> append_private_file(const std::filesystem::path& path, std::string_view bytes) {
    auto f = open_private_append(path);
    if (!f) return std::unexpected(f.error());
    return write_all(f->get(), bytes);
}

std::expected<void, IoError> PrivateAppender::append(std::string_view bytes) {
    if (fd_) {
        // Removed since the last append: the name is opened again.
        FILE_STANDARD_INFO standard{};
        if (!::GetFileInformationByHandleEx(win_handle(fd_.get()), FileStandardInfo, &standard, sizeof standard) ||
            standard.DeletePending || standard.NumberOfLinks == 0 ||
            ::GetFileAttributesW(win32_path(path_).c_str()) == INVALID_FILE_ATTRIBUTES)
            fd_.reset();
    }
    if (!fd_) {
        auto opened = open_private_append(path_);
        if (!opened) return std::unexpected(opened.error());
        fd_ = std::move(*opened);
    }
    auto written = write_all(fd_.get(), bytes);
    if (!written) fd_.reset();
    return written;
}

}  // namespace nembra::platform

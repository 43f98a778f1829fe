#include "platform/src/directory_paths.hpp"

#include <windows.h>

#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {

std::expected<void, IoError> make_directory(const std::filesystem::path& path, unsigned /*mode*/) {
    if (!::CreateDirectoryW(path.c_str(), nullptr)) return std::unexpected(last_windows_error());
    return {};
}

std::expected<void, IoError> remove_empty_directory(const std::filesystem::path& path) {
    // A link to a directory is a reparse point: only a real directory is removed, never what
    // a link names.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::unexpected(last_windows_error());
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return std::unexpected(windows_error(ERROR_DIRECTORY));
    if (!::RemoveDirectoryW(path.c_str())) return std::unexpected(last_windows_error());
    return {};
}

}  // namespace nembra::platform

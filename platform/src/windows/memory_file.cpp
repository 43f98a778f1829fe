#include "platform/src/memory_file.hpp"

#include <utility>

#include "platform/src/file_io.hpp"
#include "platform/src/private_temp_file.hpp"
#include "platform/src/windows/file_handle.hpp"
#include "platform/src/windows/text.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {

namespace {

std::filesystem::path directory_of(const std::string& path) { return std::filesystem::path(widen(path)).parent_path(); }

}  // namespace

std::expected<MemoryFile, IoError> MemoryFile::create(std::string_view name, std::string_view bytes) {
    // The directory, of the user alone, keeps anyone else from opening or replacing the file.
    std::filesystem::path dir;
    for (int attempt = 0;; ++attempt) {
        dir = system_temporary_directory() /
              widen(std::string(name) + "-" + std::to_string(::GetCurrentProcessId()) + "-" +
                    std::to_string(::GetTickCount64() + static_cast<unsigned>(attempt)));
        if (::CreateDirectoryW(win32_path(dir).c_str(), owner_only_security())) break;
        if (::GetLastError() != ERROR_ALREADY_EXISTS || attempt == 100) return std::unexpected(last_windows_error());
    }
    MemoryFile file;
    std::wstring path = std::filesystem::absolute(dir / widen(name)).native();
    if (!path.starts_with(L"\\\\?\\")) path = path.starts_with(L"\\\\") ? L"\\\\?\\UNC\\" + path.substr(2) : L"\\\\?\\" + path;
    file.path_ = narrow(path);
    // Neither deleting on close nor the delete right: the library's own open shares neither.
    auto fd = open_file_handle(std::filesystem::path(path), GENERIC_READ | GENERIC_WRITE, CREATE_NEW,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (!fd) {
        IoError error = fd.error();
        ::RemoveDirectoryW(win32_path(dir).c_str());
        file.path_.clear();
        return std::unexpected(std::move(error));
    }
    file.fd_ = std::move(*fd);
    if (auto written = write_all(file.fd_.get(), bytes); !written) return std::unexpected(written.error());
    return file;
}

MemoryFile::MemoryFile(MemoryFile&& other) noexcept
    : fd_(std::move(other.fd_)), path_(std::exchange(other.path_, {})) {}

MemoryFile& MemoryFile::operator=(MemoryFile&& other) noexcept {
    if (this != &other) {
        MemoryFile gone(std::move(*this));
        fd_ = std::move(other.fd_);
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

MemoryFile::~MemoryFile() {
    fd_.reset();
    if (path_.empty()) return;
    // A reader that still has the file open keeps it; it is left for the system's clean-up.
    (void)remove_tree_nofollow(directory_of(path_));
}

}  // namespace nembra::platform

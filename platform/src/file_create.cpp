#include "platform/src/file_create.hpp"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/src/fs_sync.hpp"

namespace nembra::platform {

std::expected<UniqueFd, IoError> create_new_file(const std::filesystem::path& path) {
    for (;;) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                        0666);
        if (fd >= 0) return UniqueFd(fd);
        if (errno != EINTR) return std::unexpected(IoError::last());
    }
}

std::expected<void, IoError> link_no_replace(const std::filesystem::path& from,
                                             const std::filesystem::path& to) {
    // Flags 0: a link in `from`'s last component is linked itself, never its target.
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) != 0)
        return std::unexpected(IoError::last());
    auto dir = to.parent_path();
    return sync_directory(dir.empty() ? std::filesystem::path(".") : dir);
}

std::expected<void, IoError> remove_file(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0) return std::unexpected(IoError::last());
    return {};
}

long current_process_id() { return static_cast<long>(::getpid()); }

std::expected<PathEntry, IoError> inspect_path_entry(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return PathEntry::Missing;
        return std::unexpected(IoError::last());
    }
    return S_ISLNK(st.st_mode) ? PathEntry::Link : PathEntry::Other;
}

std::expected<std::filesystem::path, IoError> read_link_text(const std::filesystem::path& path) {
    std::string text(256, '\0');
    for (;;) {
        ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
        if (n < 0) return std::unexpected(IoError::last());
        if (static_cast<size_t>(n) < text.size()) {
            text.resize(static_cast<size_t>(n));
            return std::filesystem::path(text);
        }
        text.resize(text.size() * 2);
    }
}

}  // namespace nembra::platform

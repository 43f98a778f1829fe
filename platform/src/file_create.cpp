#include "platform/src/file_create.hpp"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"

namespace nembra::platform {

namespace {

std::atomic<std::uint64_t> temporary_counter{0};

std::expected<UniqueFd, IoError> create_exclusive(const std::filesystem::path& path, int access,
                                                  unsigned mode) {
    for (;;) {
        int fd = ::open(path.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                        static_cast<mode_t>(mode));
        if (fd >= 0) return UniqueFd(fd);
        if (errno != EINTR) return std::unexpected(IoError::last());
    }
}

}  // namespace

std::expected<UniqueFd, IoError> create_new_file(const std::filesystem::path& path, unsigned mode) {
    return create_exclusive(path, O_WRONLY, mode);
}

std::expected<TemporarySibling, IoError> create_temporary_sibling(const std::filesystem::path& target,
                                                                  unsigned mode, std::string_view product) {
    auto dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::string name = target.filename().string();
    if (name.empty()) name = "file";
    std::optional<IoError> last_exists;
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto n = temporary_counter.fetch_add(1, std::memory_order_relaxed);
        auto temp = dir / fmt::format(".{}.{}-{}-{}.tmp", name, product, current_process_id(), n);
        auto fd = create_exclusive(temp, O_RDWR, mode);
        if (fd) return TemporarySibling{std::move(temp), std::move(*fd)};
        if (fd.error().kind != IoErrorKind::AlreadyExists) return std::unexpected(fd.error());
        last_exists = fd.error();
    }
    return std::unexpected(*last_exists);
}

std::expected<std::filesystem::path, IoError> write_temporary_sibling(const std::filesystem::path& target,
                                                                      std::string_view contents,
                                                                      std::string_view product) {
    auto temp = create_temporary_sibling(target, 0666, product);
    if (!temp) return std::unexpected(temp.error());
    auto wrote = write_all(temp->fd.get(), contents);
    if (wrote) wrote = sync_fd(temp->fd.get());
    temp->fd.reset();
    if (!wrote) {
        (void)remove_file(temp->path);
        return std::unexpected(wrote.error());
    }
    return std::move(temp->path);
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

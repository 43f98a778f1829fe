#include "platform/src/file_create.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <optional>
#include <string>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/src/directory_list.hpp"
#include "platform/src/file_create_shared.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"

namespace nembra::platform {

namespace {

std::expected<UniqueHandle, IoError> create_exclusive(const std::filesystem::path& path, int access,
                                                  unsigned mode) {
    for (;;) {
        int fd = ::open(path.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                        static_cast<mode_t>(mode));
        if (fd >= 0) return UniqueHandle(fd);
        if (errno != EINTR) return std::unexpected(IoError::last());
    }
}

// Removes `name` when it is ours to remove: a regular file of this user, with no other name,
// that no writer holds locked. The lock is held through the unlink, which is checked to remove
// the very file that was looked at.
bool remove_abandoned_file(int dir_fd, const char* name) {
    UniqueHandle held(::openat(dir_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!held) return false;
    struct stat st {};
    if (::fstat(held.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1)
        return false;
    if (::flock(held.get(), LOCK_EX | LOCK_NB) != 0) return false;
    struct stat now {};
    if (::fstatat(dir_fd, name, &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino)
        return false;
    return ::unlinkat(dir_fd, name, 0) == 0;
}

}  // namespace

std::string sibling_name(const std::filesystem::path& target) {
    std::string name = target.filename().string();
    return name.empty() ? "file" : name;
}

namespace {

// The entries of `dir` of one type named as `writer_of` reads them, for which `remove` (given
// the directory, the name and the writer's process id) succeeds.
template <typename Remove>
std::vector<std::string> remove_abandoned(const std::filesystem::path& dir, EntryType type,
                                          const std::function<std::optional<long>(std::string_view)>& writer_of,
                                          Remove remove) {
    std::vector<std::string> removed;
    auto listing = list_directory(dir);
    if (!listing) return removed;
    UniqueHandle dir_fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir_fd) return removed;
    for (const DirectoryEntry& entry : listing->entries) {
        if (!entry.type || *entry.type != type) continue;
        auto writer = writer_of(entry.name);
        if (writer && remove(dir_fd.get(), entry.name, *writer)) removed.push_back(entry.name);
    }
    return removed;
}

}  // namespace

std::vector<std::string> remove_abandoned_temporaries(const std::filesystem::path& dir,
                                                      const std::function<std::optional<long>(std::string_view)>& writer_of) {
    // Judged by the writer's lock alone: its process id may belong to another process by now.
    return remove_abandoned(dir, EntryType::Regular, writer_of, [](int dir_fd, const std::string& name, long) {
        return remove_abandoned_file(dir_fd, name.c_str());
    });
}

std::vector<std::string> remove_abandoned_directories(const std::filesystem::path& dir,
                                                      const std::function<std::optional<long>(std::string_view)>& writer_of) {
    return remove_abandoned(dir, EntryType::Directory, writer_of, [&](int dir_fd, const std::string& name, long writer) {
        // An install's directory holds no lock of its writer's: its process id is all there is.
        if (writer == current_process_id() || process_exists(writer)) return false;
        struct stat st {};
        if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::geteuid())
            return false;
        std::error_code ec;
        std::filesystem::remove_all(dir / name, ec);  // links inside are removed, never followed
        return !ec;
    });
}

bool process_exists(long pid) {
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

std::expected<UniqueHandle, IoError> create_new_file(const std::filesystem::path& path, unsigned mode) {
    return create_exclusive(path, O_WRONLY, mode);
}

std::expected<void, IoError> write_file_truncating(const std::filesystem::path& path, std::string_view bytes) {
    int raw = -1;
    do raw = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    while (raw < 0 && errno == EINTR);
    if (raw < 0) return std::unexpected(IoError::last());
    UniqueHandle fd(raw);
    return write_all(fd.get(), bytes);
}

std::filesystem::path path_of_name(const std::string& name) { return std::filesystem::path(name); }

std::expected<UniqueHandle, IoError> create_exclusive_for_update(const std::filesystem::path& path, unsigned mode) {
    return create_exclusive(path, O_RDWR, mode);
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

unsigned current_user_id() { return static_cast<unsigned>(::geteuid()); }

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

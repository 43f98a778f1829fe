/*
 * Moves, swaps, syncs and locks files so that a change of name can be made to last through a
 * crash. The move functions change the names first and then sync the parent directories, so an
 * error may come back although the names have already changed. Locks are flock locks, held for as
 * long as the returned handle keeps its descriptor open.
 */
#include "platform/src/fs_sync.hpp"
#include "platform/src/fs_sync_shared.hpp"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/src/handle.hpp"

namespace nembra::platform {

namespace {

std::filesystem::path parent_or_dot(const std::filesystem::path& p) {
    auto parent = p.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

// Syncs the destination first, so the new name is flushed before the removal of the old one.
// Moving a/x to a/y syncs a once; the paths are compared as written, so a and ./a are synced
// separately, which costs only time.
std::expected<void, IoError> sync_parents(const std::filesystem::path& from,
                                          const std::filesystem::path& to) {
    auto to_dir = parent_or_dot(to);
    if (auto r = sync_directory(to_dir); !r) return r;
    auto from_dir = parent_or_dot(from);
    if (from_dir != to_dir) return sync_directory(from_dir);
    return {};
}

}  // namespace

std::expected<void, IoError> sync_file_system(int fd) {
    if (::syncfs(fd) != 0) return std::unexpected(IoError::last());
    return {};
}

// The copy shares the original's open file description, and with it the file offset and any flock
// lock, but closing one leaves the other usable.
std::expected<UniqueHandle, IoError> own_copy_of(NativeHandle fd) {
    UniqueHandle copy(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!copy) return std::unexpected(IoError::last());
    return copy;
}

std::expected<void, IoError> sync_fd(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return std::unexpected(IoError::last());
    }
    return {};
}

std::expected<void, IoError> sync_directory(const std::filesystem::path& dir) {
    UniqueHandle fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return std::unexpected(IoError::last());
    return sync_fd(fd.get());
}

std::expected<void, IoError> move_replace_durable(const std::filesystem::path& from,
                                                  const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return std::unexpected(IoError::last());
    return sync_parents(from, to);
}

std::expected<void, IoError> move_no_replace(const std::filesystem::path& from,
                                             const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        // EINVAL and ENOSYS mean the flag or the call is not supported here, so link and unlink
        // take over. Other errors, such as EEXIST for a taken name, are final.
        if (errno != EINVAL && errno != ENOSYS) return std::unexpected(IoError::last());
        // link(2) never replaces either; the source name goes only once the new one exists.
        if (::link(from.c_str(), to.c_str()) != 0) return std::unexpected(IoError::last());
        // A failure here leaves the file under both names.
        if (::unlink(from.c_str()) != 0) return std::unexpected(IoError::last());
    }
    return sync_parents(from, to);
}

std::expected<void, IoError> exchange_paths(const std::filesystem::path& a,
                                            const std::filesystem::path& b) {
    // Both paths must exist. There is no fallback, since no pair of plain renames swaps two names
    // in one step; callers can recognise that case with is_exchange_unsupported.
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0)
        return std::unexpected(IoError::last());
    return sync_parents(a, b);
}

bool is_exchange_unsupported(const IoError& error) { return error.os_code == EINVAL || error.os_code == ENOSYS; }

// POSIX lets a file be renamed or unlinked while it is open.
bool is_refused_while_open(const IoError&) { return false; }

// LOCK_NB makes a lock held elsewhere an immediate error instead of a wait.
std::expected<void, IoError> try_lock_exclusive(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return std::unexpected(IoError::last());
    }
    return {};
}

std::optional<UniqueHandle> lock_abandoned_entry_at(int dir_fd, const std::string& name) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, and O_NOFOLLOW refuses a
    // symbolic link as the last component.
    UniqueHandle fd(::openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // A missing entry and one still locked by its owner both give nullopt.
    if (!fd || !try_lock_exclusive(fd.get())) return std::nullopt;
    return fd;
}

std::optional<UniqueHandle> lock_abandoned_entry(const std::filesystem::path& path) {
    return lock_abandoned_entry_at(AT_FDCWD, path.string());
}

}  // namespace nembra::platform

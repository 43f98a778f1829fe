/*
 * Opens, reads and appends to files while refusing whatever is not a regular file. The type is
 * checked with fstat after the open, so the answer is about the very file that was opened and not
 * about a path that may have changed since. Appending first creates missing parent directories,
 * then opens the file or creates it for its owner alone, and writes until all bytes are out or an
 * error stops it.
 */
#include "platform/src/small_files.hpp"

#include "platform/src/file_io.hpp"
#include "platform/src/small_files_shared.hpp"

#include <algorithm>
#include <utility>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nembra::platform {
namespace {

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, and O_NOCTTY keeps a
// terminal from becoming the controlling one. When a later check fails, out still holds the
// descriptor and the caller's Fd closes it.
std::expected<void, IoError> open_regular_at(int dir_fd, const char* name, int extra_flags, Fd& out,
                                             struct stat& st) {
    out.fd = ::openat(dir_fd, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | extra_flags);
    if (out.fd < 0) return std::unexpected(IoError::last());
    if (::fstat(out.fd, &st) != 0) return std::unexpected(IoError::last());
    if (S_ISDIR(st.st_mode)) return std::unexpected(IoError::from_errno(EISDIR));
    if (!S_ISREG(st.st_mode))
        return std::unexpected(IoError::custom(IoErrorKind::InvalidInput, "not a regular file"));
    return {};
}

std::expected<void, IoError> open_regular(const std::filesystem::path& path, Fd& out, struct stat& st) {
    return open_regular_at(AT_FDCWD, path.c_str(), 0, out, st);
}

}  // namespace

std::expected<std::string, IoError> read_small_file_at(int dir_fd, const char* name, size_t max_bytes) {
    Fd f;
    struct stat st {};
    if (auto ok = open_regular_at(dir_fd, name, O_NOFOLLOW, f, st); !ok) return std::unexpected(ok.error());
    return read_bounded(f.fd, max_bytes, true);
}

std::expected<UniqueHandle, IoError> open_regular_for_read(const std::filesystem::path& path) {
    Fd f;
    struct stat st {};
    if (auto ok = open_regular(path, f, st); !ok) return std::unexpected(ok.error());
    // Leaves -1 behind so that ~Fd does not close the descriptor the handle now owns.
    return UniqueHandle(std::exchange(f.fd, -1));
}

std::expected<void, IoError> create_private_dirs(const std::filesystem::path& dir) {
    if (dir.empty()) return {};
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return {};
        return std::unexpected(IoError::from_errno(ENOTDIR));
    }
    // Parents come first: with only /a present, /a/b/c makes /a/b and then /a/b/c. The root is its
    // own parent, so without the comparison the recursion could fail to end.
    if (dir.has_parent_path() && dir.parent_path() != dir)
        if (auto ok = create_private_dirs(dir.parent_path()); !ok) return ok;
    // EEXIST is accepted because another process may have made the directory since the stat.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::unexpected(IoError::last());
    return {};
}

namespace {

std::expected<UniqueHandle, IoError> open_private_append(const std::filesystem::path& path) {
    if (auto ok = create_private_dirs(path.parent_path()); !ok) return std::unexpected(ok.error());
    UniqueHandle f(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0600));
    if (!f) return std::unexpected(IoError::last());
    struct stat st {};
    if (::fstat(f.get(), &st) != 0) return std::unexpected(IoError::last());
    if (!S_ISREG(st.st_mode)) return std::unexpected(IoError::custom(IoErrorKind::InvalidInput, "not a regular file"));
    return f;
}

std::expected<void, IoError> append_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::unexpected(n < 0 ? IoError::last() : IoError::from_errno(EIO));
        // A write may take only part of the data: if 4 of 10 bytes went out, the other 6 go round
        // again.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return {};
}

}  // namespace

std::expected<void, IoError> append_private_file(const std::filesystem::path& path, std::string_view bytes) {
    auto f = open_private_append(path);
    if (!f) return std::unexpected(f.error());
    return append_all(f->get(), bytes);
}

std::expected<void, IoError> PrivateAppender::append(std::string_view bytes) {
    struct stat st {};
    // A link count of 0 means the file was deleted while open; appended bytes would vanish with
    // it, so the path is opened afresh.
    if (fd_ && (::fstat(fd_.get(), &st) != 0 || st.st_nlink == 0)) fd_.reset();
    if (!fd_) {
        auto opened = open_private_append(path_);
        if (!opened) return std::unexpected(opened.error());
        fd_ = std::move(*opened);
    }
    auto written = append_all(fd_.get(), bytes);
    if (!written) fd_.reset();
    return written;
}

}  // namespace nembra::platform

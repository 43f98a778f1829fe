/*
 * Wraps Linux file calls, largely relative to an open directory descriptor, and turns failures
 * into IoError. Status queries share one statx helper, and the calls that open something hand back
 * an owning UniqueHandle. Reads and copies may move fewer bytes than asked, while write_all_at
 * loops until done. DirectoryNames lists a directory one name at a time, over a stream of its own.
 */
#include "platform/src/dir_entries.hpp"

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/src/open_nofollow.hpp"
#include "platform/src/small_files.hpp"

namespace nembra::platform {
namespace {

std::expected<EntryStatus, IoError> status_via_statx(int dir_fd, const char* name, int flags) {
    struct statx sx {};
    if (::statx(dir_fd, name, flags | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return std::unexpected(IoError::last());
    EntryStatus status;
    // Major 8, minor 1 becomes 0x800000001. FileIdentity::device holds st_dev, which packs the
    // same device as 0x801, so the two must not be compared.
    status.device = (static_cast<std::uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    status.inode = sx.stx_ino;
    // A file system without birth times leaves the bit clear, and birth_ns then keeps its default
    // instead of a false 1970.
    if (sx.stx_mask & STATX_BTIME)
        status.birth_ns = static_cast<std::int64_t>(sx.stx_btime.tv_sec) * 1'000'000'000 + sx.stx_btime.tv_nsec;
    // Kept with its type bits, which is_directory, is_regular and is_symlink test; mask with 07777
    // to get permissions alone.
    status.mode = sx.stx_mode;
    status.size = sx.stx_size;
    status.modified_ns = static_cast<std::int64_t>(sx.stx_mtime.tv_sec) * 1'000'000'000 + sx.stx_mtime.tv_nsec;
    status.owner = sx.stx_uid;
    return status;
}

}  // namespace

bool EntryStatus::is_directory() const { return S_ISDIR(mode); }
bool EntryStatus::is_regular() const { return S_ISREG(mode); }
bool EntryStatus::is_symlink() const { return S_ISLNK(mode); }

std::expected<EntryStatus, IoError> status_of_path_nofollow(const std::filesystem::path& path) {
    return status_via_statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW);
}

std::expected<EntryStatus, IoError> status_of_path(const std::filesystem::path& path) {
    return status_via_statx(AT_FDCWD, path.c_str(), 0);
}

std::expected<EntryStatus, IoError> status_at_nofollow(int dir_fd, const std::string& name) {
    return status_via_statx(dir_fd, name.c_str(), AT_SYMLINK_NOFOLLOW);
}

// With AT_EMPTY_PATH the empty name means the descriptor itself, so a rename of the file meanwhile
// does not matter.
std::expected<EntryStatus, IoError> status_of_fd(int fd) { return status_via_statx(fd, "", AT_EMPTY_PATH); }

// O_NOFOLLOW guards the last component alone; links earlier in the path are still followed.
std::expected<UniqueHandle, IoError> open_directory_nofollow(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::unexpected(IoError::last());
    return UniqueHandle(fd);
}

// Follows links on purpose: the directory is opened first, then the path is asked of the
// descriptor, so the answer names what was really opened.
std::expected<std::filesystem::path, IoError> canonical_directory_path(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::unexpected(IoError::last());
    UniqueHandle owned(fd);
    return final_path_of_fd(owned.get());
}

std::expected<std::filesystem::path, IoError> current_directory() {
    std::string buf(256, '\0');
    for (;;) {
        if (::getcwd(buf.data(), buf.size()) != nullptr) return std::filesystem::path(buf.c_str());
        // ERANGE means the buffer was too small. It doubles from 256 bytes, and the last try is
        // made at 2 MiB, the first size above the limit.
        if (errno != ERANGE || buf.size() > (1u << 20)) return std::unexpected(IoError::last());
        buf.resize(buf.size() * 2);
    }
}

// Without O_NONBLOCK, opening a FIFO that has no writer would hang. The type is not checked here,
// so a caller that needs a regular file must ask status_of_fd.
std::expected<UniqueHandle, IoError> open_file_for_read_at(int dir_fd, const std::string& name) {
    int fd = ::openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(IoError::last());
    return UniqueHandle(fd);
}

// An existing name, even a dangling link, fails with EEXIST. The umask is taken off mode: 0666
// under 022 creates 0644; set_mode_of_fd is not subject to it.
std::expected<UniqueHandle, IoError> create_file_at(int dir_fd, const std::string& name, unsigned mode) {
    int fd = ::openat(dir_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                      static_cast<mode_t>(mode));
    if (fd < 0) return std::unexpected(IoError::last());
    return UniqueHandle(fd);
}

std::expected<void, IoError> make_directory_at(int dir_fd, const std::string& name, unsigned mode) {
    if (::mkdirat(dir_fd, name.c_str(), static_cast<mode_t>(mode)) != 0) return std::unexpected(IoError::last());
    return {};
}

std::expected<void, IoError> make_symlink_at(const std::filesystem::path& target, int dir_fd,
                                             const std::string& name) {
    if (::symlinkat(target.c_str(), dir_fd, name.c_str()) != 0) return std::unexpected(IoError::last());
    return {};
}

std::expected<std::filesystem::path, IoError> read_link_at(int dir_fd, const std::string& name) {
    // readlinkat cuts a long target without an error and adds no NUL. The spare byte reveals the
    // cut: 4096 bytes fit in the 4097, while a count of 4097 may be a truncated target and is
    // refused.
    std::string buf(PATH_MAX + 1, '\0');
    ssize_t n = ::readlinkat(dir_fd, name.c_str(), buf.data(), buf.size());
    if (n < 0) return std::unexpected(IoError::last());
    if (static_cast<std::size_t>(n) >= buf.size()) return std::unexpected(IoError::from_errno(ENAMETOOLONG));
    buf.resize(static_cast<std::size_t>(n));
    return std::filesystem::path(buf);
}

std::expected<void, IoError> rename_at_no_replace(int from_dir, const std::string& from, int to_dir,
                                                  const std::string& to) {
    if (::renameat2(from_dir, from.c_str(), to_dir, to.c_str(), RENAME_NOREPLACE) != 0)
        return std::unexpected(IoError::last());
    return {};
}

// Swaps the two names in one atomic step, so both must exist.
std::expected<void, IoError> exchange_at(int a_dir, const std::string& a, int b_dir, const std::string& b) {
    if (::renameat2(a_dir, a.c_str(), b_dir, b.c_str(), RENAME_EXCHANGE) != 0) {
        IoError error = IoError::last();
        // These codes usually mean that the kernel or file system cannot exchange, so they get a
        // kind of their own that a caller can tell from an ordinary failure.
        if (error.os_code == EINVAL || error.os_code == ENOSYS || error.os_code == EOPNOTSUPP)
            error.kind = IoErrorKind::Unsupported;
        return std::unexpected(std::move(error));
    }
    return {};
}

std::expected<void, IoError> remove_at(int dir_fd, const std::string& name, bool directory) {
    if (::unlinkat(dir_fd, name.c_str(), directory ? AT_REMOVEDIR : 0) != 0) return std::unexpected(IoError::last());
    return {};
}

std::expected<void, IoError> set_mode_of_fd(int fd, unsigned mode) {
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return std::unexpected(IoError::last());
    return {};
}

// Zero means end of file, or an empty buffer. A short count is no error; the caller loops if it
// needs more.
std::expected<std::size_t, IoError> read_some(int fd, std::span<char> buffer) {
    for (;;) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return std::unexpected(IoError::last());
    }
}

// pread leaves the descriptor's own position alone, so reads at different offsets do not disturb
// one another.
std::expected<std::size_t, IoError> read_some_at(int fd, std::span<char> buffer, std::uint64_t offset) {
    for (;;) {
        ssize_t n = ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(offset));
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return std::unexpected(IoError::last());
    }
}

std::expected<void, IoError> write_all_at(int fd, std::string_view bytes, std::uint64_t offset) {
    while (!bytes.empty()) {
        ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(IoError::last());
        }
        // After a short write both the rest and the offset move on: if 4 of 10 bytes went to
        // offset 100, the next 6 go to 104.
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
    return {};
}

// Copies up to size bytes inside the kernel. A count of 0 is the end of the input, while nullopt
// says this way is not available for the pair of files and the caller must copy by reading and
// writing.
std::expected<std::optional<std::size_t>, IoError> copy_some_at(int in, std::uint64_t in_offset, int out,
                                                                std::uint64_t out_offset, std::size_t size) {
    // Passing offsets by pointer keeps both descriptors' positions unmoved.
    auto from = static_cast<off_t>(in_offset), to = static_cast<off_t>(out_offset);
    for (;;) {
        ssize_t n = ::copy_file_range(in, &from, out, &to, size, 0);
        if (n >= 0) return static_cast<std::size_t>(n);
        switch (errno) {
            case EINTR: continue;
            case ENOSYS:
            case EXDEV:
            case EOPNOTSUPP:
            case EINVAL: return std::nullopt;
            default: return std::unexpected(IoError::last());
        }
    }
}

// Only starts the write-out and waits for nothing, so it gives no durability; an fsync is still
// needed. The result is dropped because it is merely a hint. A size of 0 would mean up to the end
// of the file.
void start_writeback(int fd, std::uint64_t offset, std::uint64_t size) {
    (void)::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
}

// umask() can be read only by setting it, which would briefly change it for the other threads too,
// so the value is taken from /proc. Anything missing or malformed there gives 022.
unsigned process_umask() {
    unsigned mask = 022;
    auto status = read_small_file("/proc/self/status", 64 * 1024);
    if (!status) return mask;
    auto at = status->find("\nUmask:");
    if (at == std::string::npos) return mask;
    unsigned value = 0;
    bool any = false;
    // 7 is the length of "\nUmask:", whose newline ties the match to the start of a line. The
    // digits are octal: "0022" runs through 0, 0, 2 to 18, which is 022.
    for (std::size_t i = at + 7; i < status->size() && (*status)[i] != '\n'; ++i) {
        char c = (*status)[i];
        if (c >= '0' && c <= '7') {
            value = value * 8 + static_cast<unsigned>(c - '0');
            any = true;
        } else if (c != ' ' && c != '\t') {
            return mask;
        }
    }
    return any ? (value & 0777) : mask;
}

struct DirectoryNames::Stream {
    DIR* dir = nullptr;
};

void DirectoryNames::Closer::operator()(Stream* s) const {
    if (s->dir) ::closedir(s->dir);
    delete s;
}

// A duplicate shares its read position with dir_fd, hence the rewind: an earlier listing may have
// left it at the end. For the same reason two listings over one descriptor must not run at once.
std::expected<DirectoryNames, IoError> DirectoryNames::open(int dir_fd) {
    // The stream owns a duplicate, so that the caller's descriptor outlives the listing.
    int fd = ::fcntl(dir_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return std::unexpected(IoError::last());
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        // Taken before close, which may overwrite errno.
        IoError error = IoError::last();
        ::close(fd);
        return std::unexpected(error);
    }
    ::rewinddir(dir);
    DirectoryNames names;
    names.stream_.reset(new Stream{dir});
    return names;
}

std::expected<std::optional<std::string>, IoError> DirectoryNames::next() {
    for (;;) {
        // readdir returns null both at the end and on failure; errno tells them apart only if
        // cleared first.
        errno = 0;
        const dirent* d = ::readdir(stream_->dir);
        if (!d) {
            if (errno != 0) return std::unexpected(IoError::last());
            return std::optional<std::string>();
        }
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        return std::optional<std::string>(d->d_name);
    }
}

}  // namespace nembra::platform

#include "platform/src/file_identity.hpp"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

namespace nembra::platform {

namespace {

std::int64_t to_ns(const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// A recycled inode number gets a new generation (ext4, btrfs, xfs); where the file system has
// none, the birth time tells a new file from an old one almost as well.
std::uint64_t generation_of(int fd) {
    int version = 0;
    if (::ioctl(fd, FS_IOC_GETVERSION, &version) == 0 && version != 0)
        return static_cast<std::uint32_t>(version);
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_BTIME, &sx) == 0 &&
        (sx.stx_mask & STATX_BTIME))
        return static_cast<std::uint64_t>(sx.stx_btime.tv_sec) * 1'000'000'000 +
               sx.stx_btime.tv_nsec;
    return 0;
}

}  // namespace

bool FileIdentity::is_regular() const { return file_type == S_IFREG; }

std::expected<FileIdentity, IoError> query_file_identity(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::unexpected(IoError::last());
    FileIdentity id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.file_type = st.st_mode & S_IFMT;
    id.mode = st.st_mode & 07777;
    id.size = static_cast<std::uint64_t>(st.st_size);
    id.modified_ns = to_ns(st.st_mtim);
    id.changed_ns = to_ns(st.st_ctim);
    id.link_count = static_cast<std::uint32_t>(st.st_nlink);
    // Only regular files are asked for a generation: an ioctl on a device is never harmless.
    if (S_ISREG(st.st_mode)) id.generation = generation_of(fd);
    return id;
}

}  // namespace nembra::platform

/*
 * Opens existing files while refusing symbolic links, either in the last component alone or
 * anywhere in the path. The whole-path rule asks the kernel through openat2 and falls back to a
 * walk that opens one directory at a time, each relative to the one before. A separate helper asks
 * /proc which path an open descriptor refers to.
 */
#include "platform/src/open_nofollow.hpp"

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace nembra::platform {

namespace {

int access_flags(OpenAccess access) {
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    return (access == OpenAccess::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
}

std::expected<UniqueHandle, IoError> fail_with(int code) {
    return std::unexpected(IoError::from_errno(code));
}

}  // namespace

// O_NOFOLLOW, openat2 and the walk's own check all report a refused link as ELOOP.
bool is_link_refusal(const IoError& error) { return error.os_code == ELOOP; }

std::expected<UniqueHandle, IoError> open_existing_walking(const std::filesystem::path& path,
                                                       OpenAccess access) {
    std::vector<std::string> parts;
    for (const auto& part : path.relative_path()) {
        // A trailing slash yields an empty last part, so "a/b/" gives just a and b.
        if (!part.empty()) parts.push_back(part.string());
    }
    // Nothing is left to open: an empty path does not exist, and "/" is a directory.
    if (parts.empty()) return fail_with(path.empty() ? ENOENT : EISDIR);

    UniqueHandle dir;
    if (path.is_absolute()) {
        dir.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!dir) return std::unexpected(IoError::last());
    }
    // A relative path starts at the working directory, since dir stays empty until the first
    // component is opened.
    auto dir_fd = [&] { return dir ? dir.get() : AT_FDCWD; };

    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        // O_PATH needs only search permission; a link opens as itself and is refused below.
        UniqueHandle next(::openat(dir_fd(), parts[i].c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!next) return std::unexpected(IoError::last());
        struct stat st {};
        if (::fstat(next.get(), &st) != 0) return std::unexpected(IoError::last());
        if (S_ISLNK(st.st_mode)) return fail_with(ELOOP);
        if (!S_ISDIR(st.st_mode)) return fail_with(ENOTDIR);
        // Holding the checked directory open means a later rename or swap of its name cannot
        // redirect the next step.
        dir = std::move(next);
    }
    UniqueHandle fd(::openat(dir_fd(), parts.back().c_str(), access_flags(access) | O_NOFOLLOW));
    if (!fd) return std::unexpected(IoError::last());
    return fd;
}

std::expected<UniqueHandle, IoError> open_existing_nofollow(const std::filesystem::path& path,
                                                        OpenAccess access, LinkRule rule) {
    if (rule == LinkRule::FinalComponent) {
        UniqueHandle fd(::open(path.c_str(), access_flags(access) | O_NOFOLLOW));
        if (!fd) return std::unexpected(IoError::last());
        return fd;
    }
    struct open_how how {};
    how.flags = static_cast<std::uint64_t>(access_flags(access));
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    long got = ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
    if (got >= 0) return UniqueHandle(static_cast<int>(got));
    // Old kernels lack openat2; some sandboxes filter it.
    if (errno == ENOSYS || errno == EPERM || errno == E2BIG) return open_existing_walking(path, access);
    return std::unexpected(IoError::last());
}

std::expected<std::filesystem::path, IoError> final_path_of_fd(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::vector<char> buf(256);
    for (;;) {
        ssize_t n = ::readlink(link.c_str(), buf.data(), buf.size());
        if (n < 0) return std::unexpected(IoError::last());
        // A full buffer may mean a cut-off target, so only a shorter result is accepted; 256 bytes
        // grow to 512, then 1024.
        if (static_cast<std::size_t>(n) < buf.size())
            return std::filesystem::path(std::string(buf.data(), static_cast<std::size_t>(n)));
        buf.resize(buf.size() * 2);
    }
}

}  // namespace nembra::platform

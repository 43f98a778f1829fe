/*
 * Writes a crash report to disk and messages to standard error using direct system calls, leaving
 * errno as it was found. A report is pulled piece by piece from a callback into a temporary file,
 * flushed, and then renamed to its final name. make_crash_folder has to have succeeded at some
 * point before write_crash_file, which opens the folder but does not create it.
 */
#include "platform/src/crash_files.hpp"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nembra::platform {
namespace {

// errno belongs to whatever the signal interrupted.
class KeptErrno {
public:
    KeptErrno() noexcept : saved_(errno) {}
    ~KeptErrno() { errno = saved_; }
    KeptErrno(const KeptErrno&) = delete;
    KeptErrno& operator=(const KeptErrno&) = delete;

private:
    int saved_;
};

bool write_all_to(int fd, std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

int open_folder(const char* path) noexcept {
    return ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool write_text(int fd, CrashTextSource source, const void* text) noexcept {
    std::uint64_t offset = 0;
    for (;;) {
        const std::string_view piece = source(text, offset);
        if (piece.empty()) return true;
        // The next offset counts bytes already written, so source must give the text from that
        // offset on and an empty piece at its end.
        if (!write_all_to(fd, piece)) return false;
        offset += piece.size();
    }
}

}  // namespace

bool make_crash_folder(const char* path, bool tighten) noexcept {
    KeptErrno kept;
    // EEXIST also covers a plain file or a link at path; open_folder then refuses both.
    if (::mkdir(path, 0700) != 0 && errno != EEXIST) return false;
    int fd = open_folder(path);
    if (fd < 0) return false;
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0;
    if (ok && tighten && (status.st_mode & 07777) != 0700) ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

bool write_crash_file(const char* dir, const char* temporary, const char* name, CrashTextSource source,
                      const void* text) noexcept {
    KeptErrno kept;
    int dir_fd = open_folder(dir);
    if (dir_fd < 0) return false;
    // O_EXCL makes a leftover temporary an error, and since the unlink below sits inside the
    // success branch, that leftover is not deleted.
    int fd = ::openat(dir_fd, temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    if (ok) {
        // Flushed before the rename, so that the final name does not appear over unwritten data.
        ok = write_text(fd, source, text) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        // Never over a file that has the name: the copy gets a name of its own or none.
        ok = ok && ::renameat2(dir_fd, temporary, dir_fd, name, RENAME_NOREPLACE) == 0;
        if (!ok) ::unlinkat(dir_fd, temporary, 0);
        if (ok) ::fsync(dir_fd);
    }
    ::close(dir_fd);
    return ok;
}

void crash_message(std::string_view bytes) noexcept {
    KeptErrno kept;
    (void)write_all_to(STDERR_FILENO, bytes);
}

}  // namespace nembra::platform

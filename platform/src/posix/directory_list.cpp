/*
 * Lists a whole directory at once, with the type of each entry. The type comes from the listing
 * itself where the file system reports it, and otherwise from a stat of the name. An entry whose
 * type cannot be found stays in the list with its error, and a read that breaks off returns the
 * names gathered so far together with listing.error.
 */
#include "platform/src/directory_list.hpp"

#include <cerrno>
#include <memory>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nembra::platform {
namespace {

EntryType type_of_mode(mode_t mode) {
    if (S_ISREG(mode)) return EntryType::Regular;
    if (S_ISDIR(mode)) return EntryType::Directory;
    if (S_ISLNK(mode)) return EntryType::Symlink;
    return EntryType::Other;
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// What a listing's DT_ value says; nothing for DT_UNKNOWN.
std::optional<EntryType> reported_type(unsigned char d_type) {
    switch (d_type) {
        case DT_REG: return EntryType::Regular;
        case DT_DIR: return EntryType::Directory;
        case DT_LNK: return EntryType::Symlink;
        case DT_UNKNOWN: return std::nullopt;
        // Sockets, FIFOs and devices, matching type_of_mode, so both routes give the same answer.
        default: return EntryType::Other;
    }
}

}  // namespace

std::expected<EntryType, IoError> directory_entry_type(int dir_fd, const char* name,
                                                       std::optional<EntryType> reported) {
    if (reported) return *reported;
    struct stat st {};
    // Not following links makes a link count as Symlink, as DT_LNK does. An entry deleted since it
    // was listed fails here.
    if (::fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return std::unexpected(IoError::last());
    return type_of_mode(st.st_mode);
}

std::expected<UniqueHandle, IoError> open_directory(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::unexpected(IoError::last());
    return UniqueHandle(fd);
}

// Unlike open_directory, refuses a link as the last component, so a walk downwards is not led out
// of its tree by one.
std::expected<UniqueHandle, IoError> open_directory_at(int parent_fd, const char* name) {
    int fd = ::openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::unexpected(IoError::last());
    return UniqueHandle(fd);
}

std::expected<DirectoryListing, IoError> list_open_directory(int dir_fd) {
    // The stream owns a duplicate, so that the caller's descriptor outlives the listing.
    int fd = ::fcntl(dir_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return std::unexpected(IoError::last());
    std::unique_ptr<DIR, DirCloser> stream(::fdopendir(fd));
    if (!stream) {
        IoError error = IoError::last();
        ::close(fd);
        return std::unexpected(error);
    }
    ::rewinddir(stream.get());
    DirectoryListing listing;
    for (;;) {
        // Cleared on every pass, since the type lookup below may leave errno set.
        errno = 0;
        const dirent* d = ::readdir(stream.get());
        if (!d) {
            if (errno != 0) listing.error = IoError::last();
            break;
        }
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        listing.entries.push_back({d->d_name, directory_entry_type(dir_fd, d->d_name, reported_type(d->d_type))});
    }
    return listing;
}

}  // namespace nembra::platform

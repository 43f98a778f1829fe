#pragma once
// File-system calls relative to an open directory, links never followed: what an entry is,
// creating, moving (never replacing) and removing entries by name, links, modes and listing.
// The file-operation engine builds everything on these so that a path cannot be redirected
// between a check and the act.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <string>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

// What statx says about one entry. Inode numbers are reused at once when a file is deleted, so
// the birth time (0 where the file system keeps none) tells a new file under an old number apart.
struct EntryStatus {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t birth_ns = 0;
    std::uint32_t mode = 0;  // full st_mode: type and permission bits
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;
    std::uint32_t owner = 0;  // user id

    bool is_directory() const;
    bool is_regular() const;
    bool is_symlink() const;
};

// The entry at `path` itself (a final link is not followed).
std::expected<EntryStatus, IoError> status_of_path_nofollow(const std::filesystem::path& path);
// What `path` leads to (links followed).
std::expected<EntryStatus, IoError> status_of_path(const std::filesystem::path& path);
// Entry `name` of the open directory, not followed.
std::expected<EntryStatus, IoError> status_at_nofollow(NativeHandle dir_fd, const std::string& name);
std::expected<EntryStatus, IoError> status_of_fd(NativeHandle fd);

// Opens a directory for listing and relative calls; a link as the final component is refused
// (ELOOP), anything but a directory with ENOTDIR.
std::expected<UniqueHandle, IoError> open_directory_nofollow(const std::filesystem::path& path);
// The absolute path of a directory with every link resolved (through an opened descriptor).
std::expected<std::filesystem::path, IoError> canonical_directory_path(const std::filesystem::path& path);
std::expected<std::filesystem::path, IoError> current_directory();

// Entry `name` opened for reading; a link is refused (ELOOP), a FIFO never blocks the open.
std::expected<UniqueHandle, IoError> open_file_for_read_at(NativeHandle dir_fd, const std::string& name);
// A new regular file `name`, opened for writing; AlreadyExists when anything (a dangling link
// included) is there. `mode` before the umask.
std::expected<UniqueHandle, IoError> create_file_at(NativeHandle dir_fd, const std::string& name, unsigned mode);
// A new directory `name`; AlreadyExists when anything is there. `mode` before the umask.
std::expected<void, IoError> make_directory_at(NativeHandle dir_fd, const std::string& name, unsigned mode);
// A new symbolic link `name` holding `target`.
std::expected<void, IoError> make_symlink_at(const std::filesystem::path& target, NativeHandle dir_fd,
                                             const std::string& name);
// The text of the link `name` (at most PATH_MAX bytes; longer is refused).
std::expected<std::filesystem::path, IoError> read_link_at(NativeHandle dir_fd, const std::string& name);

// Moves `from` (under `from_dir`) to `to` (under `to_dir`) only when `to` is free: an occupied
// name fails with AlreadyExists and nothing is overwritten (renameat2 RENAME_NOREPLACE).
std::expected<void, IoError> rename_at_no_replace(NativeHandle from_dir, const std::string& from, NativeHandle to_dir,
                                                  const std::string& to);
// Swaps the entries `a` (under `a_dir`) and `b` (under `b_dir`) in one step, both names staying
// occupied throughout (renameat2 RENAME_EXCHANGE). A file system that cannot swap fails with
// kind Unsupported (EINVAL, ENOSYS, EOPNOTSUPP), and nothing has moved; so does every one on
// Windows, which has no such step.
std::expected<void, IoError> exchange_at(NativeHandle a_dir, const std::string& a, NativeHandle b_dir,
                                         const std::string& b);
// Removes entry `name`: a file or link (unlinkat), or an empty directory.
std::expected<void, IoError> remove_at(NativeHandle dir_fd, const std::string& name, bool directory);

std::expected<void, IoError> set_mode_of_fd(NativeHandle fd, unsigned mode);
// Reads at most `buffer.size()` bytes at the current offset; 0 at the end of the file.
std::expected<std::size_t, IoError> read_some(NativeHandle fd, std::span<char> buffer);
// The same at `offset`, leaving the current offset alone.
std::expected<std::size_t, IoError> read_some_at(NativeHandle fd, std::span<char> buffer, std::uint64_t offset);
// Writes all of `bytes` at `offset`, leaving the current offset alone.
std::expected<void, IoError> write_all_at(NativeHandle fd, std::string_view bytes, std::uint64_t offset);
// Copies at most `size` bytes from `in` at `in_offset` to `out` at `out_offset` within the
// kernel (copy_file_range), leaving both current offsets alone, so that the bytes never pass
// through this process and parts of one file can be copied side by side; 0 at the end of `in`.
// Nothing when the kernel cannot copy between these two files (file systems it cannot copy
// across, a kernel without the call): the caller copies through a buffer instead.
std::expected<std::optional<std::size_t>, IoError> copy_some_at(NativeHandle in, std::uint64_t in_offset,
                                                                NativeHandle out, std::uint64_t out_offset,
                                                                std::size_t size);
// Starts writing the range's changed pages to the disk without waiting for them, so that a
// flush afterwards finds less left to write. Only a head start: where the call fails, nothing
// is lost, the flush writes them.
void start_writeback(NativeHandle fd, std::uint64_t offset, std::uint64_t size);
// The process's file-creation mask, read without changing it (022 when it cannot be read).
unsigned process_umask();

// The names in an open directory, one at a time, "." and ".." left out.
class DirectoryNames {
public:
    // Reads from the start of `dir_fd`'s directory; `dir_fd` stays open and usable.
    static std::expected<DirectoryNames, IoError> open(NativeHandle dir_fd);
    // The next name, nullopt at the end.
    std::expected<std::optional<std::string>, IoError> next();

private:
    struct Stream;
    struct Closer {
        void operator()(Stream* s) const;
    };
    std::unique_ptr<Stream, Closer> stream_;
};

}  // namespace nembra::platform

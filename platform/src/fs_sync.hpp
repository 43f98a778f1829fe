#pragma once
// Durability and atomic moves: fsync of files and directories, rename with and without
// replacing, exchange, and advisory whole-file locks.
// On Windows: FlushFileBuffers; a replacing rename by handle with POSIX semantics (an open file
// is replaced too), else MoveFileExW with write-through; the exchange in two replacing moves of
// second names made beforehand; LockFileEx on one byte far past the content, which files take
// and directories do not (Unsupported).

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/src/handle.hpp"

#include "platform/src/io_error.hpp"

namespace nembra::platform {

std::expected<void, IoError> sync_fd(NativeHandle fd);
// Flushes every dirty page of the file system that holds `fd` (syncfs). Windows flushes a
// whole volume for an administrator only, and otherwise the file itself.
std::expected<void, IoError> sync_file_system(NativeHandle fd);

// `sync_file_system` on a thread of its own, so that the caller can go on with work that does
// not write (reading back what is being flushed) while the disk catches up; `wait` gives the
// result. When no thread can be had, `wait` flushes on the caller's thread. Destroying a flush
// waits for it.
class FileSystemFlush {
public:
    static FileSystemFlush start(NativeHandle fd);
    std::expected<void, IoError> wait();

    FileSystemFlush(FileSystemFlush&&) noexcept = default;
    FileSystemFlush& operator=(FileSystemFlush&&) = delete;
    ~FileSystemFlush();

private:
    struct State;
    FileSystemFlush(std::shared_ptr<State> state, std::thread thread);
    std::shared_ptr<State> state_;
    std::thread thread_;
};
std::expected<void, IoError> sync_directory(const std::filesystem::path& dir);

// rename(2), then fsync of the destination's directory (and the source's, when different), so
// the move survives a crash once this returns.
std::expected<void, IoError> move_replace_durable(const std::filesystem::path& from,
                                                  const std::filesystem::path& to);
// Moves `from` to `to` only when `to` does not exist (EEXIST otherwise). Uses
// renameat2(RENAME_NOREPLACE), else link + unlink where the file system lacks it.
std::expected<void, IoError> move_no_replace(const std::filesystem::path& from,
                                             const std::filesystem::path& to);
// Swaps two existing paths atomically (renameat2(RENAME_EXCHANGE)). Windows has no such swap:
// each name goes from its old file to its new one in a replacing move, so neither is ever
// empty, with both names checked before each step; directories give Unsupported there.
std::expected<void, IoError> exchange_paths(const std::filesystem::path& a,
                                            const std::filesystem::path& b);
// Whether a failed `exchange_paths` says this file system or these files cannot be swapped, so a
// plain replacing move is what is left.
bool is_exchange_unsupported(const IoError& error);
// Whether a failed `exchange_paths` was refused only because a file is held open, the caller's
// own handles included, on a system that moves nothing over an open file (Wine). The caller may
// let go of its handles on both names and replace the file by `move_replace_durable` instead.
// Never on POSIX systems, whose rename(2) replaces an open file.
bool is_refused_while_open(const IoError& error);

// An exclusive flock without waiting; EWOULDBLOCK when another descriptor holds one, success when
// this one does already. flock is
// advisory: it keeps out cooperating programs (and other instances of us), nothing else.
std::expected<void, IoError> try_lock_exclusive(NativeHandle fd);

// Whether the writer of a private entry is gone. Every writer keeps its private entries (or the
// record naming them) locked with `try_lock_exclusive` for as long as it lives, and the kernel
// drops the lock when it dies, so a free lock says the writer is gone however its process id was
// reused. Opens `name` under `dir_fd` (links not followed; a file or a directory) and takes the
// lock: the descriptor, still locked, when nobody held it; nothing when someone does or the
// entry cannot be opened. Held through the clean-up, it keeps a second settler out.
std::optional<UniqueHandle> lock_abandoned_entry_at(NativeHandle dir_fd, const std::string& name);
std::optional<UniqueHandle> lock_abandoned_entry(const std::filesystem::path& path);

}  // namespace nembra::platform

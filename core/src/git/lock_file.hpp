#pragma once
// A Git lock file: "<path>.lock" created exclusively, as Git takes it, with one attempt and no
// waiting. While it exists, Git and every program that honours Git's locks leave the path alone.
// The new content is written into it, synced, and committed by renaming it over the path; a
// lock that is not committed is removed when it goes out of scope.
//
// A process killed while it holds the lock cannot remove it, so ours says whose it is: the
// file is first made and flocked as ".{lock name}.nembra-lock-{pid}-{n}" beside it, then linked
// to the lock name, and that owner name goes last. A lock that has such an owner name on the
// same file, which nobody holds flocked, was left by one of us that is gone: `take` clears it.
// A lock of any other program stays, and its message says it might need manual deletion.
// Each lock is also journalled (`SaveRecord`), so that the next start clears what a kill left.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/src/save_backup.hpp"
#include "platform/src/handle.hpp"

namespace nembra::core {

// Why a lock was not taken; `held` names the lock file that stood in the way, when one did.
struct GitLockRefusal {
    std::string text;
    std::filesystem::path held;
};

class GitLockFile {
public:
    // Fails at once when the lock file exists, with the text
    // "The lock for resource '{path}' could not be obtained immediately after 1 attempt(s). ...".
    static std::expected<GitLockFile, GitLockRefusal> take(const std::filesystem::path& path);

    GitLockFile(GitLockFile&& other) noexcept;
    GitLockFile& operator=(GitLockFile&&) = delete;
    ~GitLockFile();

    // Clears a lock at `lock_path` (and owner names beside it) left by one of us that is gone;
    // whether the lock went.
    static bool clear_abandoned(const std::filesystem::path& lock_path);

    const std::filesystem::path& lock_path() const { return lock_path_; }
    // Writes through a 64 KiB buffer, then flushes and syncs the lock file.
    std::expected<void, std::string> write_all_and_sync(std::string_view bytes);
    // Renames the lock over the path (and syncs the directory); afterwards nothing is removed.
    std::expected<void, std::string> commit();

private:
    GitLockFile(std::filesystem::path path, std::filesystem::path lock_path, std::filesystem::path owner_path,
                platform::UniqueHandle fd, std::optional<SaveRecord> record);
    void remove_owner_name();
    std::filesystem::path path_;
    std::filesystem::path lock_path_;
    std::filesystem::path owner_path_;  // empty once removed, or where links are not possible
    platform::UniqueHandle fd_;
    bool held_ = true;
    std::optional<SaveRecord> record_;  // journalled for the next start, removed last
};

}  // namespace nembra::core

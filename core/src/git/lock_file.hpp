#pragma once
// A Git lock file: "<path>.lock" created exclusively, as Git takes it, with one attempt and no
// waiting. While it exists, Git and every program that honours Git's locks leave the path alone.
// The new content is written into it, synced, and committed by renaming it over the path; a
// lock that is not committed is removed when it goes out of scope.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/src/fd.hpp"

namespace nembra::core {

class GitLockFile {
public:
    // Fails at once when the lock file exists, with the text
    // "The lock for resource '{path}' could not be obtained immediately after 1 attempt(s). ...".
    static std::expected<GitLockFile, std::string> take(const std::filesystem::path& path);

    GitLockFile(GitLockFile&& other) noexcept;
    GitLockFile& operator=(GitLockFile&&) = delete;
    ~GitLockFile();

    const std::filesystem::path& lock_path() const { return lock_path_; }
    // Writes through a 64 KiB buffer, then flushes and syncs the lock file.
    std::expected<void, std::string> write_all_and_sync(std::string_view bytes);
    // Renames the lock over the path (and syncs the directory); afterwards nothing is removed.
    std::expected<void, std::string> commit();

private:
    GitLockFile(std::filesystem::path path, std::filesystem::path lock_path, platform::UniqueFd fd);
    std::filesystem::path path_;
    std::filesystem::path lock_path_;
    platform::UniqueFd fd_;
    bool held_ = true;
};

}  // namespace nembra::core

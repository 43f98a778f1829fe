#include "core/src/git/lock_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "platform/src/file_create.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"

namespace nembra::core {

std::expected<GitLockFile, std::string> GitLockFile::take(const std::filesystem::path& path) {
    std::filesystem::path lock_path = path;
    lock_path += ".lock";
    auto fd = platform::create_new_file(lock_path, 0666);
    if (!fd) {
        if (fd.error().kind == platform::IoErrorKind::AlreadyExists)
            return std::unexpected(fmt::format(
                "The lock for resource '{}' could not be obtained immediately after 1 attempt(s). "
                "The lockfile at '{}' might need manual deletion.",
                path.string(), lock_path.string()));
        return std::unexpected(fmt::format("failed to create locked file '{}': {}", lock_path.string(), fd.error().message));
    }
    return GitLockFile(path, std::move(lock_path), std::move(*fd));
}

GitLockFile::GitLockFile(std::filesystem::path path, std::filesystem::path lock_path, platform::UniqueFd fd)
    : path_(std::move(path)), lock_path_(std::move(lock_path)), fd_(std::move(fd)) {}

GitLockFile::GitLockFile(GitLockFile&& other) noexcept
    : path_(std::move(other.path_)),
      lock_path_(std::move(other.lock_path_)),
      fd_(std::move(other.fd_)),
      held_(std::exchange(other.held_, false)) {}

GitLockFile::~GitLockFile() {
    fd_.reset();
    if (held_) (void)platform::remove_file(lock_path_);
}

std::expected<void, std::string> GitLockFile::write_all_and_sync(std::string_view bytes) {
    constexpr std::size_t kBuffer = 65536;
    for (std::size_t at = 0; at < bytes.size(); at += kBuffer) {
        auto r = platform::write_all(fd_.get(), bytes.substr(at, std::min(kBuffer, bytes.size() - at)));
        if (!r) return std::unexpected(fmt::format("could not write '{}': {}", lock_path_.string(), r.error().message));
    }
    if (auto r = platform::sync_fd(fd_.get()); !r)
        return std::unexpected(fmt::format("could not sync '{}': {}", lock_path_.string(), r.error().message));
    return {};
}

std::expected<void, std::string> GitLockFile::commit() {
    fd_.reset();
    auto moved = platform::move_replace_durable(lock_path_, path_);
    if (!moved) {
        // The rename may have happened before the directory sync failed: then the name is no
        // longer ours to remove (another writer may have taken the lock since).
        auto left = platform::inspect_path_entry(lock_path_);
        if (left && *left == platform::PathEntry::Missing) held_ = false;
        return std::unexpected(fmt::format("could not rename '{}' over '{}': {}", lock_path_.string(), path_.string(),
                                           moved.error().message));
    }
    held_ = false;
    return {};
}

}  // namespace nembra::core

#include "core/src/git/lock_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

#include "platform/src/dir_entries.hpp"
#include "platform/src/directory_list.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/hard_link.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {

namespace {

std::atomic<std::uint64_t> owner_counter{0};

std::string owner_prefix(const std::filesystem::path& lock_path) {
    return "." + platform::path_text(lock_path.filename()) + ".nembra-lock-";
}

// The owner's process id when `name` is "{prefix}{pid}-{n}".
std::optional<long> owner_of(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    std::string_view rest = name.substr(prefix.size());
    auto digits = [](std::string_view t) {
        return !t.empty() && t.size() <= 18 && t.find_first_not_of("0123456789") == std::string_view::npos;
    };
    auto dash = rest.find('-');
    if (dash == std::string_view::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)))
        return std::nullopt;
    return std::stol(std::string(rest.substr(0, dash)));
}

std::filesystem::path directory_of(const std::filesystem::path& path) {
    auto dir = path.parent_path();
    return dir.empty() ? std::filesystem::path(".") : dir;
}

bool same_file(const platform::EntryStatus& a, const platform::EntryStatus& b) {
    return a.device == b.device && a.inode == b.inode;
}

}  // namespace

std::expected<GitLockFile, GitLockRefusal> GitLockFile::take(const std::filesystem::path& path) {
    std::filesystem::path lock_path = path;
    lock_path += ".lock";
    const auto dir = directory_of(lock_path);
    auto refused = [&] {
        return std::unexpected(GitLockRefusal{
            fmt::format("The lock for resource '{}' could not be obtained immediately after 1 attempt(s). "
                        "The lockfile at '{}' might need manual deletion.",
                        platform::path_text(path), platform::path_text(lock_path)),
            lock_path});
    };
    auto create_failed = [&](const platform::IoError& e) {
        return std::unexpected(GitLockRefusal{
            fmt::format("failed to create locked file '{}': {}", platform::path_text(lock_path), e.message), {}});
    };
    // What one of us killed while holding this lock left: the lock, and owner names.
    (void)clear_abandoned(lock_path);
    // Best effort: without a record the next take still clears what a kill leaves.
    std::optional<SaveRecord> record;
    if (auto journalled = SaveRecord::write(SaveRecord::Kind::Lock, lock_path)) record.emplace(std::move(*journalled));
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto owner = dir / fmt::format("{}{}-{}", owner_prefix(lock_path), platform::current_process_id(),
                                       owner_counter.fetch_add(1, std::memory_order_relaxed));
        auto fd = platform::create_new_file(owner, 0666);
        if (!fd) {
            if (fd.error().kind == platform::IoErrorKind::AlreadyExists) continue;
            return create_failed(fd.error());
        }
        (void)platform::try_lock_exclusive(fd->get());  // a new file: nobody else can hold it
        auto linked = platform::make_hard_link(owner, lock_path);
        if (linked)
            return GitLockFile(path, std::move(lock_path), std::move(owner), std::move(*fd), std::move(record));
        (void)platform::remove_file(owner);
        if (linked.error().kind == platform::IoErrorKind::AlreadyExists) return refused();
        if (!platform::is_hard_link_unsupported(linked.error())) return create_failed(linked.error());
        // A file system without hard links: a plain lock, which says nothing about its owner.
        auto plain = platform::create_new_file(lock_path, 0666);
        if (!plain) {
            if (plain.error().kind == platform::IoErrorKind::AlreadyExists) return refused();
            return create_failed(plain.error());
        }
        return GitLockFile(path, std::move(lock_path), {}, std::move(*plain), std::move(record));
    }
    return refused();
}

bool GitLockFile::clear_abandoned(const std::filesystem::path& lock_path) {
    const auto dir = directory_of(lock_path);
    const std::string prefix = owner_prefix(lock_path);
    auto listing = platform::list_directory(dir);
    if (!listing) return false;
    auto dir_fd = platform::open_directory(dir);
    if (!dir_fd) return false;
    const std::string lock_name = platform::path_text(lock_path.filename());
    bool cleared = false;
    for (const auto& entry : listing->entries) {
        // Whose it is comes from the owner's lock, not its process id, which may be another's now.
        if (!owner_of(entry.name, prefix)) continue;
        auto held = platform::open_file_for_read_at(dir_fd->get(), entry.name);
        if (!held) continue;
        auto owner = platform::status_of_fd(held->get());
        if (!owner || !owner->is_regular() || owner->owner != platform::current_user_id()) continue;
        // Every holder keeps its owner name locked for as long as it holds the lock.
        if (!platform::try_lock_exclusive(held->get())) continue;
        auto lock = platform::status_at_nofollow(dir_fd->get(), lock_name);
        if (lock && same_file(*lock, *owner) && platform::remove_at(dir_fd->get(), lock_name, false)) cleared = true;
        auto now = platform::status_at_nofollow(dir_fd->get(), entry.name);
        if (now && same_file(*now, *owner)) (void)platform::remove_at(dir_fd->get(), entry.name, false);
    }
    return cleared;
}

GitLockFile::GitLockFile(std::filesystem::path path, std::filesystem::path lock_path, std::filesystem::path owner_path,
                         platform::UniqueHandle fd, std::optional<SaveRecord> record)
    : path_(std::move(path)),
      lock_path_(std::move(lock_path)),
      owner_path_(std::move(owner_path)),
      fd_(std::move(fd)),
      record_(std::move(record)) {}

GitLockFile::GitLockFile(GitLockFile&& other) noexcept
    : path_(std::move(other.path_)),
      lock_path_(std::move(other.lock_path_)),
      owner_path_(std::move(other.owner_path_)),
      fd_(std::move(other.fd_)),
      held_(std::exchange(other.held_, false)),
      record_(std::move(other.record_)) {
    other.owner_path_.clear();
    other.record_.reset();
}

void GitLockFile::remove_owner_name() {
    if (!owner_path_.empty()) (void)platform::remove_file(owner_path_);
    owner_path_.clear();
}

GitLockFile::~GitLockFile() {
    // The lock name first, while the owner name still says whose it is; only when it still
    // names our file.
    if (held_ && fd_) {
        if (auto ours = platform::status_of_fd(fd_.get())) {
            auto named = platform::status_of_path_nofollow(lock_path_);
            if (named && same_file(*ours, *named)) (void)platform::remove_file(lock_path_);
        }
    } else if (held_) {
        (void)platform::remove_file(lock_path_);
    }
    remove_owner_name();
    fd_.reset();
    record_.reset();
}

std::expected<void, std::string> GitLockFile::write_all_and_sync(std::string_view bytes) {
    constexpr std::size_t kBuffer = 65536;
    for (std::size_t at = 0; at < bytes.size(); at += kBuffer) {
        auto r = platform::write_all(fd_.get(), bytes.substr(at, std::min(kBuffer, bytes.size() - at)));
        if (!r) return std::unexpected(fmt::format("could not write '{}': {}", platform::path_text(lock_path_), r.error().message));
    }
    if (auto r = platform::sync_fd(fd_.get()); !r)
        return std::unexpected(fmt::format("could not sync '{}': {}", platform::path_text(lock_path_), r.error().message));
    return {};
}

std::expected<void, std::string> GitLockFile::commit() {
    auto moved = platform::move_replace_durable(lock_path_, path_);
    if (!moved) {
        // The rename may have happened before the directory sync failed: then the name is no
        // longer ours to remove (another writer may have taken the lock since).
        auto left = platform::inspect_path_entry(lock_path_);
        if (left && *left == platform::PathEntry::Missing) held_ = false;
        if (!held_) remove_owner_name();
        return std::unexpected(fmt::format("could not rename '{}' over '{}': {}", platform::path_text(lock_path_), platform::path_text(path_),
                                           moved.error().message));
    }
    held_ = false;
    // Until now the owner name shared the committed file: it goes, and the file keeps one name.
    remove_owner_name();
    fd_.reset();
    record_.reset();
    return {};
}

}  // namespace nembra::core

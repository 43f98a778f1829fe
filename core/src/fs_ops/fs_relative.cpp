/*
 * Creates, moves, swaps and removes entries by a single name under a directory that is held open,
 * so the directory acted on stays the one that was opened even if its path is renamed meanwhile.
 * Names handed in for creation, moves, swaps and single deletions must first pass as one path
 * component. Platform failures come back as FsOpError values that carry a path for the report.
 * Staging directories go through the same creation code and are then locked. Tree removal compares
 * identities before it descends, so that a directory put in place of the expected one is not
 * emptied.
 */
#include "core/src/fs_ops/fs_relative.hpp"

#include <atomic>
#include <filesystem>

#include <fmt/format.h>

#include "core/src/fs_ops/fs_leftovers.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/fs_sync.hpp"

namespace nembra::core {
namespace {

// Shared by staging directories and private rename names, so two threads of one process never hold
// the same number at once. Relaxed order is enough, since only the uniqueness of the number
// matters and no other data is published through it.
std::atomic<std::uint64_t> g_private_names{1};

// Bounds the search in allocate_staging_directory; each attempt takes a fresh number from the
// counter.
constexpr int staging_attempts = 128;

// A NUL would cut the name short wherever it is passed on as a C string, so the name checked and
// the name opened could differ.
std::expected<void, FsOpError> check_relative_name(const OpenDirectory& parent, const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos)
        return std::unexpected(
            fs_op_error(FsOpErrorKind::InvalidInput, "a relative entry name is empty or contains NUL", parent.path));
    // The system's own separator too: Windows opens "a\\b" under a directory as a path below it.
    constexpr auto own = static_cast<char>(std::filesystem::path::preferred_separator);
    // Where the system's separator is '/', the second test repeats the first. The names "." and
    // ".." contain no separator but lead to the directory itself or to its parent, so they are
    // refused by name; a name such as "..a" passes.
    if (name.find('/') != std::string::npos || name.find(own) != std::string::npos || name == "." || name == "..")
        return std::unexpected(
            fs_op_error(FsOpErrorKind::InvalidInput, "a relative entry name is not one path component", parent.path));
    return {};
}

}  // namespace

std::uint64_t next_private_name_number() { return g_private_names.fetch_add(1, std::memory_order_relaxed); }

// With process id 4242 and number 7 this gives ".nembra-fs-op-4242-7". The process id keeps two
// running instances apart; a name left by an earlier process with the same id shows up as
// AlreadyExists, and the allocation loop moves on.
std::string staging_directory_name(std::uint64_t number) {
    return fmt::format(".nembra-fs-op-{}-{}", platform::current_process_id(), number);
}

std::string private_rename_name(std::uint64_t number) {
    return fmt::format(".nembra-rename-{}-{}", platform::current_process_id(), number);
}

namespace {

// A file is created and opened in one call. Making a directory yields no handle, so it is opened
// by name in a second call, which is reached only when the first one really made it.
std::expected<platform::UniqueHandle, FsOpError> create_entry(const OpenDirectory& parent, const std::string& name,
                                                          bool directory, unsigned mode) {
    if (auto r = check_relative_name(parent, name); !r) return std::unexpected(r.error());
    if (!directory) {
        auto fd = platform::create_file_at(parent.fd.get(), name, mode);
        if (!fd) return std::unexpected(fs_op_error_from_io(parent.path / name, fd.error()));
        return std::move(*fd);
    }
    if (auto made = platform::make_directory_at(parent.fd.get(), name, mode); !made)
        return std::unexpected(fs_op_error_from_io(parent.path / name, made.error()));
    auto fd = platform::open_directory_at(parent.fd.get(), name.c_str());
    if (!fd) return std::unexpected(fs_op_error_from_io(parent.path / name, fd.error()));
    return std::move(*fd);
}

}  // namespace

std::expected<platform::UniqueHandle, FsOpError> create_relative_entry(const OpenDirectory& parent, const std::string& name,
                                                                   bool directory, bool owner_only) {
    // On POSIX the kernel still takes the umask off these bits: with umask 022, 0777 becomes 0755
    // and 0666 becomes 0644, while 0700 and 0600 stay as they are.
    const unsigned mode = directory ? (owner_only ? 0700 : 0777) : (owner_only ? 0600 : 0666);
    return create_entry(parent, name, directory, mode);
}

// Examples: 0644 stays 0644, 04755 becomes 0755, and 0200 becomes 0600 because the owner could not
// read it back. The permission pass in fs_staging.cpp calls this again to tell which files still
// need their mode set, so both uses must agree.
unsigned staged_file_mode(std::uint32_t planned_mode) {
    return (planned_mode & 0400) != 0 ? planned_mode & 0777 : 0600;
}

std::expected<platform::UniqueHandle, FsOpError> create_staged_file(const OpenDirectory& staging_parent,
                                                                const std::string& name, std::uint32_t planned_mode) {
    return create_entry(staging_parent, name, false, staged_file_mode(planned_mode));
}

// The identity is read from the handle and not looked up by name, so it belongs to the directory
// that is held open. remove_private_container later compares it with what the name then leads to.
std::expected<OpenDirectory, FsOpError> open_child_directory(const OpenDirectory& parent, const std::string& name,
                                                             bool owner_only) {
    auto fd = create_relative_entry(parent, name, true, owner_only);
    if (!fd) return std::unexpected(fd.error());
    auto path = parent.path / name;
    auto identity = read_handle_identity(fd->get(), path);
    if (!identity) return std::unexpected(identity.error());
    return OpenDirectory{std::move(path), std::move(*fd), *identity};
}

std::expected<OpenDirectory, FsOpError> allocate_staging_directory(const OpenDirectory& parent) {
    // Named in the journal first, so that the next start finds it wherever it is.
    record_private_entries_in(parent.path);
    for (int attempt = 0; attempt < staging_attempts; ++attempt) {
        auto dir = open_child_directory(parent, staging_directory_name(next_private_name_number()), true);
        // Locked for as long as it is held open: the lock says its writer lives. A settler that
        // took it first is removing it; another name serves.
        if (dir && platform::try_lock_exclusive(dir->fd.get())) return dir;
        // Only an occupied name, or a new directory whose lock was not obtained, leads to another
        // attempt. Other errors, such as a missing permission, would not go away with a new number
        // and end the search.
        if (!dir && dir.error().kind != FsOpErrorKind::AlreadyExists) return std::unexpected(dir.error());
    }
    return std::unexpected(
        fs_op_error(FsOpErrorKind::AlreadyExists, "could not allocate a unique secure temporary directory", parent.path));
}

// Both names are checked, then the source's status is read without following a link, then the
// entry moves. Check and move are separate calls, which is why callers that depend on the identity
// probe the entry again after the move.
std::expected<void, FsOpError> rename_by_handle(const OpenDirectory& source_dir, const std::string& source_name,
                                                const OpenDirectory& target_dir, const std::string& target_name,
                                                const std::filesystem::path& target_path,
                                                std::optional<FsEntryIdentity> expected) {
    if (auto r = check_relative_name(source_dir, source_name); !r) return r;
    if (auto r = check_relative_name(target_dir, target_name); !r) return r;
    auto source_path = source_dir.path / source_name;
    auto status = platform::status_at_nofollow(source_dir.fd.get(), source_name);
    if (!status) return std::unexpected(fs_op_error_from_io(source_path, status.error()));
    // Without an expected identity whatever holds the name is moved; rollbacks use this to put
    // back an entry that turned out not to be the planned one.
    if (expected && identity_of(*status) != *expected)
        return std::unexpected(fs_op_error(FsOpErrorKind::SourceChanged,
                                           "the rename source handle did not match the planned identity", source_path));
    if (auto moved = platform::rename_at_no_replace(source_dir.fd.get(), source_name, target_dir.fd.get(), target_name);
        !moved)
        return std::unexpected(fs_op_error_from_io(target_path, moved.error()));
    return {};
}

// Both a null `faults` and an unset callback are fine and do nothing. Callers report a step right
// after the disk change it names, so a hook sees the state between two steps.
void note_fs_op_step(const FsOpFaults* faults, std::string_view step) {
    if (faults && faults->after_step) faults->after_step(step);
}

std::expected<bool, FsOpError> exchange_by_handle(const OpenDirectory& a_dir, const std::string& a_name,
                                                  const OpenDirectory& b_dir, const std::string& b_name,
                                                  const std::filesystem::path& b_path, const FsOpFaults* faults) {
    if (auto r = check_relative_name(a_dir, a_name); !r) return std::unexpected(r.error());
    if (auto r = check_relative_name(b_dir, b_name); !r) return std::unexpected(r.error());
    // Forces the callers onto their backup route even on a file system that can swap.
    if (faults && faults->refuse_exchange) return false;
    auto swapped = platform::exchange_at(a_dir.fd.get(), a_name, b_dir.fd.get(), b_name);
    if (!swapped) {
        // Only Unsupported becomes false, which tells the caller to go on by another route; any
        // other failure is an error and must not lead there.
        if (swapped.error().kind == platform::IoErrorKind::Unsupported) return false;
        return std::unexpected(fs_op_error_from_io(b_path, swapped.error()));
    }
    return true;
}

std::expected<void, FsOpError> rename_relative(const OpenDirectory& dir, const std::string& from,
                                               const std::string& to, std::optional<FsEntryIdentity> expected) {
    return rename_by_handle(dir, from, dir, to, dir.path / to, expected);
}

// The status is taken without following links, so a link to a directory is removed as a link.
// Unlike remove_private_tree, an entry that is already gone is an error here.
std::expected<void, FsOpError> delete_relative_entry(const OpenDirectory& parent, const std::string& name,
                                                     const std::filesystem::path& path) {
    if (auto r = check_relative_name(parent, name); !r) return r;
    auto status = platform::status_at_nofollow(parent.fd.get(), name);
    if (!status) return std::unexpected(fs_op_error_from_io(path, status.error()));
    if (auto removed = platform::remove_at(parent.fd.get(), name, status->is_directory()); !removed)
        return std::unexpected(fs_op_error_from_io(path, removed.error()));
    return {};
}

// Works depth first, since a directory can only be removed once it is empty. Links are not of kind
// Directory, so they are removed themselves and never entered. The first failure stops the walk
// and leaves the rest in place.
std::expected<void, FsOpError> remove_private_tree(const OpenDirectory& parent, const std::string& name,
                                                   const std::filesystem::path& path) {
    auto probe = probe_relative_entry(parent, name, path);
    if (!probe) return std::unexpected(probe.error());
    if (!*probe) return {};
    if ((*probe)->kind == FsEntryKind::Directory) {
        auto fd = platform::open_directory_at(parent.fd.get(), name.c_str());
        if (!fd) {
            if (fd.error().kind == platform::IoErrorKind::NotFound) return {};
            return std::unexpected(fs_op_error_from_io(path, fd.error()));
        }
        auto identity = read_handle_identity(fd->get(), path);
        if (!identity) return std::unexpected(identity.error());
        // The probe and the open are two calls; without this comparison the loop below could
        // delete the contents of a directory that took the name in between.
        if (*identity != (*probe)->identity)
            return std::unexpected(fs_op_error(FsOpErrorKind::CleanupFailed, "the cleanup directory identity changed", path));
        OpenDirectory dir{path, std::move(*fd), *identity};
        // The names are collected in full before the first removal, so deleting does not disturb a
        // listing in progress.
        auto names = enumerate_directory_names_to_end(dir);
        if (!names) return std::unexpected(names.error());
        for (const auto& child : *names)
            if (auto r = remove_private_tree(dir, child, path / child); !r) return r;
    }
    auto removed = platform::remove_at(parent.fd.get(), name, (*probe)->kind == FsEntryKind::Directory);
    if (!removed && removed.error().kind != platform::IoErrorKind::NotFound)
        return std::unexpected(fs_op_error_from_io(path, removed.error()));
    return {};
}

// Stricter than remove_private_tree: a container that is gone or is no longer the one held open is
// an error. The contents go through the held descriptor, and the container itself goes last, by
// its name under `parent`.
std::expected<void, FsOpError> remove_private_container(const OpenDirectory& parent, const OpenDirectory& container) {
    auto name = final_name_of(container.path);
    if (!name)
        return std::unexpected(
            fs_op_error(FsOpErrorKind::CleanupFailed, "the cleanup container has no name", container.path));
    auto probe = probe_relative_entry(parent, *name, container.path);
    if (!probe) return std::unexpected(probe.error());
    if (!*probe)
        return std::unexpected(
            fs_op_error(FsOpErrorKind::CleanupFailed, "the cleanup container disappeared", container.path));
    if ((*probe)->kind != FsEntryKind::Directory || (*probe)->identity != container.identity)
        return std::unexpected(
            fs_op_error(FsOpErrorKind::CleanupFailed, "the cleanup container identity changed", container.path));
    auto names = enumerate_directory_names_to_end(container);
    if (!names) return std::unexpected(names.error());
    for (const auto& child : *names)
        if (auto r = remove_private_tree(container, child, container.path / child); !r) return r;
    return delete_relative_entry(parent, *name, container.path);
}

std::expected<void, FsOpError> sync_open_directory(const OpenDirectory& dir) {
    if (auto synced = platform::sync_fd(dir.fd.get()); !synced)
        return std::unexpected(fs_op_error_from_io(dir.path, synced.error()));
    return {};
}

}  // namespace nembra::core

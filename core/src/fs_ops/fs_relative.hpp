#pragma once
// Changing the disk only by name under an open directory: creating entries (optionally
// owner-only), the one move primitive that never replaces, removal of private trees, and the
// private staging directories with the process-wide counter every private name draws from.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/src/fs_ops/fs_entries.hpp"
#include "core/src/fs_ops/fs_op_context.hpp"

namespace nembra::core {

// The next value of the process-wide private-name counter (first value 1).
std::uint64_t next_private_name_number();
// ".nembra-fs-op-<pid>-<n>" and ".nembra-rename-<pid>-<n>".
std::string staging_directory_name(std::uint64_t number);
std::string private_rename_name(std::uint64_t number);

// A new file (opened for writing) or directory (opened for listing) `name`; never opens an
// existing entry: an occupied name fails with AlreadyExists. Owner-only means mode 0600/0700.
std::expected<platform::UniqueHandle, FsOpError> create_relative_entry(const OpenDirectory& parent, const std::string& name,
                                                                   bool directory, bool owner_only);
// The mode a staged copy of a file with `planned_mode` is created with: the planned permission
// bits when they let the owner read it back for verification, owner-only otherwise. The private
// staging directory around it already keeps everyone else out, so a copy that starts with its
// final bits needs nothing from the permission pass.
unsigned staged_file_mode(std::uint32_t planned_mode);
// A new staged file under a directory inside the private staging directory, with that mode.
std::expected<platform::UniqueHandle, FsOpError> create_staged_file(const OpenDirectory& staging_parent,
                                                                const std::string& name, std::uint32_t planned_mode);
std::expected<OpenDirectory, FsOpError> open_child_directory(const OpenDirectory& parent, const std::string& name,
                                                             bool owner_only);
// A new, empty, owner-only ".nembra-fs-op-" directory under `parent` (128 attempts), locked
// through its descriptor while it is held, and `parent` named in the journal of private entries.
std::expected<OpenDirectory, FsOpError> allocate_staging_directory(const OpenDirectory& parent);

// Moves `source_name` under `source_dir` to `target_name` under `target_dir`, never replacing;
// with an expected identity the entry is checked first and a different one is not moved.
std::expected<void, FsOpError> rename_by_handle(const OpenDirectory& source_dir, const std::string& source_name,
                                                const OpenDirectory& target_dir, const std::string& target_name,
                                                const std::filesystem::path& target_path,
                                                std::optional<FsEntryIdentity> expected);
void note_fs_op_step(const FsOpFaults* faults, std::string_view step);

// Swaps `a_name` under `a_dir` and `b_name` under `b_dir` in one step, so that neither name is
// ever empty. False (nothing moved) where the file system cannot swap entries.
std::expected<bool, FsOpError> exchange_by_handle(const OpenDirectory& a_dir, const std::string& a_name,
                                                  const OpenDirectory& b_dir, const std::string& b_name,
                                                  const std::filesystem::path& b_path, const FsOpFaults* faults);

std::expected<void, FsOpError> rename_relative(const OpenDirectory& dir, const std::string& from,
                                               const std::string& to, std::optional<FsEntryIdentity> expected);

// Removes one entry of a private directory by name: a file, a link or an empty directory.
std::expected<void, FsOpError> delete_relative_entry(const OpenDirectory& parent, const std::string& name,
                                                     const std::filesystem::path& path);
// Removes the named child and everything below it; a child already gone counts as removed.
std::expected<void, FsOpError> remove_private_tree(const OpenDirectory& parent, const std::string& name,
                                                   const std::filesystem::path& path);
// Removes a private directory this engine created, with all its contents.
std::expected<void, FsOpError> remove_private_container(const OpenDirectory& parent, const OpenDirectory& container);

// Makes what was written under an open directory durable (fsync of the directory).
std::expected<void, FsOpError> sync_open_directory(const OpenDirectory& dir);

}  // namespace nembra::core

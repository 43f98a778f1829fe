#pragma once
// The primitives that make planned file operations safe against a disk that changes under
// them: identities and kinds read without following links, planned records with their ancestor
// chains and the re-checks against them, resolved paths, the rules for new entry names, probes
// relative to an open directory, and listing an open directory with cancellation.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/src/fs_ops/fs_op_types.hpp"
#include "platform/src/dir_entries.hpp"
#include "platform/src/directory_list.hpp"
#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::core {

FsOpError fs_op_error(FsOpErrorKind kind, std::string message, std::filesystem::path path);
FsOpError fs_op_error_two_paths(FsOpErrorKind kind, std::string message, std::filesystem::path path,
                                std::filesystem::path other_path);
FsOpError fs_op_error_without_path(FsOpErrorKind kind, std::string message);
// The system's text, the path; kind by class: not found, permission denied, already exists, Io.
FsOpError fs_op_error_from_io(std::filesystem::path path, const platform::IoError& error);

FsEntryIdentity identity_of(const platform::EntryStatus& status);
FsEntryKind kind_of(const platform::EntryStatus& status);

// The parent of a path, none for a root or a bare relative name.
std::optional<std::filesystem::path> parent_of(const std::filesystem::path& path);
// The final component, none for a root or a final "." or "..".
std::optional<std::string> final_name_of(const std::filesystem::path& path);

std::expected<FsEntryIdentity, FsOpError> read_path_identity(const std::filesystem::path& path);
std::expected<FsEntryIdentity, FsOpError> read_handle_identity(platform::NativeHandle fd, const std::filesystem::path& path_for_messages);
std::expected<std::optional<FsEntryKind>, FsOpError> probe_entry_kind(const std::filesystem::path& path);
std::expected<std::optional<PlannedEntry>, FsOpError> probe_planned_entry(const std::filesystem::path& path);
std::expected<std::vector<AncestorRecord>, FsOpError> capture_ancestor_chain(const std::filesystem::path& path);
std::expected<void, FsOpError> recheck_ancestor_chain(const std::vector<AncestorRecord>& ancestors);
std::expected<void, FsOpError> recheck_planned_source(const PlannedEntry& planned, const std::filesystem::path& path,
                                                      FsEntryKind expected_kind);
std::expected<void, FsOpError> recheck_confirmed_destination(const PlannedEntry& planned,
                                                             const std::filesystem::path& path);

// A directory held open: children are addressed by name under `fd`; `path` serves messages and
// child paths only and is never reopened.
struct OpenDirectory {
    std::filesystem::path path;
    platform::UniqueHandle fd;
    FsEntryIdentity identity;
};

// The re-check of a planned entry `name` under a directory held open: still there, of the
// planned kind and identity. No ancestor chain is needed: a name looked up under a descriptor
// cannot be redirected by anything above it.
std::expected<void, FsOpError> recheck_relative_source(const OpenDirectory& dir, const std::string& name,
                                                       const std::filesystem::path& path, FsEntryKind expected_kind,
                                                       const FsEntryIdentity& identity);
// Opens the planned source directory `name` under `dir`, never through a link, and checks it
// against its planned identity before and through the opened descriptor.
std::expected<OpenDirectory, FsOpError> open_source_directory(const OpenDirectory& dir, const std::string& name,
                                                              const std::filesystem::path& path,
                                                              const FsEntryIdentity& identity);

// Where a planned entry is read from: the root by its path, every entry below it by name under
// its directory held open (checked against its identity when opened), so that nothing above
// can redirect a name between the listing and the look-up.
struct PlanLookup {
    const OpenDirectory* dir = nullptr;
    const std::string* name = nullptr;
};
// Opens a directory being planned: the root re-checked against its chain before and after, an
// entry below it as `open_source_directory` does.
std::expected<OpenDirectory, FsOpError> open_planned_directory(const std::filesystem::path& source,
                                                               const FsEntryIdentity& identity,
                                                               const std::vector<AncestorRecord>& chain,
                                                               PlanLookup lookup);

// Opens a destination directory after checking it against its planned record, and checks the
// opened descriptor's identity too.
std::expected<OpenDirectory, FsOpError> open_confirmed_parent(const std::filesystem::path& path,
                                                              const PlannedEntry& planned);

// Opens the last directory of a planned ancestor chain (an entry's parent), checked against the
// chain before and after and through the opened descriptor.
std::expected<OpenDirectory, FsOpError> open_planned_parent(const std::vector<AncestorRecord>& ancestors);

struct LocatedEntry {
    std::filesystem::path path;  // canonical parent joined with the unresolved final name
    std::string name;
    std::optional<PlannedEntry> entry;  // empty when nothing is there
    FsEntryIdentity parent_identity;
};
std::expected<std::filesystem::path, FsOpError> resolve_entry_path(const std::filesystem::path& path);
std::expected<LocatedEntry, FsOpError> locate_entry(const std::filesystem::path& path);

// Whether `identity` is that of one of the (resolved) path's ancestor directories.
std::expected<bool, FsOpError> identity_is_ancestor(const std::filesystem::path& path, const FsEntryIdentity& identity);

// The rules for a name that is to become a directory entry: one component, and the characters
// and reserved device names that Windows refuses, so that names stay portable.
std::expected<void, FsOpError> validate_windows_entry_name(const std::string& name);
std::expected<void, FsOpError> require_real_directory(const std::filesystem::path& path);

struct RelativeProbe {
    FsEntryKind kind;
    FsEntryIdentity identity;
    platform::EntryStatus status;
};
// Entry `name` under the open directory, not followed; empty when nothing is there.
std::expected<std::optional<RelativeProbe>, FsOpError> probe_relative_entry(
    const OpenDirectory& dir, const std::string& name, const std::filesystem::path& path_for_messages);

// The names of the open directory in the order the file system returns them; nullopt when the
// cancel flag was raised before a name.
std::expected<std::optional<std::vector<std::string>>, FsOpError> enumerate_directory_names(
    const OpenDirectory& dir, const FsOpCancelFlag* cancel);
std::expected<std::vector<std::string>, FsOpError> enumerate_directory_names_to_end(const OpenDirectory& dir);

// Names in byte order; a name before every longer one that begins with it; stable.
void sort_names_bytewise(std::vector<std::string>& names);

// One planned entry of a copy or delete plan; a tree for directories.
struct FsPlanNode;
struct FileNode {
    std::uint32_t mode = 0;  // permission bits
};
struct DirectoryNode {
    std::vector<FsPlanNode> children;  // in byte order of their names
    std::uint32_t mode = 0;
};
struct LinkNode {
    std::filesystem::path target;
    bool directory = false;
};
struct DeleteOnlyNode {
    FsEntryKind kind = FsEntryKind::File;
};
using FsPlanNodeKind = std::variant<FileNode, DirectoryNode, LinkNode, DeleteOnlyNode>;

struct FsPlanNode {
    std::filesystem::path source;
    std::vector<AncestorRecord> ancestors;
    FsEntryIdentity identity;
    std::optional<std::filesystem::path> destination;
    FsPlanNodeKind kind;
    std::uint64_t entries = 1;
    std::uint64_t bytes = 0;

    FsEntryKind entry_kind() const;
};

}  // namespace nembra::core

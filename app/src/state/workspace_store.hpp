#pragma once
// The workspace store: the catalog in `workspaces.toml` and one profile per workspace in
// `workspaces/<id>.toml`. Loads return a record only once it has passed validation; saves
// validate before anything is written, so a bad record never reaches the disk. Nothing here
// logs or shows anything: callers turn the errors into notices.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/src/state/state_files.hpp"
#include "app/src/state/workspace_catalog.hpp"
#include "app/src/state/workspace_profile.hpp"

namespace nembra::app::state {

template <class T>
using StoreResult = std::expected<T, WorkspaceStateError>;

// 1 to 64 bytes of a-z, 0-9 and '-', neither end a '-': safe as a file name anywhere.
StoreResult<void> validate_workspace_id(std::string_view id);
std::filesystem::path workspace_catalog_path(const std::filesystem::path& state_dir);
StoreResult<std::filesystem::path> workspace_profile_path(const std::filesystem::path& state_dir, std::string_view id);

// None when the file does not exist.
StoreResult<std::optional<WorkspaceCatalog>> load_workspace_catalog(const std::filesystem::path& state_dir);
StoreResult<void> save_workspace_catalog(const std::filesystem::path& state_dir, const WorkspaceCatalog& catalog);
StoreResult<std::optional<WorkspaceProfile>> load_workspace_profile(const std::filesystem::path& state_dir,
                                                                    std::string_view id);
StoreResult<void> save_workspace_profile(const std::filesystem::path& state_dir, std::string_view id,
                                         const WorkspaceProfile& profile);
// The same, but only as the workspace's first profile: a profile file already there (even one
// that could not be read) is left as it is, and nothing is written.
StoreResult<void> save_first_workspace_profile(const std::filesystem::path& state_dir, std::string_view id,
                                               const WorkspaceProfile& profile);
// True when a file was removed, false when there was none.
StoreResult<bool> delete_workspace_profile(const std::filesystem::path& state_dir, std::string_view id);

StoreResult<void> validate_workspace_catalog(const WorkspaceCatalog& catalog, const std::filesystem::path& path);
StoreResult<void> validate_workspace_profile(const WorkspaceProfile& profile, const std::filesystem::path& path);
StoreResult<void> validate_session_tree(const WorkspaceSessionNode& node, std::string_view field);
std::uint64_t session_leaf_count(const WorkspaceSessionNode& node);

const WorkspaceCatalogEntry* active_workspace_entry(const WorkspaceCatalog& catalog);
// The catalog is unchanged on error.
StoreResult<void> set_active_workspace(WorkspaceCatalog& catalog, const std::optional<std::string>& id);

// An id that passes `validate_workspace_id`, made from a display name ("workspace" when the
// name has no letters or digits).
std::string workspace_id_from_name(std::string_view name);
// The first `max_chars` characters with trailing '-' removed.
std::string truncate_workspace_id(std::string_view id, std::size_t max_chars);

struct AllocatedWorkspaceId {
    std::string name;
    std::string id;
};
// The display name of a new root and an id no listed entry has.
AllocatedWorkspaceId allocate_workspace_id(std::span<const WorkspaceCatalogEntry> entries,
                                           const std::filesystem::path& root);

}  // namespace nembra::app::state

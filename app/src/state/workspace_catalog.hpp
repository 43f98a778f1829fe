#pragma once
// `workspaces.toml`: the user's workspaces in the order the Workspaces view shows them, and
// the id of the active one. The reader checks types only; the store checks ids and roots.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/state/persisted_path.hpp"

namespace nembra::app::state {

struct WorkspaceCatalogEntry {
    std::string id;  // also the name of the workspace's profile file
    std::string name;
    PersistedPath root;
    friend bool operator==(const WorkspaceCatalogEntry&, const WorkspaceCatalogEntry&) = default;
};

struct WorkspaceCatalog {
    std::uint32_t version = 1;
    std::optional<std::string> active_workspace_id;
    std::vector<WorkspaceCatalogEntry> workspaces;
    friend bool operator==(const WorkspaceCatalog&, const WorkspaceCatalog&) = default;
};

template <>
struct RecordSpec<WorkspaceCatalogEntry> {
    static constexpr std::string_view name = "WorkspaceCatalogEntry";
    static constexpr auto fields = std::make_tuple(required("id", &WorkspaceCatalogEntry::id),
                                                   required("name", &WorkspaceCatalogEntry::name),
                                                   required("root", &WorkspaceCatalogEntry::root));
};

template <>
struct RecordSpec<WorkspaceCatalog> {
    static constexpr std::string_view name = "WorkspaceCatalog";
    static constexpr auto fields = std::make_tuple(defaulted("version", &WorkspaceCatalog::version),
                                                   defaulted("active_workspace_id", &WorkspaceCatalog::active_workspace_id),
                                                   defaulted("workspaces", &WorkspaceCatalog::workspaces));
};

Read<WorkspaceCatalog> parse_workspace_catalog_toml(std::string_view text);
std::expected<std::string, std::string> serialize_workspace_catalog_document(const WorkspaceCatalog& catalog);

}  // namespace nembra::app::state

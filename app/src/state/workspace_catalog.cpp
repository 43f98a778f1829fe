/*
 * Reads and writes the workspace catalog by passing it straight to the shared record functions,
 * with no checks of its own.
 */
#include "app/src/state/workspace_catalog.hpp"

namespace nembra::app::state {

Read<WorkspaceCatalog> parse_workspace_catalog_toml(std::string_view text) {
    return parse_record_document<WorkspaceCatalog>(text);
}

std::expected<std::string, std::string> serialize_workspace_catalog_document(const WorkspaceCatalog& catalog) {
    return serialize_record_document(catalog);
}

}  // namespace nembra::app::state

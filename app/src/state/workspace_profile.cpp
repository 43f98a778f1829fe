/*
 * Reads and writes a workspace profile by passing it straight to the shared record functions, with
 * no checks of its own.
 */
#include "app/src/state/workspace_profile.hpp"

namespace nembra::app::state {

Read<WorkspaceProfile> parse_workspace_profile_toml(std::string_view text) {
    return parse_record_document<WorkspaceProfile>(text);
}

std::expected<std::string, std::string> serialize_workspace_profile_document(const WorkspaceProfile& profile) {
    return serialize_record_document(profile);
}

}  // namespace nembra::app::state

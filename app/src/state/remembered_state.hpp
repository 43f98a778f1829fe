#pragma once
// What the editor remembers between runs, as start-up loads it and hands it to the run loop:
// the last cursor positions, the UI state, the syntax overrides, the workspace catalog and the
// profile of the workspace start-up chose. The run loop keeps the catalog and the active id
// here for the rest of the run.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/src/state/syntax_overrides.hpp"
#include "app/src/state/ui_state_store.hpp"
#include "app/src/state/workspace_catalog.hpp"
#include "app/src/state/workspace_profile.hpp"

namespace nembra::app {

using state::WorkspaceCatalog;

struct RememberedState {
    LastPositions last_positions;
    UiState ui_state;
    SyntaxOverrideMap syntax_overrides;
    WorkspaceCatalog catalog;
    std::optional<std::string> active_workspace_id;
    std::optional<state::WorkspaceProfile> active_profile;  // start-up's; taken by set-up
};

// Loads, in this order, the last positions, the UI state and the syntax overrides from the
// state directory (none: the defaults). What could not be read is appended to `warnings`, for
// the start-up notices.
RememberedState load_remembered_state(const std::optional<std::filesystem::path>& state_dir,
                                      std::vector<std::string>& warnings);

}  // namespace nembra::app

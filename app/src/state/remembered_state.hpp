#pragma once
// What the editor remembers between runs, as start-up loads it and hands it to the run loop:
// the last cursor positions, the UI state, the syntax overrides and the workspace catalog. The
// catalog and its profiles are not read or written yet: start-up finds the empty catalog a
// first run would, and nothing saves it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/src/state/syntax_overrides.hpp"
#include "app/src/state/ui_state_store.hpp"

namespace nembra::app {

struct WorkspaceCatalog {
    std::uint32_t version = 1;
    std::optional<std::string> active_workspace_id;
};

struct RememberedState {
    LastPositions last_positions;
    UiState ui_state;
    SyntaxOverrideMap syntax_overrides;
    WorkspaceCatalog catalog;
    std::optional<std::string> active_workspace_id;
};

// Loads, in this order, the last positions, the UI state and the syntax overrides from the
// state directory (none: the defaults). The syntax overrides' warnings are appended to
// `warnings`, for standard error before the terminal is taken.
RememberedState load_remembered_state(const std::optional<std::filesystem::path>& state_dir,
                                      std::vector<std::string>& warnings);

}  // namespace nembra::app

#pragma once
// Which workspace the editor starts in: the catalog entry whose root holds the launch directory
// most closely (the active one wins a tie), with its profile. A file operand selects none.
// Nothing here stops the start: every problem is a notice for standard error.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/src/state/ui_state_file.hpp"
#include "app/src/state/workspace_catalog.hpp"
#include "app/src/state/workspace_profile.hpp"

namespace nembra::app {

// The catalog of the state directory; the default one (with a notice) when it cannot be read.
state::WorkspaceCatalog load_startup_catalog(const std::optional<std::filesystem::path>& state_dir,
                                             std::vector<std::string>& notices);

struct StartupWorkspace {
    std::filesystem::path root;
    std::optional<std::string> active_id;
    std::optional<state::WorkspaceProfile> profile;
};

// `directory` is the launch directory when the editor was started on one, none for a file
// (whose directory is `file_root`). Sets or clears the catalog's active id.
StartupWorkspace select_startup_workspace(const std::optional<std::filesystem::path>& directory,
                                          const std::filesystem::path& file_root, state::WorkspaceCatalog& catalog,
                                          const std::optional<std::filesystem::path>& state_dir,
                                          const state::UiState& ui_state, std::vector<std::string>& notices);

}  // namespace nembra::app

#pragma once
// Building the explorer's state when it opens (which directory each pane lists, with which
// fallbacks, and what it selects) and taking it apart when it closes, keeping what is saved.

#include <filesystem>
#include <optional>

#include "app/src/explorer/explorer_memory.hpp"
#include "app/src/explorer/explorer_state.hpp"

namespace nembra::app {

// The current file's directory when it has one, else the root directory.
std::filesystem::path explorer_start_directory(const std::optional<std::filesystem::path>& current_file,
                                               const std::filesystem::path& root);

struct ExplorerOpening {
    std::filesystem::path start_directory;
    std::filesystem::path root;
    std::optional<std::filesystem::path> current_file;
    // The focused pane lists the start directory whatever it showed last (at start-up: the
    // directory the editor was started on).
    bool show_start_directory = false;
};
// The Git tab starts from the snapshot of the last closing, when it still fits.
ExplorerState open_explorer_surface(const ExplorerOpening& opening, const ExplorerMemory& memory,
                                    std::optional<GitTabSnapshot> git_snapshot = std::nullopt);
// Stops the panes' workers, the preview and any operation; the saved values go into `memory`.
void take_explorer_state(ExplorerState state, ExplorerMemory& memory);
// The saved values of an open explorer.
void remember_explorer_layout(const ExplorerState& state, ExplorerMemory& memory);

}  // namespace nembra::app

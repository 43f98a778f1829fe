#pragma once
// What the run loop keeps of the explorer while it is closed, and saves in the UI state: the
// preview switch, the tab, the focused directory, both panes' directories, the focused side
// and the commander's split ratio.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/src/state/ui_state_file.hpp"

namespace nembra::app {

struct ExplorerMemory {
    bool preview_enabled = false;
    state::ExplorerSurface surface = state::ExplorerSurface::Commander;
    std::optional<std::filesystem::path> explorer_directory;
    std::optional<std::filesystem::path> left_directory;
    std::optional<std::filesystem::path> right_directory;
    state::CommanderSide focused = state::CommanderSide::Left;
    std::uint16_t split_ratio = 500;  // per mille
};

ExplorerMemory explorer_memory_from(const state::UiState& ui_state);
// The UI state's explorer fields become the memory's.
void keep_explorer_memory(const ExplorerMemory& memory, state::UiState& ui_state);

}  // namespace nembra::app

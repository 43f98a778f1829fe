/*
 * Copies the explorer's remembered values out of the UI state and back into it, translating
 * directories between filesystem paths and their persisted form. The two public functions mirror
 * each other field by field, so a value added to one has to be added to the other or it is lost
 * between runs. A directory that was never saved stays empty in both directions.
 */
#include "app/src/explorer/explorer_memory.hpp"

#include "app/src/state/persisted_path.hpp"

namespace nembra::app {
namespace {

std::optional<std::filesystem::path> decoded(const std::optional<state::PersistedPath>& persisted) {
    if (!persisted) return std::nullopt;
    return state::persisted_path_to_path(*persisted);
}
std::optional<state::PersistedPath> encoded(const std::optional<std::filesystem::path>& path) {
    if (!path) return std::nullopt;
    return state::persisted_path_from_path(*path);
}

}  // namespace

ExplorerMemory explorer_memory_from(const state::UiState& ui_state) {
    ExplorerMemory memory;
    memory.preview_enabled = ui_state.explorer_preview_enabled;
    memory.surface = ui_state.explorer_surface;
    memory.explorer_directory = decoded(ui_state.explorer_directory);
    memory.left_directory = decoded(ui_state.commander_left_directory);
    memory.right_directory = decoded(ui_state.commander_right_directory);
    memory.focused = ui_state.commander_focused;
    memory.split_ratio = ui_state.preview_splits.commander;
    return memory;
}

// Overwrites just the explorer's fields and leaves the rest of ui_state as it was. An empty
// directory in memory clears the saved one.
void keep_explorer_memory(const ExplorerMemory& memory, state::UiState& ui_state) {
    ui_state.explorer_preview_enabled = memory.preview_enabled;
    ui_state.explorer_surface = memory.surface;
    ui_state.explorer_directory = encoded(memory.explorer_directory);
    ui_state.commander_left_directory = encoded(memory.left_directory);
    ui_state.commander_right_directory = encoded(memory.right_directory);
    ui_state.commander_focused = memory.focused;
    ui_state.preview_splits.commander = memory.split_ratio;
}

}  // namespace nembra::app

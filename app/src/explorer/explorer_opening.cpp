/*
 * Builds a complete explorer state from the remembered values and an opening request, and writes
 * an open state back into memory. Opening creates both panes first, because the Git tab is
 * restored for the focused pane's directory, and runs the shown tab's entry hook last. Closing
 * saves the values before the state is destroyed.
 */
#include "app/src/explorer/explorer_opening.hpp"

#include "app/src/explorer/explorer_tabs.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {

std::filesystem::path explorer_start_directory(const std::optional<std::filesystem::path>& current_file,
                                               const std::filesystem::path& root) {
    // A bare file name has an empty parent path and falls through to the root.
    if (current_file && !current_file->parent_path().empty()) return current_file->parent_path();
    return root;
}

ExplorerState open_explorer_surface(const ExplorerOpening& opening, const ExplorerMemory& memory,
                                    std::optional<GitTabSnapshot> git_snapshot) {
    const fs::path& start = opening.start_directory;
    // Picks a pane's directory by priority: the current file's, for the focused pane; then the
    // start directory, when nothing is saved or the focused pane must show it; else the saved one.
    // A saved directory gets the start directory as fallback, and the root as a second one unless
    // both are the same.
    auto build = [&](CommanderSide side, const std::optional<fs::path>& saved) {
        const bool focused = side == memory.focused;
        if (focused && opening.current_file) return new_directory_pane(start, opening.root, std::nullopt, opening.current_file);
        if (!saved || (focused && opening.show_start_directory))
            return new_directory_pane(start, opening.root, std::nullopt, std::nullopt);
        std::optional<fs::path> second;
        if (opening.root != start) second = opening.root;
        return new_directory_pane(*saved, start, std::move(second), std::nullopt);
    };
    ExplorerState state;
    state.left = build(CommanderSide::Left, memory.left_directory);
    state.right = build(CommanderSide::Right, memory.right_directory);
    state.focused = memory.focused;
    state.preview_enabled = memory.preview_enabled;
    state.preview_ratio = memory.split_ratio;
    state.git = restore_git_tab(focused_pane(state).directory, std::move(git_snapshot));
    // A saved tab this build does not have opens on the Commander.
    state.surface = explorer_tab(memory.surface) ? memory.surface : ExplorerSurface::Commander;
    if (const ExplorerTab* tab = explorer_tab(state.surface); tab && tab->entered) tab->entered(state);
    return state;
}

// The preview ratio is not copied back, since resizing steps the remembered split ratio itself.
void remember_explorer_layout(const ExplorerState& state, ExplorerMemory& memory) {
    memory.preview_enabled = state.preview_enabled;
    memory.surface = state.surface;
    memory.explorer_directory = focused_pane(state).directory;
    memory.left_directory = state.left.directory;
    memory.right_directory = state.right.directory;
    memory.focused = state.focused;
}

void take_explorer_state(ExplorerState state, ExplorerMemory& memory) {
    remember_explorer_layout(state, memory);
    reset_commander_modal(state);
}

}  // namespace nembra::app

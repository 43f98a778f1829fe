#pragma once
// Opening the command palette, from the keymap or with their own keys from the explorer and the
// Git hunk view: the context says whose keys it lists. The palette feature defines the opening.

#include <cstdint>

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/state/shared_members.hpp"

namespace nembra::app {

struct PaletteContext {
    enum class Kind : std::uint8_t { Normal = 0, Explorer = 1, GitHunks = 2 };
    Kind kind = Kind::Normal;
    state::ExplorerSurface explorer = state::ExplorerSurface::Commander;  // for Explorer

    static PaletteContext normal() { return {}; }
    static PaletteContext explorer_on(state::ExplorerSurface view) { return {Kind::Explorer, view}; }
    static PaletteContext git_hunks() { return {Kind::GitHunks, state::ExplorerSurface::Commander}; }
};

// Replaces an open palette with a new one for the context, under the saved query; mode Palette.
void open_command_palette(SurfaceStates& surfaces, EditorState& editor, PaletteContext context);

}  // namespace nembra::app

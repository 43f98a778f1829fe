#pragma once
// The explorer as a surface of the run loop: opening it from the keymap action or at start-up,
// its row of the surface table (drawn instead of the windows, keys in Explorer mode, its
// workers and file operation drained each turn, the resize keys moving the commander's split),
// the Explorer-mode keys it takes before the tab shown (the palette, the tab keys, closing),
// and closing it with its saved values kept.

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/editor/surface_row.hpp"

namespace nembra::app {

// Opens (or reopens) the explorer on the focused file's directory; mode Explorer.
void open_explorer_from_editor(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services);
// At start-up on a directory: the focused pane lists the start directory.
void open_explorer_at_start(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services);
// After a workspace switch: the panes list their remembered directories under the new root.
void open_explorer_on_root(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services);
// Closes an open explorer, keeping its saved values; the mode is left to the caller.
void close_explorer(SurfaceStates& surfaces);

// An Explorer-mode key the explorer takes itself, before the tab shown: the palette, the tab
// keys, closing and the Commander's workspace key (any key while it is not open); true when
// taken.
bool take_explorer_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, const ViewState& view,
                       ServiceState& services, const tui::KeyEvent& key);

extern const SurfaceRow kExplorerSurface;

}  // namespace nembra::app

#pragma once
// The explorer as a surface of the run loop: opening it from the keymap action or at start-up,
// its row of the surface table (drawn instead of the windows, keys in Explorer mode, its
// workers and file operation drained each turn, the resize keys moving the commander's split),
// the routing of an Explorer-mode key between the palette, the tab keys, closing and the tab
// shown, and closing it with its saved values kept.

#include "app/src/loop/state_parts.hpp"
#include "app/src/loop/surface_row.hpp"

namespace nembra::app {

// Opens (or reopens) the explorer on the focused file's directory; mode Explorer.
void open_explorer_from_editor(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services);
// At start-up on a directory: the focused pane lists the start directory.
void open_explorer_at_start(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services);
// After a workspace switch: the panes list their remembered directories under the new root.
void open_explorer_on_root(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services);
// Closes an open explorer, keeping its saved values; the mode is left to the caller.
void close_explorer(SurfaceStates& surfaces);

bool explorer_open(const SurfaceStates& surfaces);
void draw_explorer_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas);
tui::CursorRequest explorer_cursor(const RunLoopState& state, const FrameAreas& areas);
void explorer_key(RunLoopState& state, const tui::KeyEvent& key);
void explorer_upkeep_step(RunLoopState& state);
void cancel_explorer(SurfaceStates& surfaces, EditorState& editor);
bool resize_explorer_preview(SurfaceStates& surfaces, const EditorState& editor, core::Direction direction);
bool explorer_mouse(RunLoopState& state, const tui::MouseEvent& event);

inline constexpr SurfaceRow kExplorerSurface{
    SurfaceId::Explorer, "explorer", Mode::Explorer, SurfaceLayer::MainView, 7, true,
    with_parts<explorer_open>, draw_explorer_surface, explorer_cursor, explorer_key,
    explorer_upkeep_step, nullptr, with_parts<cancel_explorer>, with_parts<resize_explorer_preview>, false,
    explorer_mouse,
};

}  // namespace nembra::app

#pragma once
// The debug panel as a surface of the run loop: opened by `:debug` or its action, drawn
// instead of the windows above the status line, keys in Debug mode, no text cursor. Leaving it
// or opening a source from it discards its state.

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/editor/surface_row.hpp"

namespace nembra::app {

// A fresh panel on its first tab with every list at the top; mode Debug.
void open_debug_panel(SurfaceStates& surfaces, EditorState& editor);

extern const SurfaceRow kDebugPanelSurface;

}  // namespace nembra::app

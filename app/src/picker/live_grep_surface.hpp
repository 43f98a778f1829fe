#pragma once
// Live grep as a surface of the run loop: the action that opens it, its row of the surface table
// (drawn instead of the windows, keys in Grep mode, its search and preview drained each turn),
// and the resize keys that move its preview split.

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/editor/surface_row.hpp"

namespace nembra::app {

// Opens live grep (replacing an open one) over the focused file's directory, or the launch
// directory inside a workspace or without a file, with the remembered pattern and options.
void open_live_grep_surface(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services);

void cancel_live_grep(SurfaceStates& surfaces, EditorState& editor);

extern const SurfaceRow kLiveGrepSurface;

}  // namespace nembra::app

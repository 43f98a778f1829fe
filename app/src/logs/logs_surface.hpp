#pragma once
// The Logs screen as a surface of the run loop: opened by its action with the query and level
// filter it was last left with, drawn instead of the windows, refreshed every turn from the
// process-wide log, keys in Logs mode.

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/editor/surface_row.hpp"

namespace nembra::app {

// Opens the screen (replacing an open one) over the process-wide log; mode Logs.
void open_logs_surface(SurfaceStates& surfaces, EditorState& editor);

extern const SurfaceRow kLogsSurface;

}  // namespace nembra::app

#pragma once
// The diagnostics picker as a surface of the run loop: opened from its action over the
// diagnostics the language servers published at that moment, its keys in Diagnostics mode, the
// jump Enter asks for, and the list/preview split shared with the spelling review.

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/editor/surface_row.hpp"

namespace nembra::app {

void open_diagnostics_surface(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services);

extern const SurfaceRow kDiagnosticsSurface;

}  // namespace nembra::app

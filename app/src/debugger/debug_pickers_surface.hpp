#pragma once
// The debug profile picker and the process picker as surfaces of the run loop: both drawn over
// the windows at the top of the screen, in Profiles and Processes mode; their answers go to
// the debugger's command flow.

#include "app/src/editor/surface_row.hpp"

namespace nembra::app {

extern const SurfaceRow kDebugProfilePickerSurface;

extern const SurfaceRow kProcessPickerSurface;

}  // namespace nembra::app

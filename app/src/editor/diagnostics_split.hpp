#pragma once
// The list/preview split of the diagnostics picker, which the spelling review shares. The
// diagnostics feature defines this.

#include "app/src/editor/state_parts_fwd.hpp"
#include "core/src/direction.hpp"

namespace nembra::app {

// The resize keys on the split; false when the panel is too narrow to show a preview.
bool resize_diagnostics_split(SurfaceStates& surfaces, const EditorState& editor, core::Direction direction);

}  // namespace nembra::app

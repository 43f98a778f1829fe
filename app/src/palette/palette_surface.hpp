#pragma once
// The command palette as a surface of the run loop: the opening from the keymap actions (and,
// with their own keys, from the explorer and the Git hunk view), and its row of the surface
// table (drawn over what it was opened from, keys in Palette mode).

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/editor/surface_row.hpp"
#include "app/src/palette/palette_entries.hpp"

namespace nembra::app {

extern const SurfaceRow kPaletteSurface;

}  // namespace nembra::app

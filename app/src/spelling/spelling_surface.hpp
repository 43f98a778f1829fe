#pragma once
// The spelling review as a surface of the run loop: opened from its action and from
// ":spell-errors", rebuilt every turn from the checker's results for the buffers of the
// current scope, its keys in Spelling mode, and the dictionary additions and jumps it asks for.

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/editor/surface_row.hpp"

namespace nembra::app {

void open_spelling_review_surface(SurfaceStates& surfaces, EditorState& editor, ServiceState& services);

extern const SurfaceRow kSpellingReviewSurface;

}  // namespace nembra::app

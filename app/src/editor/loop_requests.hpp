#pragma once
// What a feature's key handling may ask of the loop: to end it, or to save at the end of the key.

#include <cstdint>

#include "app/src/editor/pending_input.hpp"
#include "app/src/editor/state_parts_fwd.hpp"

namespace nembra::app {

enum class LoopControl : std::uint8_t { Continue, Quit };

// The loop is asked to end. Ends it only when no buffer, shown or hidden, holds unsaved changes
// that the user has not chosen to discard; otherwise the unsaved-changes question opens for the
// first such buffer (the focused window's first) and the loop goes on.
LoopControl request_quit(EditorState& editor, QuestionQueue& questions);

// Leaves a save for the end of the key: the key's handling ends by starting it.
void request_save(PendingInput& state, SaveRequest request);

}  // namespace nembra::app

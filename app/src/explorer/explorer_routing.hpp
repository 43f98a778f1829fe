#pragma once
// The explorer's keys and mouse in the run loop: what the explorer does not take itself (the
// palette, the tab keys, closing, the Commander's workspace key) goes to the row of the tab
// shown, and a click on a key hint is that key typed.

#include "app/src/editor/state_parts_fwd.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

void explorer_key(RunLoopState& state, const tui::KeyEvent& key);
// True when the explorer or its tab took the event.
bool explorer_mouse(RunLoopState& state, const tui::MouseEvent& event);

}  // namespace nembra::app

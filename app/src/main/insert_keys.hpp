#pragma once
// Insert mode as the run loop drives it: typed text, line breaks, Backspace and Tab go into the
// focused window's buffer at its cursor through the recorded insert edits; Esc returns to
// Normal mode and closes the undo group the mode opened, so one Insert session undoes at once.

#include <string_view>

#include "app/src/main/input_dispatch.hpp"

namespace nembra::app {

LoopControl insert_mode_key(RunLoopState& state, const tui::KeyEvent& key);
// A paste in Insert mode: the text with its line breaks in the buffer's own line ending.
void insert_pasted_text(RunLoopState& state, std::string_view text);

}  // namespace nembra::app

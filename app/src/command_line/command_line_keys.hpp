#pragma once
// The ':' line as the run loop drives it: typing and Backspace edit it, Esc closes it, Enter
// runs it. Quitting goes through `request_quit`, so no quit drops unsaved text unasked; ":q!"
// is the explicit way to leave without saving.

#include <string_view>

#include "app/src/loop/input_dispatch.hpp"

namespace nembra::app {

void open_command_line(EditorState& state, char prefix);
LoopControl command_line_key(RunLoopState& state, const tui::KeyEvent& key);
// Runs one Ex command line (without its ':').
LoopControl execute_command_line(RunLoopState& state, std::string_view text);

// What is drawn of the search state: the matches and the substitute preview.
void show_search_state(RunLoopState& state);

// ":q" and ":q!": closes the focused window, and ends the loop when it is the last one.
LoopControl quit_focused_window(RunLoopState& state, bool force);

}  // namespace nembra::app

#pragma once
// The ':' '/' '?' line as the run loop opens and closes it, and what it shows of the search.
// Quitting goes through `request_quit`, so no quit drops unsaved text unasked; ":q!" is the
// explicit way to leave without saving. The loop routes the line's keys and runs its commands
// (`loop/ex_executor.hpp`).

#include "app/src/editor/buffer_search.hpp"
#include "app/src/editor/loop_requests.hpp"

namespace nembra::app {

void open_command_line(EditorState& state, char prefix);

// What is drawn of the search state: the matches and the substitute preview.
void show_search_state(const SearchState& search, ViewState& view);

// ":q" and ":q!": closes the focused window, and ends the loop when it is the last one.
LoopControl quit_focused_window(EditorState& editor, QuestionQueue& questions, bool force);

}  // namespace nembra::app

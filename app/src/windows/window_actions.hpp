#pragma once
// Splitting, closing, focusing and resizing the windows of the layout. At the layout's edges
// focus and resize requests go on to the companion terminal's panes, so that the editor's
// windows and the terminal's panes behave as one grid.

#include <optional>
#include <string>

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/action.hpp"
#include "app/src/keys/ex_command.hpp"
#include "app/src/keys/keys.hpp"
#include "core/src/rect.hpp"
#include "core/src/strong_typedef.hpp"
#include "core/src/window.hpp"

namespace nembra::app {

// The screen less its last row (the status line).
core::Rect editor_area(const EditorState& state);
// The pane rectangles in leaf order over the editor area.
std::vector<core::Rect> pane_rects(const EditorState& state);

// Focus the nearest window in the direction; at the edge, ask the terminal to move its focus.
void focus_window(EditorState& editor, QuestionQueue& questions, ServiceState& services, core::Direction direction);
// Move the focused window's edge on that side by one cell; when the layout cannot, ask the
// terminal to move its pane edge.
void resize_window_toward_side(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                               core::Direction direction);
// Grow or shrink the focused window by one cell; never reaches the terminal.
void adjust_window_size(EditorState& state, WindowDimension dimension, bool increase);

// `:sp`, `:vsp` and `:new`, with or without a path (relative to the root).
void run_split_command(EditorState& editor, QuestionQueue& questions, const ServiceState& services,
                       const ex::Split& command);
void run_split_command(EditorState& editor, QuestionQueue& questions, const ServiceState& services,
                       const ex::New& command);

// The window actions of the key maps; false for any other action.
bool apply_window_action(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                         const Action& action);

}  // namespace nembra::app

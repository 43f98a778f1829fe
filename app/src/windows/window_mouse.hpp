#pragma once
// Mouse events that no dialog, prompt or surface took reach the window panes here: a press on
// a separator starts a divider drag, a press on the focused pane's scrollbar starts a thumb
// drag or jumps, a press in a pane focuses it and places the cursor, drags move the divider or
// the thumb, and the wheel scrolls the focused pane. Also the terminal's resize event.

#include <vector>

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/keys.hpp"
#include "core/src/rect.hpp"
#include "core/src/strong_typedef.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

// The pane rectangles of the mouse: the leaves over the editor area, the focused pane less its
// header row when it shows one.
std::vector<core::Rect> mouse_pane_rects(const EditorState& editor, const ViewState& view);

// Ends the divider and scrollbar drags (a left release, a key, a paste, Ctrl-C); whether one
// was active.
bool end_mouse_drags(ViewState& state);

// Routes one mouse event to the panes. `overlay` is true while a menu, picker, popup, prompt or
// dialog is open: the panes then do nothing.
void handle_pane_mouse(EditorState& editor, ViewState& view, const ServiceState& services, const tui::MouseEvent& event,
                       bool overlay);

// Records the new size for the next frame and lets the view follow the cursor again.
void handle_terminal_resize(EditorState& editor, ViewState& view, const tui::ResizeEvent& event);

}  // namespace nembra::app

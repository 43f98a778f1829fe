#pragma once
// The completion menu in the run loop: opened by Ctrl-Space in Insert mode, its sources polled
// once a turn, closed the turn the mode, the focused buffer, its version or the cursor moves
// away from where it was opened, and drawn beside the cursor.

#include <cstdint>

#include "app/src/editor/state_parts_fwd.hpp"
#include "core/src/rect.hpp"
#include "core/src/window.hpp"
#include "tui/src/frame.hpp"

namespace nembra::app {

// Opens the menu at the window's cursor, replacing an open one; when there is nothing to offer
// and nothing to wait for, says so on the status line.
void open_completion_menu(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                          const core::Window& window);

// Once a turn, after the external-change events: drops a stale menu, takes what the sources
// delivered, closes a menu that came back empty, and shows a waiting status text.
void drain_completion_menu(EditorState& editor, QuestionQueue& questions);

// Whether the open menu (or its spinner) has room on screen beside the focused window's cursor:
// keys act on a menu only then, so that one the user cannot see never takes an Enter.
bool completion_popup_shown(EditorState& editor, ViewState& view, ServiceState& services, core::Rect focused_pane);

// The menu (or, while nothing has arrived, a spinner) beside the focused window's cursor.
void draw_completion_popup(tui::Frame& frame, EditorState& editor, ViewState& view, ServiceState& services,
                           core::Rect focused_pane);

}  // namespace nembra::app

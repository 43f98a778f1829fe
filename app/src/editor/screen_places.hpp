#pragma once
// Where the windows view puts the focused pane and its cursor on the screen, for the popups and
// surfaces that place themselves beside them. The windows view defines these, as it draws.

#include <optional>

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/view/cursor_position.hpp"
#include "core/src/rect.hpp"

namespace nembra::app {

// The focused window's pane rectangle inside the editor area, less the header row when shown.
Rect focused_pane_rect(const EditorState& editor, const ViewState& view, Rect editor_area);

// Where the focused window's cursor shows on the screen; none when its line is not in the pane.
std::optional<ScreenCell> focused_cursor_position(const EditorState& editor, ViewState& view,
                                                  const ServiceState& services, Rect pane);

}  // namespace nembra::app

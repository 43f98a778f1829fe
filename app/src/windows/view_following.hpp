#pragma once

#include "app/src/editor/state_parts_fwd.hpp"
// Once per turn, before drawing, the focused window's viewport moves so that the cursor (or the
// first match of a `:s` being typed) is on screen: with the least scrolling, centred when it is
// off screen, or centred, as `view_request` asks. Whole lines without soft wrap, visual rows
// with it; horizontal scrolling only without it. Other windows keep their viewports.


namespace nembra::app {

// The view-following step: skipped in the Git hunk view and while the mouse detached the view
// (the request then stays pending); otherwise it consumes the request.
void follow_cursor_view(EditorState& editor, ViewState& view, const ServiceState& services);

}  // namespace nembra::app

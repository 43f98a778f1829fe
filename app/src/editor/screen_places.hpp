#pragma once
// Where the windows view puts the focused pane and its cursor on the screen, for the popups and
// surfaces that place themselves beside them, and how it lays out a window's pane and reads its
// status, for the mouse, view following and the status line's clicks. The windows view, which
// the loop composes into the frame, defines these as it draws.

#include <cstdint>
#include <optional>
#include <span>

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/view/cursor_position.hpp"
#include "app/src/view/line_layout.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "app/src/view/status_line.hpp"
#include "core/src/buffer.hpp"
#include "core/src/rect.hpp"
#include "core/src/window.hpp"

namespace nembra::app {

// The focused window's pane rectangle inside the editor area, less the header row when shown.
Rect focused_pane_rect(const EditorState& editor, const ViewState& view, Rect editor_area);

// Where the focused window's cursor shows on the screen; none when its line is not in the pane.
std::optional<ScreenCell> focused_cursor_position(const EditorState& editor, ViewState& view,
                                                  const ServiceState& services, Rect pane);

// Whether the buffer is shown through the Markdown renderer.
bool markdown_rendered(const ViewState& state, const core::Buffer& buffer);

// A window's pane as the mouse, page scrolling and view following see it: the settings, the
// focused selection, and for a rendered Markdown buffer the cursor and the table geometry its
// lines are projected with, so that they lay lines out as the pane draws them.
PaneContext window_pane_context(const EditorState& editor, ViewState& view, const ServiceState& services,
                                const core::Window& window, Rect rect);
// The language server's inlay hints of the buffer while they are switched on.
std::span<const InlayText> shown_inlay_hints(const ViewState& view, const ServiceState& services,
                                             const core::Buffer& buffer);

// `cursor_line`, when given, is the line of the window's cursor.
StatusBufferInfo status_buffer_info(const core::Buffer& buffer, const core::Window& window,
                                    std::optional<std::uint64_t> cursor_line = std::nullopt);

}  // namespace nembra::app

#pragma once
// The cursor tooltip: the diagnostics of the cursor's line and the language server's hover
// documentation in a float at the cursor. K asks for it; with automatic tooltips on it also
// comes by itself once the cursor has rested half a second in Normal mode. A tooltip belongs
// to the buffer version and cursor it was asked for: when either moves it is dropped, and so
// is a hover reply that arrives for a place the user has left.

#include <chrono>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "app/src/editor/cursor_tooltip_state.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/view/hover_float.hpp"
#include "core/src/buffer.hpp"
#include "core/src/lsp/client.hpp"
#include "core/src/lsp/manager.hpp"
#include "tui/src/frame.hpp"

namespace nembra::app {

inline constexpr std::chrono::milliseconds kTooltipDwell{500};

// The diagnostics of the cursor's line now, and a hover request when a server is ready;
// without one the float holds the diagnostics alone (none when there are none).
TooltipState start_cursor_tooltip(core::LspManager* manager, const core::Buffer& buffer, std::uint64_t cursor);

// The hover action: a tooltip for the focused cursor, whatever the automatic setting.
void show_hover_tooltip(const EditorState& editor, ViewState& view, ServiceState& services);
// A key was pressed: the tooltip closes; Esc over an open one keeps it from coming back here.
void close_tooltip_for_key(const EditorState& editor, ViewState& view, bool escape);
// Once a turn: the hover reply, the tooltip's validity, and the automatic tooltip.
void drain_cursor_tooltip(const EditorState& editor, const QuestionQueue& questions, ViewState& view,
                          ServiceState& services, const PendingInput& pending,
                          std::chrono::steady_clock::time_point now);
// The float at the focused cursor; its rectangle is kept for the mouse.
void draw_cursor_tooltip(tui::Frame& frame, const EditorState& editor, ViewState& view, const ServiceState& services,
                         core::Rect focused_pane);

}  // namespace nembra::app

#pragma once
// The debug panel as a surface of the run loop: opened by `:debug` or its action, drawn
// instead of the windows above the status line, keys in Debug mode, no text cursor. Leaving it
// or opening a source from it discards its state.

#include "app/src/loop/surface_row.hpp"

namespace nembra::app {

// A fresh panel on its first tab with every list at the top; mode Debug.
void open_debug_panel(RunLoopState& state);

bool debug_panel_open(const RunLoopState& state);
void draw_debug_panel_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas);
tui::CursorRequest debug_panel_cursor(const RunLoopState& state, const FrameAreas& areas);
void debug_panel_key(RunLoopState& state, const tui::KeyEvent& key);
void close_debug_panel(RunLoopState& state);

inline constexpr SurfaceRow kDebugPanelSurface{
    SurfaceId::DebugPanel, "debug panel", Mode::Debug, SurfaceLayer::MainView, 1, true,
    debug_panel_open, draw_debug_panel_surface, debug_panel_cursor, debug_panel_key,
    nullptr, nullptr, close_debug_panel,
};

}  // namespace nembra::app

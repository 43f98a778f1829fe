#pragma once
// The debug panel as a surface of the run loop: opened by `:debug` or its action, drawn
// instead of the windows above the status line, keys in Debug mode, no text cursor. Leaving it
// or opening a source from it discards its state.

#include "app/src/loop/state_parts.hpp"
#include "app/src/loop/surface_row.hpp"

namespace nembra::app {

// A fresh panel on its first tab with every list at the top; mode Debug.
void open_debug_panel(SurfaceStates& surfaces, EditorState& editor);

bool debug_panel_open(const SurfaceStates& surfaces);
void draw_debug_panel_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas);
tui::CursorRequest debug_panel_cursor(const FrameAreas& areas);
void debug_panel_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                     ServiceState& services, const tui::KeyEvent& key);
void close_debug_panel(SurfaceStates& surfaces, EditorState& editor);

inline constexpr SurfaceRow kDebugPanelSurface{
    SurfaceId::DebugPanel,
    "debug panel",
    Mode::Debug,
    SurfaceLayer::MainView,
    1,
    true,
    with_parts<debug_panel_open>,
    draw_debug_panel_surface,
    with_parts<debug_panel_cursor>,
    with_parts<debug_panel_key>,
    nullptr,
    nullptr,
    with_parts<close_debug_panel>,
};

}  // namespace nembra::app

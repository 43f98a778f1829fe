#pragma once
// The Logs screen as a surface of the run loop: opened by its action with the query and level
// filter it was last left with, drawn instead of the windows, refreshed every turn from the
// process-wide log, keys in Logs mode.

#include "app/src/loop/state_parts.hpp"
#include "app/src/loop/surface_row.hpp"

namespace nembra::app {

// Opens the screen (replacing an open one) over the process-wide log; mode Logs.
void open_logs_surface(SurfaceStates& surfaces, EditorState& editor);

bool logs_open(const SurfaceStates& surfaces);
void draw_logs_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas);
tui::CursorRequest logs_cursor(const SurfaceStates& surfaces, const FrameAreas& areas);
void logs_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ServiceState& services,
              const tui::KeyEvent& key);
void refresh_logs_surface(SurfaceStates& surfaces);
void cancel_logs(SurfaceStates& surfaces, EditorState& editor);

inline constexpr SurfaceRow kLogsSurface{
    SurfaceId::Logs,
    "logs",
    Mode::Logs,
    SurfaceLayer::MainView,
    2,
    true,
    with_parts<logs_open>,
    draw_logs_surface,
    with_parts<logs_cursor>,
    with_parts<logs_key>,
    with_parts<refresh_logs_surface>,
    nullptr,
    with_parts<cancel_logs>,
};

}  // namespace nembra::app

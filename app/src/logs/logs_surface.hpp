#pragma once
// The Logs screen as a surface of the run loop: opened by its action with the query and level
// filter it was last left with, drawn instead of the windows, refreshed every turn from the
// process-wide log, keys in Logs mode.

#include "app/src/loop/surface_row.hpp"

namespace nembra::app {

// Opens the screen (replacing an open one) over the process-wide log; mode Logs.
void open_logs_surface(RunLoopState& state);

bool logs_open(const RunLoopState& state);
void draw_logs_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas);
tui::CursorRequest logs_cursor(const RunLoopState& state, const FrameAreas& areas);
void logs_key(RunLoopState& state, const tui::KeyEvent& key);
void refresh_logs_surface(RunLoopState& state);
void cancel_logs(RunLoopState& state);

inline constexpr SurfaceRow kLogsSurface{
    SurfaceId::Logs, "logs", Mode::Logs, SurfaceLayer::MainView, 2, true,
    logs_open, draw_logs_surface, logs_cursor, logs_key, refresh_logs_surface, nullptr, cancel_logs,
};

}  // namespace nembra::app

#pragma once
// Live grep as a surface of the run loop: the action that opens it, its row of the surface table
// (drawn instead of the windows, keys in Grep mode, its search and preview drained each turn),
// and the resize keys that move its preview split.

#include "app/src/loop/surface_row.hpp"

namespace nembra::app {

// Opens live grep (replacing an open one) over the focused file's directory, or the launch
// directory inside a workspace or without a file, with the remembered pattern and options.
void open_live_grep_surface(RunLoopState& state);

bool live_grep_open(const RunLoopState& state);
void draw_live_grep_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas);
tui::CursorRequest live_grep_cursor(const RunLoopState& state, const FrameAreas& areas);
void live_grep_key(RunLoopState& state, const tui::KeyEvent& key);
void drain_live_grep(RunLoopState& state);
void tick_live_grep(RunLoopState& state);
void cancel_live_grep(RunLoopState& state);
bool resize_live_grep_preview(RunLoopState& state, core::Direction direction);

inline constexpr SurfaceRow kLiveGrepSurface{
    SurfaceId::LiveGrep, "live grep", Mode::Grep, SurfaceLayer::MainView, 6, true,
    live_grep_open, draw_live_grep_surface, live_grep_cursor, live_grep_key,
    drain_live_grep, tick_live_grep, cancel_live_grep, resize_live_grep_preview,
};

}  // namespace nembra::app

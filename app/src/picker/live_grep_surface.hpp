#pragma once
// Live grep as a surface of the run loop: the action that opens it, its row of the surface table
// (drawn instead of the windows, keys in Grep mode, its search and preview drained each turn),
// and the resize keys that move its preview split.

#include "app/src/loop/state_parts.hpp"
#include "app/src/loop/surface_row.hpp"

namespace nembra::app {

// Opens live grep (replacing an open one) over the focused file's directory, or the launch
// directory inside a workspace or without a file, with the remembered pattern and options.
void open_live_grep_surface(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services);

bool live_grep_open(const SurfaceStates& surfaces);
void draw_live_grep_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                            const FrameAreas& areas);
tui::CursorRequest live_grep_cursor(const SurfaceStates& surfaces, const FrameAreas& areas);
void live_grep_key(RunLoopState& state, const tui::KeyEvent& key);
void drain_live_grep(SurfaceStates& surfaces);
void tick_live_grep(SurfaceStates& surfaces);
void cancel_live_grep(SurfaceStates& surfaces, EditorState& editor);
bool resize_live_grep_preview(SurfaceStates& surfaces, const EditorState& editor, core::Direction direction);

inline constexpr SurfaceRow kLiveGrepSurface{
    SurfaceId::LiveGrep,
    "live grep",
    Mode::Grep,
    SurfaceLayer::MainView,
    6,
    true,
    with_parts<live_grep_open>,
    with_parts<draw_live_grep_surface>,
    with_parts<live_grep_cursor>,
    live_grep_key,
    with_parts<drain_live_grep>,
    with_parts<tick_live_grep>,
    with_parts<cancel_live_grep>,
    with_parts<resize_live_grep_preview>,
};

}  // namespace nembra::app

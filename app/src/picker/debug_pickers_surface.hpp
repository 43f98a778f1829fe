#pragma once
// The debug profile picker and the process picker as surfaces of the run loop: both drawn over
// the windows at the top of the screen, in Profiles and Processes mode; their answers go to
// the debugger's command flow.

#include "app/src/loop/surface_row.hpp"

namespace nembra::app {

bool debug_profile_picker_open(const RunLoopState& state);
void draw_debug_profile_picker_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas);
tui::CursorRequest debug_profile_picker_cursor(const RunLoopState& state, const FrameAreas& areas);
void debug_profile_picker_key(RunLoopState& state, const tui::KeyEvent& key);
void cancel_debug_profile_picker(RunLoopState& state);

bool process_picker_open(const RunLoopState& state);
void draw_process_picker_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas);
tui::CursorRequest process_picker_cursor(const RunLoopState& state, const FrameAreas& areas);
void process_picker_key(RunLoopState& state, const tui::KeyEvent& key);
void drain_process_picker(RunLoopState& state);
void tick_process_picker(RunLoopState& state);
void cancel_process_picker(RunLoopState& state);

inline constexpr SurfaceRow kDebugProfilePickerSurface{
    SurfaceId::DebugProfilePicker, "debug profile picker", Mode::Profiles, SurfaceLayer::Overlay, 9, true,
    debug_profile_picker_open, draw_debug_profile_picker_surface, debug_profile_picker_cursor,
    debug_profile_picker_key, nullptr, nullptr, cancel_debug_profile_picker,
};

inline constexpr SurfaceRow kProcessPickerSurface{
    SurfaceId::ProcessPicker, "process picker", Mode::Processes, SurfaceLayer::Overlay, 10, true,
    process_picker_open, draw_process_picker_surface, process_picker_cursor, process_picker_key,
    drain_process_picker, tick_process_picker, cancel_process_picker,
};

}  // namespace nembra::app

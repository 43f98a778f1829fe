/*
 * Declares the handlers of the two pickers and gathers them into one constant table row each.
 * Handlers that take only the surfaces, editor or areas they need are wrapped in with_parts, while
 * the key handlers take the whole RunLoopState and are entered directly. The declarations must
 * stay above the rows that name them.
 */
#pragma once
// The debug profile picker and the process picker as surfaces of the run loop: both drawn over
// the windows at the top of the screen, in Profiles and Processes mode; their answers go to
// the debugger's command flow.

#include "app/src/loop/state_parts.hpp"
#include "app/src/loop/surface_row.hpp"

namespace nembra::app {

bool debug_profile_picker_open(const SurfaceStates& surfaces);
void draw_debug_profile_picker_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                                       const FrameAreas& areas);
tui::CursorRequest debug_profile_picker_cursor(const SurfaceStates& surfaces, const FrameAreas& areas);
void debug_profile_picker_key(RunLoopState& state, const tui::KeyEvent& key);
void cancel_debug_profile_picker(SurfaceStates& surfaces, EditorState& editor);

bool process_picker_open(const SurfaceStates& surfaces);
void draw_process_picker_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                                 const FrameAreas& areas);
tui::CursorRequest process_picker_cursor(const SurfaceStates& surfaces, const FrameAreas& areas);
void process_picker_key(RunLoopState& state, const tui::KeyEvent& key);
void drain_process_picker(SurfaceStates& surfaces);
void tick_process_picker(SurfaceStates& surfaces);
void cancel_process_picker(SurfaceStates& surfaces, EditorState& editor);

// The values are positional, so their order must follow SurfaceRow. The two null slots are where
// the process picker's row has its drain and tick functions; this picker has neither.
inline constexpr SurfaceRow kDebugProfilePickerSurface{
    SurfaceId::DebugProfilePicker,
    "debug profile picker",
    Mode::Profiles,
    SurfaceLayer::Overlay,
    9,
    true,
    with_parts<debug_profile_picker_open>,
    with_parts<draw_debug_profile_picker_surface>,
    with_parts<debug_profile_picker_cursor>,
    debug_profile_picker_key,
    nullptr,
    nullptr,
    with_parts<cancel_debug_profile_picker>,
};

// Being inline, the row is one object shared by the files that include this header. It fills the
// drain and tick slots because its list comes from a worker and its status has a spinner.
inline constexpr SurfaceRow kProcessPickerSurface{
    SurfaceId::ProcessPicker,
    "process picker",
    Mode::Processes,
    SurfaceLayer::Overlay,
    10,
    true,
    with_parts<process_picker_open>,
    with_parts<draw_process_picker_surface>,
    with_parts<process_picker_cursor>,
    process_picker_key,
    with_parts<drain_process_picker>,
    with_parts<tick_process_picker>,
    with_parts<cancel_process_picker>,
};

}  // namespace nembra::app

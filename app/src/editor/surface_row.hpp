#pragma once
// What every surface gives the run loop: whether it is open, how it draws, where it puts the
// text cursor, its keys, its worker drain, its spinner and how it is cancelled. A surface is
// one folder whose file defines its row beside the functions the row names (its header
// declares only the row and how to open it), and one line of the surface table
// (`loop/surfaces.cpp`).

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/frame_areas.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/keys.hpp"
#include "core/src/direction.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"
#include "tui/src/render.hpp"

namespace nembra::app {

enum class SurfaceId : std::uint8_t {
    LiveGrep,
    Palette,
    Outline,
    FilePicker,
    Logs,
    SpellingReview,
    Explorer,
    DebugProfilePicker,
    ProcessPicker,
    GitHunks,
    Diagnostics,
    DebugPanel,
    Installer,
    Health,
};

enum class SurfaceLayer : std::uint8_t {
    MainView,    // drawn instead of the windows, the whole screen
    StatusView,  // drawn instead of the windows above the status row, which shows its mode
    Overlay,     // drawn over the windows
};

struct SurfaceRow {
    SurfaceId id;
    std::string_view name;
    Mode mode;  // the mode whose keys it takes
    SurfaceLayer layer;
    // Rank among the surfaces that place the text cursor (lower wins); all rank before the
    // command line and the windows.
    std::uint8_t cursor_rank;
    // An open overlay keeps the mouse from the panes below it.
    bool covers_panes;
    bool (*open)(const RunLoopState&);
    void (*draw)(tui::Frame&, const RunLoopState&, const FrameAreas&);
    // None hides the cursor.
    tui::CursorRequest (*cursor)(const RunLoopState&, const FrameAreas&);
    void (*key)(RunLoopState&, const tui::KeyEvent&);
    // Once per turn while open, at the surface's place in the drain order; null for none.
    void (*drain)(RunLoopState&);
    // On an input-poll timeout while open; null when it has no spinner.
    void (*tick)(RunLoopState&);
    // Closes it and stops its workers.
    void (*cancel)(RunLoopState&);
    // For a surface with a preview split: the window-resize bindings move the split instead of
    // reaching its keys; true when the drawn split moved. Null for the others.
    bool (*resize_preview)(RunLoopState&, core::Direction) = nullptr;
    // Ctrl-W reaches its keys instead of starting a resize sequence.
    bool owns_ctrl_w = false;
    // A full-screen surface that answers the mouse itself: true when it took the event. Null
    // for the others.
    bool (*mouse)(RunLoopState&, const tui::MouseEvent&) = nullptr;
};

// Closing a surface: its state dropped, and Normal mode again while the editor is in the
// surface's `mode` (a surface opened from another one may have left it already).
template <class State>
void close_surface_state(core::HeldOptional<State>& state, EditorState& editor, Mode mode) {
    state.reset();
    if (editor.mode == mode) editor.mode = Mode::Normal;
}

}  // namespace nembra::app

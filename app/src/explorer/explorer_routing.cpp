/*
 * Passes keys and mouse events from the run loop to the explorer. A key goes first to
 * take_explorer_key and reaches the shown tab's row only when that declines it. A mouse event goes
 * straight to the tab, and a click that stands for a key re-enters through explorer_key, so it
 * follows the same path as typing.
 */
#include "app/src/explorer/explorer_routing.hpp"

#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/explorer/explorer_state.hpp"
#include "app/src/explorer/explorer_surface.hpp"
#include "app/src/explorer/explorer_tabs.hpp"

namespace nembra::app {

void explorer_key(RunLoopState& state, const tui::KeyEvent& key) {
    SurfaceStates& surfaces = state_part<SurfaceStates>(state);
    if (take_explorer_key(surfaces, state_part<EditorState>(state), state_part<QuestionQueue>(state),
                          state_part<const ViewState>(state), state_part<ServiceState>(state), key))
        return;
    shown_explorer_tab(*surfaces.explorer).key(state, key);
}

bool explorer_mouse(RunLoopState& state, const tui::MouseEvent& event) {
    SurfaceStates& surfaces = state_part<SurfaceStates>(state);
    const EditorState& editor = state_part<const EditorState>(state);
    // The explorer can be open under another mode, as when the palette covers it; its tabs then
    // get no clicks.
    if (!surfaces.explorer || editor.mode != Mode::Explorer) return false;
    const ExplorerTab& tab = shown_explorer_tab(*surfaces.explorer);
    if (!tab.mouse) return false;
    const ExplorerTabClick click = tab.mouse(*surfaces.explorer, frame_areas(editor.screen_size).screen, event);
    if (!click.key) return click.taken;
    explorer_key(state, *click.key);
    return true;
}

}  // namespace nembra::app

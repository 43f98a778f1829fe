/*
 * Routes keys and mouse events to the explorer, whose surface gets a key before the shown tab
 * does.
 */
#include "app/src/loop/explorer_routing.hpp"

#include "app/src/explorer/explorer_state.hpp"
#include "app/src/explorer/explorer_surface.hpp"
#include "app/src/explorer/explorer_tabs.hpp"
#include "app/src/loop/run_loop_state.hpp"

namespace nembra::app {

// The explorer must still be open if the surface declines the key, as it is dereferenced next.
void explorer_key(RunLoopState& state, const tui::KeyEvent& key) {
    if (take_explorer_key(state.surfaces, state, state, state, state, key)) return;
    shown_explorer_tab(*state.surfaces.explorer).key(state, key);
}

bool explorer_mouse(RunLoopState& state, const tui::MouseEvent& event) {
    if (!state.surfaces.explorer || state.mode != Mode::Explorer) return false;
    const ExplorerTab& tab = shown_explorer_tab(*state.surfaces.explorer);
    if (!tab.mouse) return false;
    const ExplorerTabClick click = tab.mouse(*state.surfaces.explorer, frame_areas(state.screen_size).screen, event);
    if (!click.key) return click.taken;
    // A click that stands for a key takes the typed key's route.
    explorer_key(state, *click.key);
    return true;
}

}  // namespace nembra::app

#pragma once
// The explorer's tabs as a table of `ExplorerTab` rows, in tab order: the Commander, the Git
// tab and the Workspaces view (with its own state in `ExplorerState`); the tab bar, the tab
// keys, the palette, closing and the saved tab follow the table.


#include "app/src/explorer/explorer_tab_row.hpp"

namespace nembra::app {

// The row of a surface; none for a tab this build does not have.
const ExplorerTab* explorer_tab(ExplorerSurface surface);
// The row of the tab shown (the first row when the shown one has none).
const ExplorerTab& shown_explorer_tab(const ExplorerState& state);
// The shown tab has a dialog open.
bool explorer_dialog_shown(const ExplorerState& state);

// The tab keys 1, 2, 3, Tab and BackTab while the shown tab is idle; true when consumed.
bool explorer_surface_switch_key(ExplorerState& state, const tui::KeyEvent& key);
// The tab bar on the area's top row.
void render_explorer_tab_bar(tui::Frame& frame, core::Rect area, const ExplorerState& state, const Theme& theme);

}  // namespace nembra::app

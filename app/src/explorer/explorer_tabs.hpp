#pragma once
// The explorer's tabs as a table, in tab order: each row names its surface, its labels and
// colours, and the few things the explorer asks of it (idle, draw, keys, being switched to).
// The Commander, the Git tab and the Workspaces view (with its own state in `ExplorerState`);
// the tab bar, the tab keys, the palette, closing and the saved tab follow the table.

#include <optional>
#include <span>
#include <string_view>

#include "app/src/explorer/explorer_state.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/view/theme.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"
#include "tui/src/render.hpp"

namespace nembra::app {

struct ExplorerTab {
    ExplorerSurface surface;
    std::string_view label;        // 34 columns or more
    std::string_view short_label;  // 20 to 33 columns
    std::string_view tiny_label;   // 16 to 19 columns
    std::string_view name;         // below 16 columns, the active tab alone
    OptColor Theme::*active_background;
    OptColor Theme::*active_foreground;
    // No prompt, search, dialog or half-typed command open: tab keys, the palette and closing apply.
    bool (*idle)(const ExplorerState&);
    // Draws the tab into the explorer's whole area (its top row is the tab bar).
    void (*draw)(tui::Frame&, Rect, const RunLoopState&);
    // The terminal cursor while the tab takes text; none hides it.
    tui::CursorRequest (*cursor)(const ExplorerState&, Rect);
    // A key the explorer's own routing left for the tab.
    void (*key)(RunLoopState&, const tui::KeyEvent&);
    // The mouse inside the area; true when consumed. Null: none.
    bool (*mouse)(RunLoopState&, Rect, const tui::MouseEvent&);
    // On becoming the shown tab (null: nothing).
    void (*entered)(ExplorerState&);
    // On being left for another tab (null: nothing).
    void (*left)(ExplorerState&);
};

std::span<const ExplorerTab> explorer_tabs();
// The row of a surface; none for a tab this build does not have.
const ExplorerTab* explorer_tab(ExplorerSurface surface);
// The row of the tab shown (the first row when the shown one has none).
const ExplorerTab& shown_explorer_tab(const ExplorerState& state);

// The tab keys 1, 2, 3, Tab and BackTab while the shown tab is idle; true when consumed.
bool explorer_surface_switch_key(ExplorerState& state, const tui::KeyEvent& key);
// The tab bar on the area's top row.
void render_explorer_tab_bar(tui::Frame& frame, Rect area, const ExplorerState& state, const Theme& theme);

}  // namespace nembra::app

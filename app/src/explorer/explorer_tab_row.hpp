#pragma once
// What every tab of the explorer gives it: its labels and colours, whether it is idle, how it
// draws, where it puts the text cursor, its keys, its mouse, and what it does on being switched
// to or left. Each tab's file defines its row beside the functions the row names, and the row
// is one line of the explorer's tab table (`explorer/explorer_tabs.cpp`); a key goes
// to the shown tab's row (`explorer/explorer_routing.cpp`).

#include <optional>
#include <string_view>

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/explorer/explorer_state.hpp"
#include "app/src/keys/keys.hpp"
#include "app/src/view/theme.hpp"
#include "core/src/rect.hpp"
#include "core/src/strong_typedef.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"
#include "tui/src/render.hpp"

namespace nembra::app {

// What a tab made of a mouse event; a click on a key hint stands for that key, which the
// explorer's key routing then takes.
struct ExplorerTabClick {
    bool taken = false;
    std::optional<tui::KeyEvent> key;
};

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
    // A dialog of the tab is open: a paste never reaches it, typed or not. Null: the tab has none.
    bool (*dialog_shown)(const ExplorerState&);
    // Draws the tab into the explorer's whole area (its top row is the tab bar), with the status
    // message where the tab shows one.
    void (*draw)(tui::Frame&, core::Rect, const ExplorerState&, const EditorState&, const QuestionQueue&);
    // The terminal cursor while the tab takes text; none hides it.
    tui::CursorRequest (*cursor)(const ExplorerState&, core::Rect);
    // A key the explorer's own routing left for the tab.
    void (*key)(RunLoopState&, const tui::KeyEvent&);
    // The mouse inside the area. Null: none.
    ExplorerTabClick (*mouse)(ExplorerState&, core::Rect, const tui::MouseEvent&);
    // On becoming the shown tab (null: nothing).
    void (*entered)(ExplorerState&);
    // On being left for another tab (null: nothing).
    void (*left)(ExplorerState&);
};

}  // namespace nembra::app

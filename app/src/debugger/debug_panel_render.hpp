#pragma once
// Draws the debug panel cell by cell: the title, the tab bar, the current tab's rows and the
// key hints.

#include "app/src/debugger/debug_panel.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/view/theme.hpp"

namespace nembra::app {

inline constexpr std::string_view kDebugPanelHint =
    " q editor  gt/gT tabs  j/k move  h/l collapse/expand  Enter source  c/p/n/i/o run  X stop";

// Draws with the current tab's selection clamped as the next key would leave it.
void render_debug_panel(tui::Frame& frame, Rect area, DebugPanelState panel, const DebuggerState& debugger,
                        const Theme& theme);

}  // namespace nembra::app

#pragma once
// The Commander as a tab of the explorer: its row of the tab table, and what the run loop does
// with its key answers (a file opened into a window closes the explorer; a pane request goes
// to the companion terminal).

#include "app/src/explorer/explorer_tabs.hpp"

namespace nembra::app {

bool commander_tab_idle(const ExplorerState& state);
void draw_commander_tab(tui::Frame& frame, Rect area, const ExplorerState& explorer, const EditorState& editor,
                        const QuestionQueue& questions);
tui::CursorRequest commander_tab_cursor(const ExplorerState& state, Rect area);
void commander_tab_key(RunLoopState& state, const tui::KeyEvent& key);
ExplorerTabClick commander_tab_mouse(ExplorerState& explorer, Rect area, const tui::MouseEvent& event);
void leave_commander_tab(ExplorerState& state);

inline constexpr ExplorerTab kCommanderTab{
    ExplorerSurface::Commander,
    " Commander ",
    " Cmd ",
    "Cmd",
    "Commander",
    &Theme::active_tab_background,
    &Theme::active_tab_foreground,
    commander_tab_idle,
    draw_commander_tab,
    commander_tab_cursor,
    commander_tab_key,
    commander_tab_mouse,
    nullptr,
    leave_commander_tab,
};

}  // namespace nembra::app

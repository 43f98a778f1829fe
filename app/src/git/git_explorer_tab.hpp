#pragma once
// The Git tab as the explorer's second tab: its row of the tab table, the turn's upkeep (the
// scan's answer taken, the unsaved files marked) and the files it opens.

#include <span>

#include "app/src/explorer/explorer_tabs.hpp"
#include "core/src/buffer.hpp"

namespace nembra::app {

// Once a turn while the explorer is open.
void keep_git_tab_current(GitTab& tab, std::span<const core::Buffer> buffers);

bool git_tab_idle(const ExplorerState& state);
void draw_git_tab(tui::Frame& frame, Rect area, const ExplorerState& explorer, const EditorState& editor,
                  const QuestionQueue& questions);
tui::CursorRequest git_tab_cursor(const ExplorerState& state, Rect area);
void git_tab_key(RunLoopState& state, const tui::KeyEvent& key);
// Switched to (or opened on): pointed at the focused commander pane's directory.
void enter_git_tab(ExplorerState& state);

inline constexpr ExplorerTab kGitTab{
    ExplorerSurface::Git,
    " Git ",
    " Git ",
    "Git",
    "Git",
    &Theme::mode_normal,
    &Theme::active_tab_foreground,
    git_tab_idle,
    draw_git_tab,
    git_tab_cursor,
    git_tab_key,
    nullptr,
    enter_git_tab,
    nullptr,
};

}  // namespace nembra::app

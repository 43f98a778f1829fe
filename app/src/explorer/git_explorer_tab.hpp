#pragma once
// The Git tab as the explorer's second tab: its row of the tab table, the turn's upkeep (the
// scan's answer taken, the unsaved files marked) and the files it opens.

#include <span>

#include "app/src/explorer/explorer_tabs.hpp"
#include "core/src/buffer.hpp"

namespace nembra::app {

// Once a turn while the explorer is open.
void keep_git_tab_current(GitTab& tab, std::span<const core::Buffer> buffers);

extern const ExplorerTab kGitTab;

}  // namespace nembra::app

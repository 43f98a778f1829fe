#pragma once
// The Commander as a tab of the explorer: its row of the tab table, and what the run loop does
// with its key answers (a file opened into a window closes the explorer; a pane request goes
// to the companion terminal).

#include "app/src/explorer/explorer_tabs.hpp"

namespace nembra::app {

extern const ExplorerTab kCommanderTab;

}  // namespace nembra::app

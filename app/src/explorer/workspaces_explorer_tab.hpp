#pragma once
// The Workspaces view as the explorer's third tab: its row of the tab table, and the run loop's
// handling of the view's answers (a switch, or a catalog save) with the guard that holds the
// workspace keys back while a workspace worker runs.

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/explorer/explorer_tabs.hpp"

namespace nembra::app {

// The Commander's w: adds the focused pane's directory to the catalog. True when consumed.
bool commander_workspace_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                             const ViewState& view, ServiceState& services, const tui::KeyEvent& key);
// Once a turn while the explorer is open: the root check's answer, and the view's catalog
// becomes the editor's.
void keep_workspaces_view_current(SurfaceStates& surfaces, ServiceState& services);

extern const ExplorerTab kWorkspacesTab;

}  // namespace nembra::app

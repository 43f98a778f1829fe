#pragma once
// The active workspace's own spelling words, which the spelling feature keeps and defines this
// for; the Workspaces tab drops them when it removes the active workspace.

#include "app/src/editor/state_parts_fwd.hpp"

namespace nembra::app {

// Empties the workspace's words of the checker, when there is one.
void forget_workspace_spell_words(ServiceState& services);

}  // namespace nembra::app

#pragma once
// What `:lsp install`, `:lsp update`, `:lsp uninstall` and `:copilot install` do in the run loop:
// check that managed installation is available, then open the installer dialog for the key
// given (or the focused buffer's language), or put the installer's refusal on the status line.

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/ex_command.hpp"

namespace nembra::app {

void run_managed_install_command(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                                 ServiceState& services, const ExCommand& command);

}  // namespace nembra::app

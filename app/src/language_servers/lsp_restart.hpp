#pragma once
// ":lsp restart": every running language server is stopped and started again from its
// configured command; what was asked of the old connections is dropped with them.

#include "app/src/editor/state_parts_fwd.hpp"

namespace nembra::app {

void run_lsp_restart(const EditorState& editor, QuestionQueue& questions, ViewState& view, ServiceState& services);

}  // namespace nembra::app

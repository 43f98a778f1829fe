#pragma once
// ":lsp restart": every running language server is stopped and started again from its
// configured command; what was asked of the old connections is dropped with them.

namespace nembra::app {

struct RunLoopState;

void run_lsp_restart(RunLoopState& state);

}  // namespace nembra::app

/*
 * Restarts the running language servers and reports how many. The tooltip is closed and the
 * waiting definition request dropped first, so no reply from an old connection is awaited
 * afterwards; this happens even when there is no server to restart.
 */
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/language_servers/cursor_tooltip.hpp"
#include "app/src/language_servers/definition_jump.hpp"
#include "app/src/language_servers/lsp_restart.hpp"
#include "app/src/services/language_servers.hpp"

#include <fmt/format.h>


namespace nembra::app {

void run_lsp_restart(const EditorState& editor, QuestionQueue& questions, ViewState& view, ServiceState& services) {
    close_tooltip_for_key(editor, view, false);
    view.tooltip->requested_at.reset();
    services.pending_definition.reset();
    const std::size_t restarted = services.lsp ? core::restart_language_servers(services.lsp->manager()) : 0;
    if (restarted == 0) {
        questions.status_message = "No active language servers to restart";
        return;
    }
    // One gives "language server", two give "language servers".
    questions.status_message = fmt::format("Restarting {} language server{}", restarted, restarted == 1 ? "" : "s");
}

}  // namespace nembra::app

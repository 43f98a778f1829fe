/*
 * Sends one definition request for the focused cursor and later turns its answer into a jump.
 * request_definition_jump parks the request in services.pending_definition with the origin and the
 * buffer's id and version; drain_definition_reply polls that slot, empties it once an answer is
 * in, checks that the buffer still has the same version, opens the target and pushes the origin.
 * The slot holds one request, so a newer one replaces it.
 */
#include "app/src/language_servers/definition_jump.hpp"

#include <algorithm>
#include <string>

#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/open_files.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/services/language_servers.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/lsp/document_requests.hpp"
#include "core/src/lsp/file_uri.hpp"

namespace nembra::app {

void request_definition_jump(const EditorState& editor, ServiceState& services) {
    const core::Window& window = focused_window(editor);
    const core::Buffer* buffer = buffer_shown(editor, window);
    if (!buffer || !services.lsp) return;
    auto request = core::request_definition(services.lsp->manager(), *buffer,
                                            buffer->byte_to_lsp_position(window.cursor.byte));
    if (!request) return;
    // Cancelled only once the new request exists: when none could be made, the earlier one stays
    // pending and can still jump.
    if (services.pending_definition) core::cancel_lsp_request(services.pending_definition->request);
    services.pending_definition = PendingDefinition{std::move(*request), capture_jump_location(window, *buffer),
                                                    buffer->id(), buffer->version()};
}

void drain_definition_reply(EditorState& editor, QuestionQueue& questions, ViewState& view,
                            ServiceState& services) {
    if (!services.pending_definition) return;
    auto reply = core::poll_definition_response(services.pending_definition->request);
    if (!reply) return;
    // The slot is emptied before the checks below, so whichever way they end the reply is handled
    // once.
    PendingDefinition pending = std::move(*services.pending_definition);
    services.pending_definition.reset();
    // A failure or a null answer moves nothing and says nothing.
    if (!*reply || !**reply || (**reply)->empty()) return;
    const core::Buffer* asked = core::buffer_for_id(editor.buffers, pending.buffer_id);
    if (!asked || asked->version() != pending.buffer_version) return;
    // Of several locations only the first is used.
    const core::LspLocation& first = (**reply)->front();
    auto path = core::path_from_file_uri(first.uri);
    if (!path) return;
    // In the focused window, whatever other window shows the file: the return comes back there.
    auto opened = open_file_in_window(editor, services, *path, WindowPlacement::Focused, first.range.start);
    if (!opened) {
        questions.status_message = "E: could not open " + path->string() + ": " + opened.error().text();
        return;
    }
    // Pushed only after the file opened, so a failed open leaves no return entry.
    push_jump_location(services.jump_stack, std::move(pending.origin));
    view.view_request = ViewRequest::CentreIfOffscreen;
}

}  // namespace nembra::app

#pragma once
// The Copilot client's message pump, run once a turn on the UI thread and never waiting: the
// connection step, everything the server sent (its notifications and its requests to the
// editor), the account replies, the open files kept in step with the server, and which of them
// has the focus. The answers to the server's questions go out through
// `answer_copilot_message_request`.

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>

#include "app/src/services/copilot_client.hpp"
#include "core/src/buffer.hpp"

namespace nembra::app {

void handle_copilot_messages(CopilotClient& client, std::span<const core::Buffer> buffers, core::BufferId focused,
                             std::chrono::steady_clock::time_point now);

// Answers the oldest waiting prompt with the action at `choice`, or with null when there is no
// choice or it is out of range. False when there is none, or while the connection is still
// starting (the prompt then stays first); a prompt left after the server stopped is dropped.
bool answer_copilot_message_request(CopilotClient& client, std::optional<std::size_t> choice);

// The steps of the pump, in its order (the tests drive them one by one).
void handle_copilot_notification(CopilotClient& client, const core::ServerNotification& notification);
void handle_copilot_server_request(CopilotClient& client, core::LspClient& lsp, core::ServerRequest request);
void sync_copilot_documents(CopilotClient& client, core::LspClient& lsp, std::span<const core::Buffer> buffers,
                            core::BufferId focused);
void report_copilot_focus(CopilotClient& client, core::LspClient& lsp, core::BufferId focused);

}  // namespace nembra::app

#pragma once
// Copilot's suggestions for the completion menu: whether a request can be made for a buffer
// (only for a file the pump has synchronised, at exactly the version the server holds, so that
// the position sent means what the user sees), the "textDocument/inlineCompletion" request, and
// telling the server that a suggestion was shown.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>

#include "app/src/services/copilot_client.hpp"
#include "core/src/lsp/inline_completion.hpp"

namespace nembra::app {

// The request, or why none was sent (nothing changes in the client either way). `at` is the
// cursor as a protocol position.
std::expected<core::PendingRequest, std::string> request_copilot_inline_completion(
    CopilotClient& client, core::BufferId buffer_id, std::uint64_t buffer_version, core::LspPosition at,
    std::uint32_t tab_size, bool insert_spaces);

// "textDocument/didShowCompletion" with the item as the server sent it, while Running.
void notify_copilot_completion_shown(CopilotClient& client, const core::InlineCompletionItem& item);

}  // namespace nembra::app

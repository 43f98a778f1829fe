#pragma once
// The answer to "textDocument/inlineCompletion": whole suggestions, each the text that replaces
// a range (or is inserted at the requested position). An item keeps every member the editor does not read, so that it can be handed back
// to the server exactly as it came ("textDocument/didShowCompletion").

#include <expected>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/src/change_log.hpp"
#include "core/src/lsp/client.hpp"
#include "core/src/lsp/command.hpp"

namespace nembra::core {

struct InlineCompletionItem {
    std::string insert_text;
    std::optional<Command> command;  // null reads as absent
    std::optional<LspRange> range;  // absent: inserted at the requested position
    std::map<std::string, nlohmann::json> extra;  // every other member, unchanged
    friend bool operator==(const InlineCompletionItem&, const InlineCompletionItem&) = default;
};

struct InlineCompletionResponse {
    std::vector<InlineCompletionItem> items;  // an absent "items" is an empty list
};

// null (no suggestions), a list of items, or an object whose "items", when present, is such a
// list; each item has a text "insertText" and, when it has one, a valid "range". Anything else
// fails with the reason.
std::expected<InlineCompletionResponse, std::string> read_inline_completion_response(const nlohmann::json& value);
// {"command" (null when absent), "insertText", "range" (when the item had one), and every extra
// member}.
nlohmann::json inline_completion_item_json(const InlineCompletionItem& item);

// Nothing while waiting; then once: the decoded answer or why there is none (a result that does
// not decode is a decode failure).
std::optional<std::expected<InlineCompletionResponse, LspClientError>> poll_inline_completion_response(
    PendingRequest& request);

}  // namespace nembra::core

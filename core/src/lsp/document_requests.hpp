#pragma once
// What the editor asks a language server about a place in a document — hover documentation,
// completion items, definition locations — and the typed reading of the answers. A request is
// sent only while the buffer is open on a ready connection; the document is brought up to the
// buffer's text first, so the server answers about what the user sees. Nothing here waits: the
// caller polls the returned handle once a turn.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/src/buffer.hpp"
#include "core/src/lsp/manager.hpp"

namespace nembra::core {

// {"position":{"character","line"},"textDocument":{"uri"}}
nlohmann::json text_document_position_params(std::string_view uri, LspPosition position);

std::optional<PendingRequest> request_hover(LspManager& manager, const Buffer& buffer, LspPosition position);
std::optional<PendingRequest> request_completion(LspManager& manager, const Buffer& buffer, LspPosition position);
std::optional<PendingRequest> request_definition(LspManager& manager, const Buffer& buffer, LspPosition position);

struct LspCompletionItem {
    std::string label;
    std::optional<std::string> insert_text;
    std::optional<std::string> detail;
    std::optional<std::string> label_detail;       // labelDetails.detail
    std::optional<std::string> label_description;  // labelDetails.description
    std::optional<int64_t> kind;
};
struct LspCompletionResponse {
    bool incomplete = false;  // a plain list is complete
    std::vector<LspCompletionItem> items;
};

struct LspHover {
    nlohmann::json contents;  // a marked string, a list of them, or markup content
};

struct LspLocation {
    std::string uri;
    LspRange range;
};

// Each poll: nothing while waiting; then once the outcome — a failure, none for a null result,
// or the decoded answer. An answer of the wrong shape is a decode failure.
template <typename T>
using LspPoll = std::optional<std::expected<std::optional<T>, LspClientError>>;
LspPoll<LspCompletionResponse> poll_completion_response(PendingRequest& request);
LspPoll<LspHover> poll_hover_response(PendingRequest& request);
// One location, a list of locations, or a list of location links (each taken at its target
// selection range, where the symbol's name is).
LspPoll<std::vector<LspLocation>> poll_definition_response(PendingRequest& request);

// The decoders behind the polls, for the tests of odd server answers.
std::expected<std::optional<LspCompletionResponse>, std::string> read_completion_response(const nlohmann::json& v);
std::expected<std::optional<LspHover>, std::string> read_hover(const nlohmann::json& v);
std::expected<std::optional<std::vector<LspLocation>>, std::string> read_definition(const nlohmann::json& v);

// Copies of the buffer's diagnostics that start on the line holding `byte`, in stored order.
std::vector<Diagnostic> diagnostics_on_cursor_line(const LspManager& manager, const Buffer& buffer, uint64_t byte);

}  // namespace nembra::core

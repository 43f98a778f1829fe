/*
 * Sends position-based questions to a language server and turns its JSON answers into typed
 * values. The three request functions share one helper, which finds the buffer's document and its
 * ready connection, syncs the text and only then sends the question. Each poll function pairs a
 * pending request with its decoder through one template, so a failed request and an unreadable
 * answer reach the caller as the same error type. The decoders work on plain JSON and need no
 * connection. Diagnostics for the cursor's line come from what the manager already stores, without
 * a request.
 */
#include "core/src/lsp/document_requests.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;

// Gives none, with nothing sent, when the buffer has no tracked document or no path, or when its
// connection is absent or in a state other than `LspReady`. The connection is keyed by the
// document's language, so the document has to be found first.
std::optional<PendingRequest> request_at(LspManager& manager, const Buffer& buffer, std::string_view method,
                                         LspPosition position) {
    auto doc = manager.documents.find(buffer.id());
    if (doc == manager.documents.end() || !buffer.path) return std::nullopt;
    auto conn = manager.connections.find(doc->second.language);
    if (conn == manager.connections.end()) return std::nullopt;
    auto* ready = std::get_if<LspReady>(&conn->second);
    if (!ready) return std::nullopt;
    // Typed since the last pump: the server hears of it before the question about it.
    sync_lsp_document(manager, buffer, doc->second.language, *ready);
    // The sync may change the manager, so the iterator from before it is not reused: the URI comes
    // from a fresh lookup, and a document gone by then ends the request.
    doc = manager.documents.find(buffer.id());
    if (doc == manager.documents.end()) return std::nullopt;
    return send_lsp_request(ready->client, method, text_document_position_params(doc->second.uri, position));
}

// A missing member and one of another type both read as none, so `"detail": 5` costs an item its
// detail and not the whole item.
std::optional<std::string> text_member(const json& v, const char* name) {
    auto it = v.find(name);
    if (it == v.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<LspCompletionItem> read_completion_item(const json& v) {
    if (!v.is_object()) return std::nullopt;
    auto label = text_member(v, "label");
    if (!label) return std::nullopt;
    LspCompletionItem item{*label, text_member(v, "insertText"), text_member(v, "detail"), {}, {}, {}};
    if (auto details = v.find("labelDetails"); details != v.end() && details->is_object()) {
        item.label_detail = text_member(*details, "detail");
        item.label_description = text_member(*details, "description");
    }
    if (auto kind = v.find("kind"); kind != v.end() && kind->is_number_integer()) item.kind = kind->get<int64_t>();
    return item;
}

// A null result is a present outcome holding an empty optional, while an empty outer optional
// means still waiting, so callers must test both levels. `read` reports a wrong shape as text,
// wrapped here as an `LspDecodeError`.
template <typename T, typename Read>
LspPoll<T> poll_typed(PendingRequest& request, Read read) {
    auto outcome = poll_lsp_response_value(request);
    if (!outcome) return std::nullopt;
    if (!*outcome) return std::unexpected(outcome->error());
    auto decoded = read(**outcome);
    if (!decoded) return std::unexpected(LspClientError(LspDecodeError{decoded.error()}));
    return std::move(*decoded);
}

}  // namespace

json text_document_position_params(std::string_view uri, LspPosition position) {
    // The doubled braces round `uri` make an object with one member; a single pair would become a
    // two-element array.
    return json{{"position", {{"character", position.character.value()}, {"line", position.line}}},
                {"textDocument", {{"uri", uri}}}};
}

std::optional<PendingRequest> request_hover(LspManager& manager, const Buffer& buffer, LspPosition position) {
    return request_at(manager, buffer, "textDocument/hover", position);
}
std::optional<PendingRequest> request_completion(LspManager& manager, const Buffer& buffer, LspPosition position) {
    return request_at(manager, buffer, "textDocument/completion", position);
}
std::optional<PendingRequest> request_definition(LspManager& manager, const Buffer& buffer, LspPosition position) {
    return request_at(manager, buffer, "textDocument/definition", position);
}

std::expected<std::optional<LspCompletionResponse>, std::string> read_completion_response(const json& v) {
    if (v.is_null()) return std::nullopt;
    LspCompletionResponse response;
    // Points at the answer itself for a plain list, or at its "items" member for an object, so
    // both forms share the loop below.
    const json* items = &v;
    if (v.is_object()) {
        auto list = v.find("items");
        if (list == v.end()) return std::unexpected("completion list without items");
        items = &*list;
        if (auto incomplete = v.find("isIncomplete"); incomplete != v.end() && incomplete->is_boolean())
            response.incomplete = incomplete->get<bool>();
    }
    if (!items->is_array()) return std::unexpected("completion items are not a list");
    // An item the editor cannot read is skipped; the others are still offered.
    for (const json& item : *items)
        if (auto read = read_completion_item(item)) response.items.push_back(std::move(*read));
    return response;
}

std::expected<std::optional<LspHover>, std::string> read_hover(const json& v) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_object()) return std::unexpected("hover is not an object");
    auto contents = v.find("contents");
    if (contents == v.end() || !(contents->is_string() || contents->is_array() || contents->is_object()))
        return std::unexpected("hover without contents");
    return LspHover{*contents};
}

std::expected<std::optional<std::vector<LspLocation>>, std::string> read_definition(const json& v) {
    if (v.is_null()) return std::nullopt;
    auto one = [](const json& item) -> std::optional<LspLocation> {
        // `value` throws on anything but an object, so this check has to come before the calls
        // below.
        if (!item.is_object()) return std::nullopt;
        if (auto uri = text_member(item, "uri"))
            if (auto range = read_lsp_range(item.value("range", json()))) return LspLocation{*uri, *range};
        if (auto uri = text_member(item, "targetUri")) {
            // The selection range is preferred; the wider target range stands in only when the
            // first cannot be read.
            auto range = read_lsp_range(item.value("targetSelectionRange", json()));
            if (!range) range = read_lsp_range(item.value("targetRange", json()));
            if (range) return LspLocation{*uri, *range};
        }
        return std::nullopt;
    };
    std::vector<LspLocation> locations;
    if (v.is_array()) {
        // Unreadable elements are skipped, so a list may decode to no locations at all, whereas a
        // single unreadable value is an error.
        for (const json& item : v)
            if (auto location = one(item)) locations.push_back(std::move(*location));
    } else if (auto location = one(v)) {
        locations.push_back(std::move(*location));
    } else {
        return std::unexpected("definition of an unknown form");
    }
    return locations;
}

LspPoll<LspCompletionResponse> poll_completion_response(PendingRequest& request) {
    return poll_typed<LspCompletionResponse>(request, read_completion_response);
}
LspPoll<LspHover> poll_hover_response(PendingRequest& request) { return poll_typed<LspHover>(request, read_hover); }
LspPoll<std::vector<LspLocation>> poll_definition_response(PendingRequest& request) {
    return poll_typed<std::vector<LspLocation>>(request, read_definition);
}

std::vector<Diagnostic> diagnostics_on_cursor_line(const LspManager& manager, const Buffer& buffer, uint64_t byte) {
    std::vector<Diagnostic> out;
    const auto* list = buffer_diagnostics(manager, buffer.id());
    if (!list) return out;
    // An offset past the end is clamped: byte 50 in a 40-byte buffer looks at the line holding
    // offset 40.
    const LineIndex line = buffer.byte_to_line(ByteOffset{std::min(byte, buffer.len_bytes())});
    const std::vector<uint64_t> starts = diagnostic_start_lines(manager, buffer);
    // Diagnostics and start lines are paired by index, so the loop stops at the shorter of the
    // two.
    for (size_t i = 0; i < list->size() && i < starts.size(); ++i)
        if (starts[i] == line.value()) out.push_back((*list)[i]);
    return out;
}

}  // namespace nembra::core

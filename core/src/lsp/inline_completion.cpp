/*
 * Decodes inline completion answers and writes single items back as JSON. A polled response passes
 * through `read_inline_completion_response`, which accepts the allowed outer shapes and hands each
 * entry to `read_item`. Decoding is strict: the first bad item fails the whole answer, and polling
 * reports that as an `LspDecodeError`.
 */
#include "core/src/lsp/inline_completion.hpp"

#include "core/src/lsp/manager.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;

std::expected<InlineCompletionItem, std::string> read_item(const json& value) {
    if (!value.is_object()) return std::unexpected("an inline completion item is not an object");
    InlineCompletionItem item;
    auto text = value.find("insertText");
    if (text == value.end()) return std::unexpected("missing field `insertText`");
    if (!text->is_string()) return std::unexpected("invalid type: `insertText` is not a string");
    item.insert_text = text->get<std::string>();
    // Unlike `command`, a null `range` is not skipped as absent but goes to the range reader.
    if (auto range = value.find("range"); range != value.end()) {
        item.range = read_lsp_range(*range);
        if (!item.range) return std::unexpected("invalid `range`");
    }
    if (auto command = value.find("command"); command != value.end() && !command->is_null()) {
        item.command = read_lsp_command(*command);
        if (!item.command) return std::unexpected("invalid `command`");
    }
    // The three members read above are left out, so `extra` holds no second copy that could
    // disagree with the typed fields.
    for (const auto& [key, member] : value.items())
        if (key != "insertText" && key != "range" && key != "command") item.extra.emplace(key, member);
    return item;
}

}  // namespace

std::expected<InlineCompletionResponse, std::string> read_inline_completion_response(const json& value) {
    InlineCompletionResponse response;
    if (value.is_null()) return response;
    const json* items = &value;
    if (value.is_object()) {
        auto found = value.find("items");
        // An object without "items" counts as no suggestions, not as an error.
        if (found == value.end()) return response;
        if (!found->is_array()) return std::unexpected("invalid type: `items` is not a list");
        items = &*found;
    } else if (!value.is_array()) {
        return std::unexpected("an inline completion result is neither an object nor a list");
    }
    for (const json& entry : *items) {
        auto item = read_item(entry);
        if (!item) return std::unexpected(item.error());
        response.items.push_back(std::move(*item));
    }
    return response;
}

json inline_completion_item_json(const InlineCompletionItem& item) {
    json out = json::object();
    // Extras go in first, so the typed fields written after them win if a name occurs in both.
    for (const auto& [key, member] : item.extra) out[key] = member;
    out["insertText"] = item.insert_text;
    if (item.range) out["range"] = lsp_range_json(*item.range);
    out["command"] = item.command ? lsp_command_json(*item.command) : json(nullptr);
    return out;
}

std::optional<std::expected<InlineCompletionResponse, LspClientError>> poll_inline_completion_response(
    PendingRequest& request) {
    auto outcome = poll_lsp_response_value(request);
    if (!outcome) return std::nullopt;
    // The outer optional tells waiting from done; the inner error, such as a cancelled request, is
    // passed on unchanged.
    if (!*outcome) return std::unexpected(outcome->error());
    auto decoded = read_inline_completion_response(**outcome);
    if (!decoded) return std::unexpected(LspClientError(LspDecodeError{decoded.error()}));
    return std::move(*decoded);
}

}  // namespace nembra::core

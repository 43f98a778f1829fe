#include "core/src/lsp/document_outline.hpp"

#include <algorithm>

#include "core/src/buffer_lookup.hpp"
#include "core/src/lsp/jsonrpc.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// The buffer's language when a server is configured for it.
std::optional<Language> served_language(const LspManager& manager, const Buffer& buffer) {
    if (!buffer.path || !manager.detect_language) return std::nullopt;
    const Language language = manager.detect_language(*buffer.path);
    if (!manager.configured_servers.contains(language)) return std::nullopt;
    return language;
}

const LspReady* ready_with_symbols(const LspManager& manager, Language language) {
    auto conn = manager.connections.find(language);
    if (conn == manager.connections.end()) return nullptr;
    const auto* ready = std::get_if<LspReady>(&conn->second);
    return ready && ready->document_symbols_supported ? ready : nullptr;
}

std::optional<uint64_t> exact_byte(const Buffer& buffer, LspPosition p) {
    const auto byte = buffer.lsp_position_to_byte_exact(p.line, p.character);
    return byte ? std::optional(byte->value()) : std::nullopt;
}

SymbolKind symbol_kind_of(const json& symbol) {
    const auto kind = symbol.find("kind");
    if (kind == symbol.end() || !kind->is_number_integer()) return SymbolKind::Other;
    const int64_t k = kind->get<int64_t>();
    return k >= 1 && k <= 26 ? static_cast<SymbolKind>(k - 1) : SymbolKind::Other;
}

std::optional<std::string> text_of(const json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

void retarget(OutlineState& state, const Buffer& buffer, Clock::time_point now) {
    state.seen_version = buffer.version();
    state.answered_version.reset();
    // An edit does not cut short the wait after a failure.
    state.deadline = std::max(state.deadline, now + kOutlineSettle);
}

// 250 ms after the first failure, doubling with each one after it.
std::chrono::milliseconds retry_delay(uint32_t failures) {
    std::chrono::milliseconds delay = kOutlineSettle;
    for (uint32_t n = 1; n < failures && delay < kOutlineRetryLimit; ++n) delay *= 2;
    return std::min(delay, kOutlineRetryLimit);
}

// The answer as outline items, or the reason it could not be read.
std::expected<std::vector<OutlineItem>, std::string> read_outline_answer(const json& v, std::string_view uri,
                                                                         const Buffer& buffer) {
    std::vector<OutlineItem> items;
    if (v.is_null()) return items;
    if (!v.is_array()) return std::unexpected("expected a list of document symbols, got " + std::string(v.type_name()));
    for (const json& symbol : v) {
        if (!symbol.is_object()) return std::unexpected("a document symbol that is not an object");
        auto item = symbol.contains("location") ? outline_item_from_symbol_information(symbol, uri, buffer)
                                                : document_symbol_to_outline(symbol, buffer);
        if (item) items.push_back(std::move(*item));
    }
    return items;
}

void collect_answer(LspManager& manager, std::span<const Buffer> buffers, Clock::time_point now) {
    if (!manager.pending_outline_request) return;
    std::optional<LspResponse> outcome = poll_lsp_response_value(manager.pending_outline_request->request);
    if (!outcome) return;
    PendingOutlineRequest pending = std::move(*manager.pending_outline_request);
    manager.pending_outline_request.reset();
    if (!manager.outline_target_language || manager.outline_target_buffer != pending.buffer_id) return;
    const Buffer* buffer = buffer_for_id(buffers, pending.buffer_id);
    if (!buffer || buffer->version() != pending.version) return;
    OutlineState& state = manager.outline_cache[pending.buffer_id];
    std::expected<std::vector<OutlineItem>, std::string> items =
        *outcome ? read_outline_answer(**outcome, pending.uri, *buffer)
                 : std::unexpected(lsp_error_debug(outcome->error()));
    if (!items) {
        if (manager.log) manager.log(LspLogLevel::Warn, "document-symbol request failed: " + items.error());
        state.deadline = now + retry_delay(++state.failures);
        return;
    }
    state.failures = 0;
    // An unchanged answer keeps the stored list, so readers comparing lists see no change.
    if (state.answered_version == pending.version && symbol_trees_equal(*items, state.symbols)) return;
    state.symbols = std::move(*items);
    state.symbols_ordered = outline_levels_ordered(state.symbols);
    state.answered_version = pending.version;
}

}  // namespace

void cancel_outline_request(LspManager& manager) {
    if (!manager.pending_outline_request) return;
    cancel_lsp_request(manager.pending_outline_request->request);
    manager.pending_outline_request.reset();
}

void request_document_outline(LspManager& manager, std::span<const Buffer> buffers, BufferId focused,
                              Clock::time_point now) {
    const Buffer* shown = buffer_for_id(buffers, focused);
    if (!shown) return;
    const Buffer& buffer = *shown;
    const std::optional<Language> language = served_language(manager, buffer);
    const bool targeted = manager.outline_target_language.has_value();
    if (targeted && !language) {
        cancel_outline_request(manager);
        manager.outline_target_buffer = buffer.id();
        manager.outline_target_language.reset();
        return;
    }
    if (!targeted && !language) return;
    if (manager.outline_target_language == language && manager.outline_target_buffer == buffer.id()) {
        auto it = manager.outline_cache.find(buffer.id());
        if (it == manager.outline_cache.end() || it->second.seen_version != buffer.version()) {
            cancel_outline_request(manager);
            retarget(manager.outline_cache[buffer.id()], buffer, now);
        }
    } else {
        cancel_outline_request(manager);
        manager.outline_target_buffer = buffer.id();
        manager.outline_target_language = language;
        auto [it, created] = manager.outline_cache.try_emplace(buffer.id());
        if (created) {
            it->second.deadline = now + kOutlineFirstSettle;
            it->second.seen_version = buffer.version();
        } else {
            retarget(it->second, buffer, now);  // its old symbols show as refreshing meanwhile
        }
    }

    collect_answer(manager, buffers, now);

    if (!ready_with_symbols(manager, *language)) {
        cancel_outline_request(manager);
        return;
    }
    OutlineState& state = manager.outline_cache[buffer.id()];
    if (state.answered_version == buffer.version() || manager.pending_outline_request || now < state.deadline) return;
    if (auto request = request_document_symbols(manager, buffer)) {
        manager.pending_outline_request =
            PendingOutlineRequest{std::move(request->second), std::move(request->first), buffer.id(), buffer.version()};
    } else {
        state.deadline = now + kOutlineSettle;
    }
}

std::optional<std::pair<std::string, PendingRequest>> request_document_symbols(LspManager& manager,
                                                                               const Buffer& buffer) {
    auto doc = manager.documents.find(buffer.id());
    if (doc == manager.documents.end() || !ready_with_symbols(manager, doc->second.language)) return std::nullopt;
    // The request brings the server to the buffer's version first.
    std::string uri = doc->second.uri;
    auto request = send_document_request(manager, buffer, "textDocument/documentSymbol",
                                         json{{"textDocument", {{"uri", uri}}}});
    if (!request) return std::nullopt;
    return std::pair{std::move(uri), std::move(*request)};
}

DocumentOutlineStatus document_outline_status(const LspManager& manager, const Buffer& buffer) {
    using P = DocumentOutlinePhase;
    if (manager.outline_target_buffer != buffer.id() || !manager.outline_target_language) return {};
    auto conn = manager.connections.find(*manager.outline_target_language);
    if (conn == manager.connections.end() || std::holds_alternative<LspStarting>(conn->second))
        return {P::Starting, {}, {}};
    if (const auto* failed = std::get_if<LspFailed>(&conn->second)) return {P::Failed, {}, failed->message};
    if (!std::get<LspReady>(conn->second).document_symbols_supported) return {P::Unsupported, {}, {}};
    auto it = manager.outline_cache.find(buffer.id());
    if (it == manager.outline_cache.end()) return {P::Refreshing, {}, {}};
    const OutlineState& state = it->second;
    const bool in_flight = manager.pending_outline_request && manager.pending_outline_request->buffer_id == buffer.id();
    if (!state.answered_version || *state.answered_version != state.seen_version || in_flight)
        return {P::Refreshing, state.symbols, {}, state.symbols_ordered};
    return {P::Current, state.symbols, {}, state.symbols_ordered};
}

std::optional<OutlineItem> document_symbol_to_outline(const json& symbol, const Buffer& buffer) {
    if (!symbol.is_object()) return std::nullopt;
    auto name = text_of(symbol, "name");
    const auto range = read_lsp_range(symbol.value("range", json()));
    const auto selection = read_lsp_range(symbol.value("selectionRange", json()));
    if (!name || !range || !selection) return std::nullopt;
    const auto start = exact_byte(buffer, range->start), end = exact_byte(buffer, range->end);
    const auto sel_start = exact_byte(buffer, selection->start), sel_end = exact_byte(buffer, selection->end);
    if (!start || !end || !sel_start || !sel_end) return std::nullopt;
    if (*end < *start || *sel_end < *sel_start || *sel_start < *start || *end < *sel_end) return std::nullopt;
    OutlineItem item{std::move(*name), {}, text_of(symbol, "detail"), *start, *end, *sel_start, symbol_kind_of(symbol)};
    if (auto children = symbol.find("children"); children != symbol.end() && children->is_array())
        for (const json& child : *children)
            if (auto converted = document_symbol_to_outline(child, buffer)) item.children.push_back(std::move(*converted));
    return item;
}

std::optional<OutlineItem> outline_item_from_symbol_information(const json& symbol, std::string_view uri,
                                                                const Buffer& buffer) {
    if (!symbol.is_object()) return std::nullopt;
    auto name = text_of(symbol, "name");
    const json location = symbol.value("location", json());
    if (!name || !location.is_object() || text_of(location, "uri") != uri) return std::nullopt;
    const auto range = read_lsp_range(location.value("range", json()));
    if (!range) return std::nullopt;
    const auto start = exact_byte(buffer, range->start), end = exact_byte(buffer, range->end);
    if (!start || !end || *end < *start) return std::nullopt;
    return OutlineItem{std::move(*name), {}, text_of(symbol, "containerName"), *start, *end, *start,
                       symbol_kind_of(symbol)};
}

bool symbol_trees_equal(std::span<const OutlineItem> a, std::span<const OutlineItem> b) {
    // OutlineItem's equality compares every field, the children included.
    return std::ranges::equal(a, b);
}

}  // namespace nembra::core

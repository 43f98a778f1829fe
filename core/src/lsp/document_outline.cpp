/*
 * Keeps a symbol outline up to date for one target buffer at a time, driven by repeated calls to
 * request_document_outline. A call settles the target, takes in a finished answer and, once the
 * deadline has passed, sends a new request if none is pending. The answer is read into records on
 * the connection's thread, then converted here to items with byte offsets and stored in the
 * manager's cache per buffer. document_outline_status only reads that state, so a new answer shows
 * after a later request call has collected it.
 */
#include "core/src/lsp/document_outline.hpp"

#include <algorithm>

#include "core/src/buffer_lookup.hpp"
#include "core/src/json_parse.hpp"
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

// Null while the server is starting, has failed or offers no document symbols. The pointer leads
// into manager.connections, so it must not outlive a change to that entry.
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

// Clearing the answered version makes the next call past the deadline ask again, while the old
// symbols stay for display. Each edit seen moves the deadline on: with a 250 ms settle time, edits
// seen at 0, 100 and 200 ms hold the request back until 450 ms.
void retarget(OutlineState& state, const Buffer& buffer, Clock::time_point now) {
    state.seen_version = buffer.version();
    state.answered_version.reset();
    // An edit does not cut short the wait after a failure.
    state.deadline = std::max(state.deadline, now + kOutlineSettle);
}

// 250 ms after the first failure, doubling with each one after it.
std::chrono::milliseconds retry_delay(uint32_t failures) {
    std::chrono::milliseconds delay = kOutlineSettle;
    // Three failures double the delay twice, 250 to 500 to 1000 ms, unless the limit comes first.
    // Stopping at the limit also keeps a long run of failures from overflowing the value.
    for (uint32_t n = 1; n < failures && delay < kOutlineRetryLimit; ++n) delay *= 2;
    return std::min(delay, kOutlineRetryLimit);
}

// The answer as outline items, or the reason it could not be read.
std::expected<std::vector<OutlineItem>, std::string> read_outline_answer(const DocumentSymbolAnswer& answer,
                                                                         std::string_view uri, const Buffer& buffer) {
    if (answer.error) return std::unexpected(*answer.error);
    std::vector<OutlineItem> items;
    for (const LspSymbolRecord& symbol : answer.symbols) {
        auto item = symbol.flat ? outline_item_from_symbol_information(symbol, uri, buffer)
                                : document_symbol_to_outline(symbol, buffer);
        // A symbol that does not fit the buffer is left out by itself; the rest of the answer
        // still counts.
        if (item) items.push_back(std::move(*item));
    }
    return items;
}

// The answer's records: as the connection's thread read them, or, for an answer that came as a
// JSON tree (one its reader left to the usual read), read the same way from the tree's text.
DocumentSymbolAnswer answer_records(PendingOutlineRequest& pending, json result) {
    // The pointer may be null, and the optional behind it is empty when the reader could not read
    // the body.
    if (pending.read && *pending.read) return std::move(**pending.read);
    // The reader expects a whole message body, so the bare result is wrapped under "result" again
    // before it is parsed.
    auto text = dump_json_compact(json{{"result", std::move(result)}});
    std::optional<DocumentSymbolAnswer> answer = text ? read_document_symbol_answer(*text) : std::nullopt;
    if (!answer) return DocumentSymbolAnswer{{}, "an answer that could not be read again"};
    return std::move(*answer);
}

void collect_answer(LspManager& manager, std::span<const Buffer> buffers, Clock::time_point now) {
    if (!manager.pending_outline_request) return;
    std::optional<LspResponse> outcome = poll_lsp_response_value(manager.pending_outline_request->request);
    if (!outcome) return;
    // The slot is emptied before any check, so even an answer that is then discarded makes room
    // for the next request.
    PendingOutlineRequest pending = std::move(*manager.pending_outline_request);
    manager.pending_outline_request.reset();
    if (!manager.outline_target_language || manager.outline_target_buffer != pending.buffer_id) return;
    const Buffer* buffer = buffer_for_id(buffers, pending.buffer_id);
    // Offsets only hold for the text they were computed on: an answer asked for at version 7 is
    // dropped once the buffer is at version 8.
    if (!buffer || buffer->version() != pending.version) return;
    OutlineState& state = manager.outline_cache[pending.buffer_id];
    std::expected<std::vector<OutlineItem>, std::string> items =
        *outcome ? read_outline_answer(answer_records(pending, std::move(**outcome)), pending.uri, *buffer)
                 : std::unexpected(lsp_error_debug(outcome->error()));
    if (!items) {
        if (manager.log) manager.log(LspLogLevel::Warn, "document-symbol request failed: " + items.error());
        // Counted before the delay is computed, so the first failure waits the shortest time. The
        // stored symbols and the empty answered version stay, which shows as refreshing until a
        // retry succeeds.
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
    // The focus moved to a buffer without a configured server. With the target language cleared,
    // the status for this buffer is the default one, and the cached outlines of other buffers
    // remain.
    if (targeted && !language) {
        cancel_outline_request(manager);
        manager.outline_target_buffer = buffer.id();
        manager.outline_target_language.reset();
        return;
    }
    // Past this point the language is known to be set, which the dereferences below depend on.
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
        // A buffer seen for the first time gets its own first settle time; one that already has an
        // entry keeps its failure count and any later deadline.
        auto [it, created] = manager.outline_cache.try_emplace(buffer.id());
        if (created) {
            it->second.deadline = now + kOutlineFirstSettle;
            it->second.seen_version = buffer.version();
        } else {
            retarget(it->second, buffer, now);  // its old symbols show as refreshing meanwhile
        }
    }

    // Runs after the target is settled, so a request for an older target is already cancelled, and
    // before the deadline check, so a failure collected now delays the next request in this same
    // call.
    collect_answer(manager, buffers, now);

    if (!ready_with_symbols(manager, *language)) {
        cancel_outline_request(manager);
        return;
    }
    OutlineState& state = manager.outline_cache[buffer.id()];
    if (state.answered_version == buffer.version() || manager.pending_outline_request || now < state.deadline) return;
    if (auto request = request_document_symbols(manager, buffer)) {
        manager.pending_outline_request = std::move(*request);
    } else {
        // Nothing was sent, so this only waits one settle time and does not count as a failure.
        state.deadline = now + kOutlineSettle;
    }
}

std::optional<PendingOutlineRequest> request_document_symbols(LspManager& manager, const Buffer& buffer) {
    auto doc = manager.documents.find(buffer.id());
    if (doc == manager.documents.end() || !ready_with_symbols(manager, doc->second.language)) return std::nullopt;
    // The request brings the server to the buffer's version first.
    std::string uri = doc->second.uri;
    // Shared because the reader and the pending request both hold it.
    auto read = std::make_shared<std::optional<DocumentSymbolAnswer>>();
    // Written on the connection's thread before the request is answered, read here after.
    ResponseBodyReader reader = [read](std::string_view body) {
        *read = read_document_symbol_answer(body);
        // Returning false leaves the body to the usual JSON read, and answer_records then works
        // from that tree.
        return read->has_value();
    };
    auto request = send_document_request(manager, buffer, "textDocument/documentSymbol",
                                         json{{"textDocument", {{"uri", uri}}}}, std::move(reader));
    if (!request) return std::nullopt;
    // The version goes along so that collect_answer can tell whether the buffer has changed since.
    return PendingOutlineRequest{std::move(*request), std::move(uri), buffer.id(), buffer.version(), std::move(read)};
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
    // Compared with the version request_document_outline last saw, not the buffer's present one,
    // so an edit shows as refreshing only after the next such call.
    if (!state.answered_version || *state.answered_version != state.seen_version || in_flight)
        return {P::Refreshing, state.symbols, {}, state.symbols_ordered};
    return {P::Current, state.symbols, {}, state.symbols_ordered};
}

std::optional<OutlineItem> document_symbol_to_outline(const LspSymbolRecord& symbol, const Buffer& buffer) {
    const auto& name = symbol.name;
    const auto& range = symbol.range;
    const auto& selection = symbol.selection;
    if (!name || !range || !selection) return std::nullopt;
    const auto start = exact_byte(buffer, range->start), end = exact_byte(buffer, range->end);
    const auto sel_start = exact_byte(buffer, selection->start), sel_end = exact_byte(buffer, selection->end);
    if (!start || !end || !sel_start || !sel_end) return std::nullopt;
    // The selection must lie within the range: with a range of 10 to 50, a selection of 14 to 20
    // passes and one of 8 to 20 drops the symbol.
    if (*end < *start || *sel_end < *sel_start || *sel_start < *start || *end < *sel_end) return std::nullopt;
    OutlineItem item{*name, {}, symbol.detail, *start, *end, *sel_start, symbol.kind};
    // A child that fails is skipped and its parent stays, but a parent that fails takes its whole
    // subtree with it.
    for (const LspSymbolRecord& child : symbol.children)
        if (auto converted = document_symbol_to_outline(child, buffer)) item.children.push_back(std::move(*converted));
    return item;
}

std::optional<OutlineItem> outline_item_from_symbol_information(const LspSymbolRecord& symbol, std::string_view uri,
                                                                const Buffer& buffer) {
    const auto& name = symbol.name;
    // The location must name exactly the URI the request was sent for; symbols from other
    // documents are left out.
    if (!name || !symbol.location_object || symbol.location_uri != uri) return std::nullopt;
    const auto& range = symbol.location_range;
    if (!range) return std::nullopt;
    const auto start = exact_byte(buffer, range->start), end = exact_byte(buffer, range->end);
    if (!start || !end || *end < *start) return std::nullopt;
    // A flat record has no selection range, so the start of its range stands in for it, and it
    // never has children.
    return OutlineItem{*name, {}, symbol.container_name, *start, *end, *start, symbol.kind};
}

bool symbol_trees_equal(std::span<const OutlineItem> a, std::span<const OutlineItem> b) {
    // OutlineItem's equality compares every field, the children included.
    return std::ranges::equal(a, b);
}

}  // namespace nembra::core

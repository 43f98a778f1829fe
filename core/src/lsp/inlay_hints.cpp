/*
 * Keeps the inlay hints of each buffer in step with its text. Each turn first stores the answers
 * that arrived, then looks at the focused buffer: an edit shifts its cached hints and restarts the
 * wait, and once the deadline has passed a new request goes out. `InlayHintState` ties this
 * together through versions: `request_version` tells whether an answer still fits, `hints_version`
 * whether the cache may be drawn, and `answered_version` whether to ask again.
 * `inlay_hints_revision` goes up when the cached hints change.
 */
#include "core/src/lsp/inlay_hints.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "core/src/buffer_lookup.hpp"
#include "core/src/lsp/jsonrpc.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Stable, so hints at the same offset keep the order they had, which for a new answer is the
// server's.
void sort_by_offset(std::vector<DisplayInlayHint>& hints) {
    std::stable_sort(hints.begin(), hints.end(),
                     [](const DisplayInlayHint& a, const DisplayInlayHint& b) { return a.offset < b.offset; });
}

// Starts the request cycle over but leaves `hints` and `hints_version` alone, so the cached hints
// can still be drawn until the next answer replaces them.
void resettle(InlayHintState& state, Clock::time_point now) {
    state.answered_version.reset();
    state.pending.reset();  // a late answer is discarded by the client
    state.deadline = now + kInlayHintSettle;
    state.retry_empty = true;
}

void collect_answers(LspManager& manager, std::span<const Buffer> buffers, Clock::time_point now) {
    for (auto& [id, state] : manager.inlay_hints) {
        if (!state.pending) continue;
        std::optional<LspResponse> outcome = poll_lsp_response_value(*state.pending);
        if (!outcome) continue;
        state.pending.reset();
        const Buffer* buffer = buffer_for_id(buffers, id);
        // The server's positions are turned into offsets through the current buffer, which is
        // right only while its text is the one asked about.
        if (!buffer || buffer->version() != state.request_version) continue;  // a newer request follows
        std::string failure;
        std::vector<DisplayInlayHint> hints;
        if (!*outcome) {
            failure = lsp_error_debug(outcome->error());
        } else if (const json& v = **outcome; !v.is_null() && !v.is_array()) {
            failure = "expected a list of inlay hints, got " + std::string(v.type_name());
        } else if (v.is_array()) {
            for (const json& hint : v)
                if (auto shown = convert_inlay_hint(hint, *buffer)) hints.push_back(std::move(*shown));
        }
        if (!failure.empty()) {
            if (manager.log) manager.log(LspLogLevel::Warn, "inlay-hint request failed: " + failure);
            // `answered_version` stays behind, so the same version is asked about again after the
            // delay, and the cached hints stay.
            state.deadline = now + kInlayHintRetry;
            continue;
        }
        sort_by_offset(hints);
        // The first empty answer is not stored: the old hints stay and the request is repeated
        // after `kInlayHintRetry`. A second empty one falls through and clears them. `resettle`
        // grants the extra try again.
        if (hints.empty() && state.retry_empty) {
            state.retry_empty = false;
            state.deadline = now + kInlayHintRetry;
            continue;
        }
        // Compared before the move below empties `hints`. An answer equal to what is cached for
        // this version leaves the revision as it is.
        const bool same = state.hints_version == state.request_version && state.hints == hints;
        state.hints = std::move(hints);
        state.hints_version = state.request_version;
        state.answered_version = state.request_version;
        if (!same) ++manager.inlay_hints_revision;
    }
}

// The hints follow the edits made since they were valid, or are dropped when the change log no
// longer reaches back.
bool follow_edits(InlayHintState& state, const Buffer& buffer) {
    if (!state.hints_version || *state.hints_version >= buffer.version()) return false;
    bool changed = false;
    if (auto changes = buffer.changes_since(*state.hints_version)) {
        for (const TextChange& change : *changes)
            if (change.version > *state.hints_version) shift_inlay_hints_through_change(state.hints, change, changed);
        // Shifting can break the order: with a type and then a parameter hint at 5, inserting 3
        // bytes there gives 8 and 5.
        sort_by_offset(state.hints);
        state.hints_version = buffer.version();
    } else {
        changed = !state.hints.empty();
        state.hints.clear();
        state.hints_version.reset();
    }
    return changed;
}

// Returns nothing when the buffer has no open document, its connection is not ready, or the server
// does not support inlay hints; the caller then waits before it tries again.
std::optional<PendingRequest> send_request(LspManager& manager, const Buffer& buffer) {
    auto doc = manager.documents.find(buffer.id());
    if (doc == manager.documents.end()) return std::nullopt;
    auto conn = manager.connections.find(doc->second.language);
    if (conn == manager.connections.end()) return std::nullopt;
    auto* ready = std::get_if<LspReady>(&conn->second);
    if (!ready || !ready->inlay_hints_supported) return std::nullopt;
    // Edits held for a pause in typing go first, so the hints are for the text asked about.
    sync_lsp_document(manager, buffer, doc->second.language, *ready);
    // Looked up anew because the sync receives the whole manager and may change its documents, so
    // the earlier iterator is not relied on.
    doc = manager.documents.find(buffer.id());
    if (doc == manager.documents.end()) return std::nullopt;
    const LspPosition end = buffer.byte_to_lsp_position(ByteOffset{buffer.len_bytes()});
    return send_lsp_request(
        ready->client, "textDocument/inlayHint",
        json{{"range", {{"end", {{"character", end.character.value()}, {"line", end.line}}}, {"start", {{"character", 0}, {"line", 0}}}}},
             {"textDocument", {{"uri", doc->second.uri}}}});
}

}  // namespace

void request_inlay_hints(LspManager& manager, std::span<const Buffer> buffers, BufferId focused, bool enabled,
                         Clock::time_point now) {
    // Runs before the early return, so answers are taken in for every buffer, even when hints are
    // disabled or the focus has moved.
    collect_answers(manager, buffers, now);
    const Buffer* shown = buffer_for_id(buffers, focused);
    if (!enabled || !shown) return;
    const Buffer& buffer = *shown;
    // Must be read before the next line overwrites the old focus.
    const bool focus_kept = manager.inlay_hint_focus == buffer.id();
    manager.inlay_hint_focus = buffer.id();
    auto [it, created] = manager.inlay_hints.try_emplace(buffer.id());
    InlayHintState& state = it->second;
    if (created) {
        state.deadline = now + kInlayHintFirstSettle;
        state.seen_version = buffer.version();
    }
    // Each turn that sees a new version pushes the deadline out by `kInlayHintSettle`, so steady
    // typing holds the request back.
    if (buffer.version() != state.seen_version) {
        state.seen_version = buffer.version();
        const bool moved = follow_edits(state, buffer);
        resettle(state, now);
        if (moved) ++manager.inlay_hints_revision;
    } else if (!focus_kept && !created) {
        // Coming back to a buffer asks afresh if its text was answered or a request is under way.
        // Otherwise the running deadline stays, so switching focus does not prolong the first
        // wait.
        if (state.answered_version == buffer.version() || state.pending) resettle(state, now);
    }
    if (state.answered_version == buffer.version() || state.pending || now < state.deadline) return;
    if (auto request = send_request(manager, buffer)) {
        state.pending = std::move(*request);
        state.request_version = buffer.version();
    } else {
        // Without a new deadline the send would be tried again on every turn.
        state.deadline = now + kInlayHintSettle;
    }
}

std::span<const DisplayInlayHint> buffer_inlay_hints(const LspManager& manager, BufferId buffer_id, uint64_t version) {
    auto it = manager.inlay_hints.find(buffer_id);
    // An empty `hints_version` also differs from any number, so dropped hints give an empty span.
    // The span points into the cached vector and must not be kept across a call that changes it.
    if (it == manager.inlay_hints.end() || it->second.hints_version != version) return {};
    return it->second.hints;
}

std::optional<DisplayInlayHint> convert_inlay_hint(const json& hint, const Buffer& buffer) {
    if (!hint.is_object()) return std::nullopt;
    const auto kind = hint.find("kind");
    if (kind == hint.end() || !kind->is_number_integer()) return std::nullopt;
    const int64_t k = kind->get<int64_t>();
    // The protocol numbers the kinds 1 for type and 2 for parameter; a hint without a kind is
    // skipped as well.
    if (k != 1 && k != 2) return std::nullopt;
    const auto position = read_lsp_position(hint.value("position", json()));
    if (!position) return std::nullopt;
    std::string text;
    const json label = hint.value("label", json());
    if (label.is_string()) {
        text = label.get<std::string>();
    } else if (label.is_array()) {
        // A label in parts is joined into one text; parts without a string "value" are passed
        // over.
        for (const json& part : label)
            if (part.is_object() && part.value("value", json()).is_string()) text += part["value"].get<std::string>();
    }
    auto flag = [&](const char* name) {
        const auto it = hint.find(name);
        return it != hint.end() && it->is_boolean() && it->get<bool>();
    };
    if (flag("paddingLeft")) text.insert(text.begin(), ' ');
    if (flag("paddingRight")) text.push_back(' ');
    if (text.empty()) return std::nullopt;
    return DisplayInlayHint{std::move(text), buffer.lsp_position_to_byte(position->line, position->character).value(),
                            k == 1 ? InlayHintKind::Type : InlayHintKind::Parameter};
}

void shift_inlay_hints_through_change(std::vector<DisplayInlayHint>& hints, const TextChange& change, bool& changed) {
    const uint64_t start = change.start, old_end = change.old_end, n = change.new_len;
    if (start == old_end) {
        // Insertion: with 3 bytes put in at 5, a type hint at 5 moves to 8, so it stays behind a
        // name being extended, while a parameter hint at 5 stays in front of the new text.
        for (DisplayInlayHint& h : hints) {
            if (h.offset > start || (h.offset == start && h.kind == InlayHintKind::Type)) {
                h.offset += n;
                changed |= n != 0;
            }
        }
        return;
    }
    std::vector<DisplayInlayHint> kept;
    kept.reserve(hints.size());
    // Replacing 4..7 with 2 bytes: a type hint at 4 stays, a parameter hint at 4 goes, and so does
    // any hint at 5 or 6. At 7 a type hint goes and a parameter hint moves to 6; a hint at 10
    // moves to 9.
    for (DisplayInlayHint& h : hints) {
        const bool type = h.kind == InlayHintKind::Type;
        if (h.offset < start || (h.offset == start && type)) {
            kept.push_back(std::move(h));
        } else if (h.offset < old_end) {
            changed = true;  // the character it sticks to went
        } else if (h.offset == old_end) {
            changed |= type || start + n != h.offset;
            if (type) continue;
            h.offset = start + n;
            kept.push_back(std::move(h));
        } else {
            // Subtracting first cannot wrap below zero, since the offset lies past `old_end` here.
            const uint64_t moved = h.offset - (old_end - start) + n;
            changed |= moved != h.offset;
            h.offset = moved;
            kept.push_back(std::move(h));
        }
    }
    hints = std::move(kept);
}

}  // namespace nembra::core

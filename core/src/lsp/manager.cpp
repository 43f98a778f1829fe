/*
 * Runs the editor's language servers, with all state held in one LspManager passed to each
 * function. lsp_connection_pump polls the program lookups, starts and initializes servers, opens
 * documents and drains what the servers send; sync_lsp_documents sends edits once typing has
 * paused. A language's connection goes from LspStarting to LspReady or LspFailed, and document
 * messages go out only over a ready one. Saves and document requests send held edits first, so the
 * server works on the current text. Diagnostics are stored beside the buffer version they
 * describe, so that later edits can move them along.
 */
#include "core/src/lsp/manager.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

#include "core/src/buffer_list.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/lsp/document_outline.hpp"
#include "core/src/lsp/file_uri.hpp"
#include "core/src/lsp/wire_position.hpp"
#include "core/src/overloaded.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;

constexpr std::string_view kTransportStopped = "language server transport stopped";
// Past the servers' grace, for their threads to kill and reap the ones that did not exit.
constexpr std::chrono::milliseconds kLspStopMargin{50};

// The log sink is optional: without one the text is dropped.
void log_line(const LspManager& manager, LspLogLevel level, std::string text) {
    if (manager.log) manager.log(level, std::move(text));
}

// Falls back to "unknown" once the language's configuration is gone. Treat the result as borrowed
// from that configuration: use it before the entry is replaced or erased.
std::string_view key_of(const LspManager& manager, Language language) {
    auto it = manager.configured_servers.find(language);
    return it == manager.configured_servers.end() ? std::string_view("unknown") : std::string_view(it->second.language_key);
}

// A provider capability: true, or an options object.
bool provides(const json& capabilities, const char* name) {
    // A missing key, null and false all count as not provided; an options object counts as
    // provided even when it is empty.
    auto it = capabilities.find(name);
    return it != capabilities.end() && ((it->is_boolean() && it->get<bool>()) || it->is_object());
}

// Takes both forms of textDocumentSync: a bare number, or an options object with "change" and
// "save". What the server leaves out keeps the value LspReady was built with.
void read_sync_capability(const json& capabilities, LspReady& ready) {
    auto it = capabilities.find("textDocumentSync");
    if (it == capabilities.end()) return;
    // 0 gives None and 2 gives Incremental; 1, an unknown number or a value that is no integer
    // gives Full, which needs no agreement with the server about ranges.
    auto kind = [](const json& v) {
        if (!v.is_number_integer()) return LspTextSync::Full;
        int64_t n = v.get<int64_t>();
        return n == 0 ? LspTextSync::None : n == 2 ? LspTextSync::Incremental : LspTextSync::Full;
    };
    if (it->is_object()) {
        if (auto change = it->find("change"); change != it->end()) ready.sync = kind(*change);
        // "save": true asks for the notification without the text. With an object the notification
        // is sent too, and "includeText" decides whether the text goes along.
        if (auto save = it->find("save"); save != it->end()) {
            ready.save_notifications = (save->is_boolean() && save->get<bool>()) || save->is_object();
            ready.save_includes_text = save->is_object() && save->value("includeText", false);
        }
    } else {
        ready.sync = kind(*it);
    }
}

// Range and message are required. Severity and source may be missing, but a wrong type in either
// rejects the diagnostic; a null source passes as missing, a null severity does not. The whole
// JSON value is kept beside the fields read from it.
std::optional<Diagnostic> read_diagnostic(const json& v) {
    if (!v.is_object()) return std::nullopt;
    auto range = v.find("range");
    auto message = v.find("message");
    if (range == v.end() || !range->is_object() || message == v.end() || !message->is_string()) return std::nullopt;
    auto read = read_lsp_range(*range);
    if (!read) return std::nullopt;
    Diagnostic d{*read, std::nullopt, message->get<std::string>(), std::nullopt, v};
    if (auto s = v.find("severity"); s != v.end()) {
        if (!s->is_number_integer()) return std::nullopt;
        d.severity = s->get<int64_t>();
    }
    if (auto s = v.find("source"); s != v.end() && !s->is_null()) {
        if (!s->is_string()) return std::nullopt;
        d.source = s->get<std::string>();
    }
    return d;
}

// Accepts a string, or an integer that fits in 32 signed bits.
std::optional<ProgressToken> read_token(const json& v) {
    // Unsigned values are tested first because is_number_integer is true for them as well. Read as
    // int64_t, 18446744073709551615 would become -1 and pass the range check below.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT32_MAX)) return std::nullopt;
        return ProgressToken(static_cast<int64_t>(u));
    }
    if (v.is_number_integer()) {
        auto n = v.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
        return ProgressToken(n);
    }
    if (v.is_string()) return ProgressToken(v.get<std::string>());
    return std::nullopt;
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is two bytes and counts
// as one.
size_t scalar_count(std::string_view s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xc0) != 0x80; }));
}

// Keeps the set of tokens whose work has begun and not ended. "report" leaves the set as it is, a
// second "begin" for the same token adds nothing, and a "begin" past the per-language limit is
// ignored, so its later "end" finds nothing to erase.
void handle_progress(LspManager& manager, Language language, const json& params) {
    // Indexing creates an empty set for a language not seen before; the last line of the function
    // removes it again if nothing was added.
    auto& tokens = manager.progress_tokens[language];
    auto token = params.is_object() ? read_token(params.value("token", json())) : std::nullopt;
    const json value = params.is_object() ? params.value("value", json()) : json();
    // A missing or malformed kind becomes the empty string, which matches none of the three kinds,
    // so the notification changes nothing.
    std::string kind = value.is_object() && value.contains("kind") && value["kind"].is_string()
                           ? value["kind"].get<std::string>()
                           : "";
    bool parsed = token && (kind == "begin" || kind == "report" || kind == "end");
    bool too_long = parsed && std::holds_alternative<std::string>(*token) &&
                    scalar_count(std::get<std::string>(*token)) > kMaxProgressTokenChars;
    if (parsed && !too_long) {
        if (kind == "begin" && !tokens.contains(*token) && tokens.size() < kProgressTokensPerLanguage)
            tokens.insert(*token);
        else if (kind == "end")
            tokens.erase(*token);
    }
    // An entry in the map thus means that the language has work in progress. The reference taken
    // at the top is dead after this.
    if (tokens.empty()) manager.progress_tokens.erase(language);
}

// Strict order by line, then by column: equal positions are not before each other, and
// position_through relies on that at both ends of a range.
bool before(LspPosition a, LspPosition b) {
    return a.line != b.line ? a.line < b.line : a.character.value() < b.character.value();
}

// Where the end of `text` lands when it is put at `at`: lines broken at LF, CR and CR LF,
// columns in UTF-16 units.
LspPosition position_after(LspPosition at, std::string_view text) {
    uint32_t line = at.line;
    uint64_t column = at.character.value();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r') {
            // The LF of a CR LF pair is skipped here, so the pair counts as one line break.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++line;
            column = 0;
        } else if ((c & 0xc0) != 0x80) {
            column += c >= 0xf0 ? 2 : 1;  // a four-byte character is a surrogate pair
        }
    }
    return {line, Utf16Column(static_cast<uint32_t>(column))};
}

// A position of the text before `change` in the text after it; one inside the replaced text
// goes to where the replacement starts.
LspPosition position_through(LspPosition p, const TextChange& change) {
    const LspPosition start = change.range.start, end = change.range.end;
    if (before(p, start)) return p;
    if (before(p, end)) return start;
    // Reached when p is at or after the old end, so the unsigned subtractions below cannot wrap.
    // With a pure insertion start equals end, and a position exactly there moves behind the
    // inserted text.
    const LspPosition new_end = position_after(start, change.text);
    // On a later line than the replaced end only the line number shifts; the column is untouched.
    if (p.line != end.line) return {p.line - end.line + new_end.line, p.character};
    return {new_end.line, Utf16Column(new_end.character.value() + (p.character.value() - end.character.value()))};
}

// Brings the buffer's stored diagnostics onto its current text; true when they changed. They
// are dropped where the server's lines are not the editor's, or the change log no longer
// reaches back: none is better than misplaced ones.
bool move_diagnostics_with_edits(LspManager& manager, const Buffer& buffer) {
    // Without a base there is no known text to move from, and a base at the buffer's version needs
    // no move; both leave the list as it is.
    auto base = manager.diagnostics_base.find(buffer.id());
    if (base == manager.diagnostics_base.end() || base->second.buffer_version >= buffer.version()) return false;
    auto list = manager.diagnostics.find(buffer.id());
    if (list == manager.diagnostics.end()) {
        manager.diagnostics_base.erase(base);
        return false;
    }
    // Empty when the buffer's change log no longer reaches back to the base version, which leads
    // to the drop below.
    const auto changes = buffer.changes_since(base->second.buffer_version);
    const bool followed = changes && base->second.plain &&
                          std::ranges::none_of(*changes, [](const TextChange& c) { return has_non_lsp_line_breaks(c.text); });
    if (!followed) {
        manager.diagnostics.erase(list);
        manager.diagnostics_base.erase(base);
        return true;
    }
    // The changes must be applied oldest first: each one's range is stated in the text left by the
    // changes before it.
    for (Diagnostic& d : list->second) {
        for (const TextChange& change : *changes) {
            d.range.start = position_through(d.range.start, change);
            d.range.end = position_through(d.range.end, change);
        }
    }
    // The base moves up with the positions. Left behind, it would make the next call apply the
    // same changes a second time.
    base->second.buffer_version = buffer.version();
    // An empty list has its base brought up too, but there is nothing new to show, so no change is
    // reported.
    return !list->second.empty();
}

// The text a publication's positions are in: the version it names, else the last one sent;
// none when it names a version no longer known.
std::optional<LspSentVersion> published_text(const LspDocument& doc, const json& params) {
    // Example: with document versions 4, 5 and 6 remembered, a list naming 5 is tied to the buffer
    // version sent as 5, and a list naming 3 gets none.
    if (auto v = params.find("version"); v != params.end() && v->is_number_integer()) {
        for (const LspSentVersion& sent : doc.sent_versions)
            if (sent.version == v->get<int64_t>()) return sent;
        return std::nullopt;
    }
    if (doc.sent_versions.empty()) return std::nullopt;
    // remember_sent appends, so the last element is the newest text the server was given.
    return doc.sent_versions.back();
}

// True when a list was stored.
bool handle_diagnostics(LspManager& manager, const json& params, std::span<const Buffer> buffers) {
    // Takes a list whole or not at all: one malformed diagnostic rejects the publication and the
    // earlier list stays. An empty array is a valid list and replaces the earlier one, which is
    // how a server clears its diagnostics.
    if (!params.is_object()) return false;
    auto uri = params.find("uri");
    auto list = params.find("diagnostics");
    if (uri == params.end() || !uri->is_string() || list == params.end() || !list->is_array()) return false;
    std::vector<Diagnostic> received;
    received.reserve(list->size());
    for (const json& d : *list) {
        auto diagnostic = read_diagnostic(d);
        if (!diagnostic) return false;
        received.push_back(std::move(*diagnostic));
    }
    // The lookup is by exact text, so the server has to name the document with the same URI that
    // didOpen gave it.
    auto buffer = manager.uri_buffers.find(uri->get<std::string>());
    if (buffer == manager.uri_buffers.end()) return false;
    const BufferId id = buffer->second;
    auto doc = manager.documents.find(id);
    std::optional<LspSentVersion> text;
    // For a known document the version is settled before anything is stored, so a list that cannot
    // be placed does not overwrite one that can.
    if (doc != manager.documents.end()) {
        text = published_text(doc->second, params);
        if (!text) return false;  // about a text too old to follow
    }
    // List and base are replaced together. A base left over from the earlier list would send the
    // new positions through edits they already take into account.
    manager.diagnostics[id] = std::move(received);
    if (text) manager.diagnostics_base[id] = LspDiagnosticsBase{text->buffer_version, text->plain};
    else manager.diagnostics_base.erase(id);
    // Published for an older text (edits held for a pause, or made while the server worked).
    if (const Buffer* current = buffer_for_id(buffers, id)) move_diagnostics_with_edits(manager, *current);
    return true;
}

// Each drain below is true when it emptied its queue, false when it stopped at its share.
bool serve_requests(LspManager& manager, LspClient& client) {
    // The cap keeps one busy server from taking over the turn. A queue holding exactly the cap
    // still ends in false, since the loop has not yet seen it empty; the next turn finds that out.
    for (size_t n = 0; n < kServerRequestsPerTurn; ++n) {
        auto request = try_recv_server_request(client);
        if (!request) return true;
        if (request->method == "window/workDoneProgress/create") {
            // The token is only checked here. It joins the running work when its "begin" arrives
            // in handle_progress.
            bool ok = request->params.is_object() && read_token(request->params.value("token", json()));
            if (ok) send_lsp_result_reply(client, std::move(request->id), nullptr);
            else send_lsp_error_reply(client, std::move(request->id), -32602, "invalid window/workDoneProgress/create parameters");
        } else {
            // -32601 is JSON-RPC's "method not found". Unsupported requests are answered as well,
            // so the server is not left waiting for a reply.
            send_lsp_error_reply(client, std::move(request->id), -32601, "unsupported server request: " + request->method);
        }
    }
    (void)manager;
    return false;
}

// Sets `stored` when a list was stored and leaves it alone otherwise, so one flag can gather the
// result over several servers. Notifications of other methods are taken off the queue and dropped.
bool drain_notifications(LspManager& manager, Language language, LspClient& client, std::span<const Buffer> buffers,
                         bool& stored) {
    for (size_t n = 0; n < kServerNotificationsPerTurn; ++n) {
        auto note = try_recv_server_notification(client);
        if (!note) return true;
        if (note->method == "$/progress") handle_progress(manager, language, note->params);
        else if (note->method == "textDocument/publishDiagnostics") stored |= handle_diagnostics(manager, note->params, buffers);
    }
    return false;
}

// The server's standard error goes to the log, a few lines a turn and a bounded number in all.
bool log_stderr(LspManager& manager, Language language, LspClient& client) {
    size_t& logged = manager.stderr_lines_logged[language];
    for (size_t n = 0; n < kStderrLinesPerTurn; ++n) {
        auto line = try_recv_server_stderr_line(client);
        if (!line) return true;
        if (logged < kStderrLinesLogged)
            log_line(manager, LspLogLevel::Info, fmt::format("{} server: {}", key_of(manager, language), *line));
        else if (logged == kStderrLinesLogged)
            log_line(manager, LspLogLevel::Warn,
                     fmt::format("{} server: further standard error is not logged", key_of(manager, language)));
        ++logged;
    }
    return false;
}

// Null for a failed connection, which holds no client. The pointer goes into `state` and is dead
// once another state is assigned.
LspClient* client_of(LspConnectionState& state) {
    return std::visit(Overloaded{[](LspStarting& s) { return &s.client; }, [](LspReady& r) { return &r.client; },
                                 [](LspFailed&) -> LspClient* { return nullptr; }},
                      state);
}

// Drops what the manager keeps for a document and sends nothing about the close: a caller that
// owes the server a didClose sends it first, while the URI is still stored.
void forget_document(LspManager& manager, BufferId buffer_id) {
    auto doc = manager.documents.find(buffer_id);
    if (doc == manager.documents.end()) return;
    // Another buffer opened later under the same path may have taken the URI over; its entry must
    // stay, or its diagnostics would find no buffer.
    if (auto uri = manager.uri_buffers.find(doc->second.uri); uri != manager.uri_buffers.end() && uri->second == buffer_id)
        manager.uri_buffers.erase(uri);
    manager.documents.erase(doc);
    // Whoever shows diagnostics learns of the dropped list as of any new one.
    manager.diagnostics_base.erase(buffer_id);
    if (manager.diagnostics.erase(buffer_id) > 0) ++manager.diagnostics_revision;
    if (auto hints = manager.inlay_hints.find(buffer_id); hints != manager.inlay_hints.end()) {
        // The cancel needs the pending request, so it comes before the erase.
        if (hints->second.pending) cancel_lsp_request(*hints->second.pending);
        manager.inlay_hints.erase(hints);
        ++manager.inlay_hints_revision;
    }
    if (manager.inlay_hint_focus == buffer_id) manager.inlay_hint_focus.reset();
    manager.outline_cache.erase(buffer_id);
    if (manager.pending_outline_request && manager.pending_outline_request->buffer_id == buffer_id) {
        cancel_lsp_request(manager.pending_outline_request->request);
        manager.pending_outline_request.reset();
    }
    // Followed again from the start once its document is open again.
    if (manager.outline_target_buffer == buffer_id) {
        manager.outline_target_buffer.reset();
        manager.outline_target_language.reset();
    }
}


// Assigning LspFailed destroys the previous state with the client in it, so references into the
// old state are dead when this returns.
void fail_connection(LspManager& manager, Language language, LspConnectionState& state, std::string text,
                     std::optional<std::string>& status_message) {
    std::string_view key = key_of(manager, language);
    log_line(manager, LspLogLevel::Error, fmt::format("{} {}", key, text));
    status_message = fmt::format("lsp: {} {}", key, text);
    state = LspFailed{std::move(text)};
}

// The LspFailed entry also prevents a retry on every turn: the pump starts a server only for a
// language with no connection entry.
void fail_start(LspManager& manager, Language language, const LspServerConfig& server, std::string_view cause,
                std::optional<std::string>& status_message) {
    std::string text = fmt::format("failed to start {}: {}", server.command, cause);
    log_line(manager, LspLogLevel::Error, fmt::format("{} ({})", text, server.language_key));
    status_message = fmt::format("lsp: {} for {}", text, server.language_key);
    manager.connections.insert_or_assign(language, LspFailed{std::move(text)});
}

// Starts the language's server once its probe has found the program; until then nothing.
void start_connection(LspManager& manager, Language language, const Buffer& buffer,
                      std::optional<std::string>& status_message) {
    // The language must be configured, or at() throws; the pump checks that before it calls.
    const LspServerConfig& server = manager.configured_servers.at(language);
    // Usually the lookup was begun when the manager was made or the server restarted; one is
    // started here if there is none.
    auto probe = manager.probes.find(language);
    ExecutableProbeEntry& entry =
        probe == manager.probes.end() ? start_server_probe(manager, language, server.command) : probe->second;
    poll_executable_probe(entry);
    // No connection entry is made yet, so the pump comes back here on a later turn.
    if (std::holds_alternative<ProbePending>(entry.status)) return;
    if (const auto* failed = std::get_if<ProbeFailed>(&entry.status)) {
        fail_start(manager, language, server, failed->text, status_message);
        return;
    }
    const std::filesystem::path& program = std::get<ProbeResolved>(entry.status).path;
    log_line(manager, LspLogLevel::Info, fmt::format("spawning {} for {}", server.command, server.language_key));
    // A copy, because the manager's options serve for each server it starts.
    LspClientOptions options = manager.client_options;
    options.owner_waker = manager.waker;
    auto client = spawn_lsp_client(platform::path_text(program), server.args, std::move(options));
    if (!client) {
        fail_start(manager, language, server, client.error().text(), status_message);
        return;
    }
    // The folder of the buffer that triggered the start becomes the server's root. Later buffers
    // of the same language share this server and root, wherever they lie.
    std::filesystem::path parent = buffer.path->parent_path();
    // A bare file name such as "a.cpp" has an empty parent, which stands for the current
    // directory.
    std::filesystem::path root = normalized_buffer_path(parent.empty() ? std::filesystem::path(".") : parent);
    // The request is sent while the client is still a local; both then move into LspStarting,
    // where poll_initialize waits for the answer.
    PendingRequest initialize = send_lsp_request(*client, "initialize", lsp_initialize_params(file_uri_from_path(root)));
    manager.connections.insert_or_assign(language, LspStarting{std::move(initialize), std::move(*client)});
}

// Moves a starting connection on to LspReady or LspFailed, or leaves it alone while no answer has
// come. The state must hold LspStarting.
void poll_initialize(LspManager& manager, Language language, LspConnectionState& state,
                     std::optional<std::string>& status_message) {
    auto& starting = std::get<LspStarting>(state);
    // A server that never started is told apart from one that failed to initialize.
    if (auto failure = lsp_client_start_failure(starting.client)) {
        fail_start(manager, language, manager.configured_servers.at(language), failure->text(), status_message);
        return;
    }
    auto outcome = poll_lsp_response_value(starting.initialize);
    // No outcome means the server has not answered yet.
    if (!outcome) return;
    if (outcome->has_value()) {
        const json& result = **outcome;
        if (result.is_object() && result.contains("capabilities") && result["capabilities"].is_object()) {
            const json& capabilities = result["capabilities"];
            // The client leaves `starting` here. `capabilities` points into `outcome`, a local, so
            // it outlives the change of state below.
            LspReady ready{std::move(starting.client), provides(capabilities, "inlayHintProvider"),
                           provides(capabilities, "documentSymbolProvider")};
            read_sync_capability(capabilities, ready);
            // The protocol wants "initialized" before other notifications. didOpen needs an
            // LspReady, and that is stored only after this line.
            send_lsp_notification(ready.client, "initialized", json::object());
            log_line(manager, LspLogLevel::Info, fmt::format("{} ready", key_of(manager, language)));
            state = std::move(ready);
            return;
        }
        *outcome = std::unexpected(LspClientError(
            LspDecodeError{"expected an initialize result (an object with a \"capabilities\" object), got " +
                           std::string(result.type_name())}));
    }
    // The message is built from `outcome` before the call replaces the state that held the
    // request.
    fail_connection(manager, language, state, "failed to initialize: " + lsp_error_debug(outcome->error()),
                    status_message);
}

void close_documents_of_gone_buffers(LspManager& manager, std::span<const Buffer> buffers) {
    // Skips building the set in the usual case, where each document still has its buffer.
    if (keys_all_open(manager.documents, buffers)) return;
    std::unordered_set<BufferId> present;
    for (const Buffer& buffer : buffers) present.insert(buffer.id());
    // The ids are gathered first because closing a document erases it from the map being walked.
    std::vector<BufferId> gone;
    for (const auto& [id, doc] : manager.documents)
        if (!present.contains(id)) gone.push_back(id);
    for (BufferId id : gone) close_lsp_document(manager, id);
}

}  // namespace

// Ends a language's connection in any state and drops its documents, but leaves its configuration,
// so the pump can start the server afresh while a buffer of the language is open.
void close_language_connection(LspManager& manager, Language language) {
    manager.progress_tokens.erase(language);
    auto conn = manager.connections.find(language);
    LspReady* ready = conn == manager.connections.end() ? nullptr : std::get_if<LspReady>(&conn->second);
    // Gathered first, since forget_document erases from the documents map.
    std::vector<BufferId> ids;
    for (const auto& [id, doc] : manager.documents)
        if (doc.language == language) ids.push_back(id);
    for (BufferId id : ids) {
        // The URI lives in the document, so the notification has to go out before the document is
        // forgotten.
        if (ready) send_did_close_notification(ready->client, manager.documents.at(id).uri);
        forget_document(manager, id);
    }
    // Bumped whenever a document went, even if none of them had a list.
    if (!ids.empty()) ++manager.diagnostics_revision;
    if (ready) {
        // The answer to shutdown is never awaited: the client thread writes both messages,
        // then ends the server once the client is dropped.
        (void)send_shutdown_request(ready->client);
        // The protocol's order is shutdown first, then exit.
        send_exit_notification(ready->client);
    }
    // Destroys the client. One still starting gets no messages and is simply dropped.
    if (conn != manager.connections.end()) manager.connections.erase(conn);
}

// Without its configuration the pump passes the language over, so the server stays down until it
// is configured again.
void stop_language_server(LspManager& manager, Language language) {
    close_language_connection(manager, language);
    manager.probes.erase(language);
    manager.configured_servers.erase(language);
}

// `server` comes by value, so erasing the old configuration inside the stop cannot pull it away
// from under this function. The pump does the spawning once the new lookup has succeeded.
void restart_language_server(LspManager& manager, Language language, LspServerConfig server) {
    stop_language_server(manager, language);
    // The command is copied here, before `server` is moved into the map on the next line.
    start_server_probe(manager, language, server.command);
    manager.configured_servers.insert_or_assign(language, std::move(server));
}

// Covers failed connections too, so this gives a server that failed another try. The result counts
// the connections closed.
size_t restart_language_servers(LspManager& manager) {
    // The keys are copied because closing a connection erases it from the map being walked.
    std::vector<Language> languages;
    for (const auto& [language, state] : manager.connections) languages.push_back(language);
    for (Language language : languages) {
        close_language_connection(manager, language);
        if (auto server = manager.configured_servers.find(language); server != manager.configured_servers.end())
            start_server_probe(manager, language, server->second.command);
    }
    return languages.size();
}

// None unless both numbers are present, not negative and at most UINT32_MAX; 4294967296 is refused
// rather than wrapped to 0.
std::optional<LspPosition> read_lsp_position(const json& v) {
    if (!v.is_object()) return std::nullopt;
    // A value built in the editor holds a non-negative number as signed; one read from a server
    // as unsigned.
    auto count = [&](const char* name) -> std::optional<uint32_t> {
        auto it = v.find(name);
        if (it == v.end() || !it->is_number_integer()) return std::nullopt;
        // The signed read is only for values not stored as unsigned: a large unsigned one read
        // that way could look negative.
        if (!it->is_number_unsigned() && it->get<int64_t>() < 0) return std::nullopt;
        uint64_t n = it->get<uint64_t>();
        if (n > UINT32_MAX) return std::nullopt;
        return static_cast<uint32_t>(n);
    };
    auto line = count("line"), character = count("character");
    if (!line || !character) return std::nullopt;
    return LspPosition{*line, Utf16Column{*character}};
}

// A missing end becomes null, which read_lsp_position refuses, so a range has both its positions
// or is none.
std::optional<LspRange> read_lsp_range(const json& v) {
    if (!v.is_object()) return std::nullopt;
    auto start = read_lsp_position(v.value("start", json()));
    auto end = read_lsp_position(v.value("end", json()));
    if (!start || !end) return std::nullopt;
    return LspRange{*start, *end};
}

json lsp_range_json(const LspRange& range) {
    auto position = [](const LspPosition& p) { return json{{"character", p.character.value()}, {"line", p.line}}; };
    return json{{"end", position(range.end)}, {"start", position(range.start)}};
}

LspManager new_lsp_manager(LspServerMap servers, LanguageDetector detect_language, LspLogSink log,
                           std::shared_ptr<const platform::Wakeup> waker) {
    LspManager manager;
    manager.configured_servers = std::move(servers);
    manager.detect_language = std::move(detect_language);
    manager.log = std::move(log);
    manager.waker = std::move(waker);
    // Has to come after the waker and the servers are set, because the lookups are started from
    // them. No server is spawned yet.
    start_configured_server_probes(manager);
    return manager;
}

void start_configured_server_probes(LspManager& manager) {
    for (const auto& [language, server] : manager.configured_servers) start_server_probe(manager, language, server.command);
}

// Replaces an earlier lookup for the language. The returned reference is into the manager's map
// and lasts as long as that entry.
ExecutableProbeEntry& start_server_probe(LspManager& manager, Language language, std::string command) {
    // Without the flag the pump would skip its polling of the lookups.
    manager.probes_running = true;
    return manager.probes.insert_or_assign(language, start_executable_probe(std::move(command), manager.waker)).first->second;
}

// The capabilities match what the rest of the code handles: dynamicRegistration is false because
// serve_requests refuses registration requests, and workDoneProgress is true because
// handle_progress follows the tokens. A null processId names no parent process for the server to
// watch.
json lsp_initialize_params(std::string_view root_uri) {
    return json{
        {"processId", nullptr},
        {"rootUri", std::string(root_uri)},
        {"capabilities",
         {{"textDocument",
           {{"completion", {{"completionItem", {{"labelDetailsSupport", true}}}}},
            {"documentSymbol", {{"dynamicRegistration", false}, {"hierarchicalDocumentSymbolSupport", true}}},
            {"inlayHint", {{"dynamicRegistration", false}}},
            // Some servers (typescript-language-server) publish no diagnostics to a client
            // that does not say it takes them.
            {"publishDiagnostics", json::object()}}},
          {"window", {{"workDoneProgress", true}}}}},
    };
}

// Builds the didChange body and also records the buffer's version as synced and updates the
// server's copy in `wire`. The result must therefore be sent: edits put in a dropped one would not
// be sent again as ranges. The caller raises document.version beforehand.
json did_change_params(LspDocument& document, const Buffer& buffer, LspTextSync sync) {
    json changes = json::array();
    std::optional<ChangeLog::Range> logged;
    if (sync == LspTextSync::Incremental) logged = buffer.changes_since(document.synced_buffer_version);
    // Logged ranges can go out unchanged only while editor and server count lines alike: no breaks
    // of the editor's own in the server's copy, and none brought in by the edits.
    bool plain = logged && document.wire.plain();
    if (plain) {
        for (const TextChange& change : *logged) {
            // A break of the editor's own moves the lines of everything after it.
            if (has_non_lsp_line_breaks(change.text)) {
                plain = false;
                break;
            }
        }
    }
    std::optional<WireChange> wire;
    if (plain) {
        // The order of the log is kept: the server applies the entries one after another, each to
        // the result of the one before.
        for (const TextChange& change : *logged)
            changes.push_back({{"range", lsp_range_json(change.range)}, {"text", change.text}});
        // In a plain text each editor break is also a break to the server, so the buffer's count
        // serves for both.
        document.wire.wire_breaks = buffer.text().len_breaks();
    } else if (logged && std::ranges::distance(*logged) == 1 &&
               (wire = wire_line_change(document.wire, buffer.text(), *logged->begin()))) {
        // A single edit can still go as a range when wire_line_change manages to state it in the
        // server's lines. Several edits, or one it cannot state, fall through to the whole text.
        changes.push_back({{"range", lsp_range_json(wire->range)}, {"text", std::move(wire->text)}});
    } else {
        // An entry without a range replaces the whole document, so nothing depends on what was
        // sent before and the record of the server's copy is rebuilt from the buffer.
        changes.push_back({{"text", buffer.text().to_string()}});
        document.wire = wire_text_of(buffer.text());
    }
    // From here the next didChange starts at this version in the log.
    document.synced_buffer_version = buffer.version();
    return json{{"contentChanges", std::move(changes)},
                {"textDocument", {{"uri", document.uri}, {"version", document.version}}}};
}

namespace {
// Ties the document version the server knows to the buffer version it was made from, oldest first
// and bounded. Call it after `wire` is updated, since it records whether that very text was plain.
void remember_sent(LspDocument& doc, uint64_t buffer_version) {
    if (doc.sent_versions.size() == kLspSentVersionsKept) doc.sent_versions.erase(doc.sent_versions.begin());
    doc.sent_versions.push_back(LspSentVersion{doc.version, buffer_version, doc.wire.plain()});
}

void send_did_change(LspDocument& doc, const Buffer& buffer, LspReady& connection) {
    // Raised first, because did_change_params writes the number into the message.
    ++doc.version;
    send_lsp_notification(connection.client, "textDocument/didChange", did_change_params(doc, buffer, connection.sync));
    doc.seen_buffer_version = buffer.version();  // nothing held any more
    remember_sent(doc, buffer.version());
}
}  // namespace

// Brings the server up to the buffer at once, without regard to the typing pause: opens the
// document if it is not open, else sends the edits not sent yet, if there are any. The buffer must
// have a path and the language a configuration.
void sync_lsp_document(LspManager& manager, const Buffer& buffer, Language language, LspReady& connection) {
    auto doc = manager.documents.find(buffer.id());
    if (doc != manager.documents.end() && doc->second.path != *buffer.path) {
        // Saved under another name: the server hears of the old document's end and the new one,
        // the old one's last edits first.
        if (doc->second.synced_buffer_version != buffer.version()) send_did_change(doc->second, buffer, connection);
        close_lsp_document(manager, buffer.id());
        // The close erased the entry, so the iterator is dead; end() leads on to the opening
        // below.
        doc = manager.documents.end();
    }
    if (doc != manager.documents.end()) {
        if (doc->second.synced_buffer_version != buffer.version()) send_did_change(doc->second, buffer, connection);
        return;
    }
    std::string uri = file_uri_from_path(normalized_buffer_path(*buffer.path));
    std::string text = buffer.text().to_string();
    send_lsp_notification(connection.client, "textDocument/didOpen",
                          json{{"textDocument",
                                {{"uri", uri},
                                 {"languageId", manager.configured_servers.at(language).language_id},
                                 {"version", 1},
                                 {"text", std::move(text)}}}});
    // When two buffers share a path, the one opened last owns the URI and receives its
    // diagnostics.
    manager.uri_buffers.insert_or_assign(uri, buffer.id());
    // The version 1 stored here is the one in the didOpen above, so the first change goes out as
    // 2.
    auto opened = manager.documents.insert_or_assign(
        buffer.id(), LspDocument{uri, buffer.version(), 1, language, wire_text_of(buffer.text()), *buffer.path});
    remember_sent(opened.first->second, buffer.version());
}

namespace {
// The buffer's document when it is open under the buffer's path; a document saved under
// another name is the pump's to reopen. By the text first: comparing paths splits both into
// components, for every buffer on every turn.
const LspDocument* open_as_is(const LspManager& manager, const Buffer& buffer) {
    auto doc = manager.documents.find(buffer.id());
    if (doc == manager.documents.end() || !buffer.path) return nullptr;
    const std::filesystem::path& path = doc->second.path;
    // Equal text settles most calls; the comparison by components still matches spellings such as
    // "a//b" and "a/b".
    return path.native() == buffer.path->native() || path == *buffer.path ? &doc->second : nullptr;
}
}  // namespace

namespace {
// Whether a document's edits wait for typing to pause: while its text moved on this turn or
// stood still for less than the hold. Sent at once, the first key of a burst would have the
// server rebuild the document while the rest is typed, and once more after it.
bool change_held(LspDocument& doc, const Buffer& buffer, std::chrono::steady_clock::time_point now) {
    // Each new version restarts the clock, so the hold runs from the last edit seen. With a hold
    // of H, edits seen at 0 and H/2 are free to go at 3H/2, together.
    if (doc.seen_buffer_version != buffer.version()) {
        doc.seen_buffer_version = buffer.version();
        doc.seen_at = now;
        return true;
    }
    return now - doc.seen_at < kLspChangeHold;
}
}  // namespace

// Sends the edits whose hold has run out, for documents already open under the buffer's path;
// opening and renaming are left to the pump. Calls should come once a turn, since change_held
// notices edits by comparing versions between them.
void sync_lsp_documents(LspManager& manager, std::span<const Buffer> buffers, std::chrono::steady_clock::time_point now) {
    for (const Buffer& buffer : buffers) {
        if (!open_as_is(manager, buffer)) continue;
        LspDocument* doc = &manager.documents.at(buffer.id());
        // The sync test comes first, so a document with nothing to send does not touch its hold
        // clock.
        if (doc->synced_buffer_version == buffer.version() || change_held(*doc, buffer, now)) continue;
        const Language language = doc->language;
        auto connection = manager.connections.find(language);
        if (connection == manager.connections.end()) continue;
        if (auto* ready = std::get_if<LspReady>(&connection->second)) sync_lsp_document(manager, buffer, language, *ready);
    }
}

// The earliest moment at which a held edit may be sent, so a waiting caller knows when to run the
// sync again; none when nothing is held for a ready server.
std::optional<std::chrono::steady_clock::time_point> lsp_held_changes_due(const LspManager& manager) {
    std::optional<std::chrono::steady_clock::time_point> due;
    for (const auto& [id, doc] : manager.documents) {
        // Held: the turn's sync saw the buffer move past what the server has. Edits for a server
        // that is not ready go out with the turn after it is: waking early for them would spin.
        if (doc.seen_buffer_version <= doc.synced_buffer_version) continue;
        auto conn = manager.connections.find(doc.language);
        if (conn == manager.connections.end() || !std::holds_alternative<LspReady>(conn->second)) continue;
        const auto at = doc.seen_at + kLspChangeHold;
        if (!due || at < *due) due = at;
    }
    return due;
}

// One turn of the connections, in an order that matters: gone buffers are closed before anything
// is opened, servers come up before their queues are read, and stopped ones are taken down last.
void lsp_connection_pump(LspManager& manager, std::span<const Buffer> buffers,
                         std::optional<std::string>& status_message) {
    close_documents_of_gone_buffers(manager, buffers);
    // Every lookup is taken in as it ends, also for a language no buffer has shown yet, so what
    // is reported of a server is current.
    if (manager.probes_running) {
        // Cleared, then set again if a lookup is still running, so the polling ends with the last
        // of them.
        manager.probes_running = false;
        for (auto& [language, entry] : manager.probes) {
            if (entry.probe) poll_executable_probe(entry);
            manager.probes_running = manager.probes_running || entry.probe.has_value();
        }
    }
    for (const Buffer& buffer : buffers) {
        if (!buffer.path) continue;
        // Without a detector each buffer counts as plain text and no server is started.
        Language language = manager.detect_language ? manager.detect_language(*buffer.path) : Language::PlainText;
        if (language == Language::PlainText || !manager.configured_servers.contains(language)) continue;
        auto connection = manager.connections.find(language);
        if (connection == manager.connections.end()) {
            start_connection(manager, language, buffer, status_message);
            connection = manager.connections.find(language);
            if (connection == manager.connections.end()) continue;  // its program is still being looked up
        }
        LspConnectionState& state = connection->second;
        if (std::holds_alternative<LspStarting>(state)) poll_initialize(manager, language, state, status_message);
        // Tested again, not as an else of the line above: poll_initialize may just have changed
        // the state, and a server that became ready gets its document opened in this same turn.
        if (std::holds_alternative<LspFailed>(state)) manager.progress_tokens.erase(language);
        else if (auto* ready = std::get_if<LspReady>(&state); ready && !open_as_is(manager, buffer))
            sync_lsp_document(manager, buffer, language, *ready);
    }

    bool stored = false;
    // Stopped connections are noted here and handled after the loop, since closing one erases it
    // from the map being walked.
    std::vector<std::pair<Language, std::string>> closed;
    for (auto& [language, state] : manager.connections) {
        LspClient* client = client_of(state);
        if (!client) continue;
        // Nothing queued since the queues were last emptied, and the thread still runs.
        const std::optional<std::uint64_t> routed =
            client->routed ? std::optional(client->routed->load(std::memory_order_acquire)) : std::nullopt;
        if (routed && routed == client->routed_taken) continue;
        bool emptied = serve_requests(manager, *client);
        // The drain stands on the left of &&, so it runs even when an earlier one stopped at its
        // share; the same holds for the next line.
        emptied = drain_notifications(manager, language, *client, buffers, stored) && emptied;
        emptied = log_stderr(manager, language, *client) && emptied;
        // Left unset when a drain stopped early: the count may not move again, and the rest would
        // then stay in the queue.
        if (emptied) client->routed_taken = routed;
        // Checked after the drains, so messages queued before the stop are still taken in up to
        // this turn's share.
        if (lsp_client_is_closed(*client)) {
            std::optional<std::string> reason = lsp_client_stop_reason(*client);
            closed.emplace_back(language, reason ? fmt::format("{}: {}", kTransportStopped, *reason)
                                                 : std::string(kTransportStopped));
        }
    }
    // Covers edits made since the lists were last moved, also in turns in which no server sent
    // anything.
    for (const Buffer& buffer : buffers) stored |= move_diagnostics_with_edits(manager, buffer);
    // One step for the whole turn, however many lists were stored or moved.
    if (stored) ++manager.diagnostics_revision;
    for (auto& [language, text] : closed) {
        // This erases the connection entry, so the failure is written into a fresh state and put
        // back. Without that entry the pump would start the stopped server again on its next turn.
        close_language_connection(manager, language);
        LspConnectionState failed = LspFailed{};
        fail_connection(manager, language, failed, std::move(text), status_message);
        manager.connections.insert_or_assign(language, std::move(failed));
    }
}

// Does nothing unless the buffer has an open document on a ready server.
void notify_lsp_document_saved(LspManager& manager, const Buffer& buffer) {
    auto doc = manager.documents.find(buffer.id());
    if (doc == manager.documents.end()) return;
    auto conn = manager.connections.find(doc->second.language);
    if (conn == manager.connections.end()) return;
    auto* ready = std::get_if<LspReady>(&conn->second);
    if (!ready) return;
    // Held edits go out before the didSave, so the server does not take the save to be of an older
    // text. The call may erase the entry behind `doc`, hence the second lookup.
    sync_lsp_document(manager, buffer, doc->second.language, *ready);
    // A save under another name has closed the old document and opened the new one.
    doc = manager.documents.find(buffer.id());
    if (doc == manager.documents.end() || !ready->save_notifications) return;
    json params{{"textDocument", {{"uri", doc->second.uri}}}};
    if (ready->save_includes_text) params["text"] = buffer.text().to_string();
    send_lsp_notification(ready->client, "textDocument/didSave", std::move(params));
}

// Tells a ready server and then forgets the document. With no document open it does nothing, so it
// may be called more than once.
void close_lsp_document(LspManager& manager, BufferId buffer_id) {
    auto doc = manager.documents.find(buffer_id);
    if (doc == manager.documents.end()) return;
    if (auto conn = manager.connections.find(doc->second.language); conn != manager.connections.end())
        if (auto* ready = std::get_if<LspReady>(&conn->second)) send_did_close_notification(ready->client, doc->second.uri);
    forget_document(manager, buffer_id);
}

// None when the document is not open under the buffer's present path or its server is not ready.
// The edits go out before the request, so positions in `params` must be for the buffer's current
// text.
std::optional<PendingRequest> send_document_request(LspManager& manager, const Buffer& buffer, std::string_view method,
                                                    json params, ResponseBodyReader reader) {
    if (!open_as_is(manager, buffer)) return std::nullopt;
    const Language language = manager.documents.at(buffer.id()).language;
    auto conn = manager.connections.find(language);
    if (conn == manager.connections.end()) return std::nullopt;
    auto* ready = std::get_if<LspReady>(&conn->second);
    if (!ready) return std::nullopt;
    // Edits held for a pause in typing go first: the answer is about the text as it stands.
    sync_lsp_document(manager, buffer, language, *ready);
    return send_lsp_request(ready->client, method, std::move(params), std::move(reader));
}

// True for a configured language without a ready connection: not started yet, starting, or failed.
bool language_server_is_starting(const LspManager& manager, const Buffer& buffer) {
    if (!buffer.path || !manager.detect_language) return false;
    Language language = manager.detect_language(*buffer.path);
    if (!manager.configured_servers.contains(language)) return false;
    auto conn = manager.connections.find(language);
    return conn == manager.connections.end() || !std::holds_alternative<LspReady>(conn->second);
}

// Null means that no list is held; an empty list means the server published one with nothing in
// it. The pointer lasts until the buffer's list is replaced or dropped.
const std::vector<Diagnostic>* buffer_diagnostics(const LspManager& manager, BufferId buffer_id) {
    auto it = manager.diagnostics.find(buffer_id);
    return it == manager.diagnostics.end() ? nullptr : &it->second;
}

namespace {
// Whether the server counts the buffer's lines as the editor does.
bool plain_line_breaks(const LspManager& manager, const Buffer& buffer) {
    auto doc = manager.documents.find(buffer.id());
    // With no server copy to go by, the text itself is scanned.
    if (doc == manager.documents.end()) return !has_non_lsp_line_breaks(buffer.text());
    if (!doc->second.wire.plain()) return false;
    // Edits the server has not heard of yet (held for a pause in typing) may bring breaks of
    // the editor's own.
    if (doc->second.synced_buffer_version == buffer.version()) return true;
    const auto unsent = buffer.changes_since(doc->second.synced_buffer_version);
    // The log no longer tells what was added, so the whole text is scanned instead.
    if (!unsent) return !has_non_lsp_line_breaks(buffer.text());
    return std::ranges::none_of(*unsent, [](const TextChange& change) { return has_non_lsp_line_breaks(change.text); });
}

// The breaks of the editor's own in the buffer's text, from those of the server's copy (kept as
// the changes are sent) and the logged changes not sent yet; none when the log no longer holds
// them or the buffer has no document.
std::optional<std::vector<uint64_t>> current_own_breaks(const LspManager& manager, const Buffer& buffer) {
    auto doc = manager.documents.find(buffer.id());
    if (doc == manager.documents.end()) return std::nullopt;
    const auto unsent = buffer.changes_since(doc->second.synced_buffer_version);
    if (!unsent) return std::nullopt;
    // A copy, because the document's own list must keep describing what the server has been sent.
    std::vector<uint64_t> own = doc->second.wire.own_breaks;
    for (const TextChange& change : *unsent) own_breaks_after_change(own, change);
    return own;
}

// Where the server's line `line` starts (the last line past the end), found from the editor's
// lines without reading the text: editor line k starts after k breaks, of which those of the
// editor's own (`own`) are not the server's, so the server's line is the first editor line with
// `line` of the server's breaks before it.
uint64_t wire_line_start(const Buffer& buffer, const std::vector<uint64_t>& own, uint64_t line) {
    // The server's breaks before editor line k are k minus the editor's own breaks at smaller
    // offsets; `own` must be sorted for the binary search.
    const auto server_breaks_before = [&](uint64_t k) {
        const ByteOffset at = buffer.line_to_byte(LineIndex{k});
        return k - static_cast<uint64_t>(std::ranges::lower_bound(own, at.value()) - own.begin());
    };
    const uint64_t last = buffer.len_lines() - 1;
    // The line is brought within the server's lines, so a position past the end lands on the last
    // one.
    line = std::min(line, server_breaks_before(last));
    uint64_t lo = line, hi = std::min(line + own.size(), last);
    while (lo < hi) {
        const uint64_t mid = lo + (hi - lo) / 2;
        if (server_breaks_before(mid) < line) lo = mid + 1;
        else hi = mid;
    }
    return buffer.line_to_byte(LineIndex{lo}).value();
}
}  // namespace

// Editor lines, one per diagnostic and in the order of the list, repeats included. The cheapest of
// three ways is used: the lines as given, a lookup through the breaks, or a scan of the text.
std::vector<uint64_t> diagnostic_start_lines(const LspManager& manager, const Buffer& buffer) {
    std::vector<uint64_t> lines;
    const auto* list = buffer_diagnostics(manager, buffer.id());
    if (!list) return lines;
    lines.reserve(list->size());
    if (plain_line_breaks(manager, buffer)) {
        for (const Diagnostic& d : *list) lines.push_back(d.range.start.line);
        return lines;
    }
    if (const auto own = current_own_breaks(manager, buffer)) {
        // Drawn every frame after an edit: a few lookups per diagnostic, not a scan of the text.
        for (const Diagnostic& d : *list) {
            const uint64_t start = wire_line_start(buffer, *own, d.range.start.line);
            const LspPosition on_line{0, d.range.start.character};
            lines.push_back(buffer.byte_to_line(ByteOffset{lsp_wire_position_to_byte(buffer.text(), {&start, 1}, on_line)}).value());
        }
        return lines;
    }
    // Reached when the breaks cannot be worked out from the log. One scan serves all the
    // diagnostics.
    const std::vector<uint64_t> starts = lsp_wire_line_starts(buffer.text());
    for (const Diagnostic& d : *list)
        lines.push_back(buffer.byte_to_line(ByteOffset{lsp_wire_position_to_byte(buffer.text(), starts, d.range.start)}).value());
    return lines;
}

// Keeps the order of the list and its repeats; diagnostic_positions sorts and thins its own copy.
std::vector<uint64_t> diagnostic_start_bytes(const LspManager& manager, const Buffer& buffer) {
    std::vector<uint64_t> offsets;
    const auto* list = buffer_diagnostics(manager, buffer.id());
    if (!list) return offsets;
    offsets.reserve(list->size());
    if (plain_line_breaks(manager, buffer)) {
        for (const Diagnostic& d : *list) offsets.push_back(lsp_wire_position_to_byte(buffer, d.range.start, true));
        return offsets;
    }
    const std::vector<uint64_t> starts = lsp_wire_line_starts(buffer.text());
    for (const Diagnostic& d : *list) offsets.push_back(lsp_wire_position_to_byte(buffer.text(), starts, d.range.start));
    return offsets;
}

// The nearest diagnostic start strictly after or before the cursor, wrapping around at the ends;
// none without diagnostics. With starts 10, 10 and 40: forward from 10 gives 40, forward from 40
// gives 10, and backward from 10 gives 40.
std::optional<uint64_t> diagnostic_positions(const LspManager& manager, const Buffer& buffer, uint64_t cursor,
                                             bool forward) {
    std::vector<uint64_t> offsets = diagnostic_start_bytes(manager, buffer);
    if (offsets.empty()) return std::nullopt;
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    if (forward) {
        // upper_bound skips a start equal to the cursor, as lower_bound with std::prev does going
        // back. Otherwise repeated jumps would stay on the same diagnostic.
        auto it = std::upper_bound(offsets.begin(), offsets.end(), cursor);
        return it == offsets.end() ? offsets.front() : *it;
    }
    auto it = std::lower_bound(offsets.begin(), offsets.end(), cursor);
    return it == offsets.begin() ? offsets.back() : *std::prev(it);
}

namespace {
// NotStarted also covers the time in which the server's program is still being looked up, since no
// connection entry exists then.
LspConnectionSummary connection_summary(const LspManager& manager, Language language) {
    auto conn = manager.connections.find(language);
    if (conn == manager.connections.end()) return LspConnectionSummary::NotStarted;
    return std::visit(Overloaded{[](const LspStarting&) { return LspConnectionSummary::Starting; },
                                 [](const LspReady&) { return LspConnectionSummary::Ready; },
                                 [](const LspFailed&) { return LspConnectionSummary::Failed; }},
                      conn->second);
}

// Counts come from the language's open documents. The probe and failure fields keep their defaults
// when there is no lookup or no failed connection.
LspServerStatus server_status_row(const LspManager& manager, Language language, const LspServerConfig& server) {
    LspServerStatus row;
    row.language = language;
    row.command = server.command;
    row.source = server.source;
    if (auto probe = manager.probes.find(language); probe != manager.probes.end()) row.probe = probe->second.status;
    row.connection = connection_summary(manager, language);
    if (auto conn = manager.connections.find(language); conn != manager.connections.end())
        if (const auto* failed = std::get_if<LspFailed>(&conn->second)) row.failure = failed->message;
    for (const auto& [id, doc] : manager.documents) {
        if (doc.language != language) continue;
        ++row.open_documents;
        if (const auto* list = buffer_diagnostics(manager, id)) row.diagnostic_count += list->size();
    }
    return row;
}
}  // namespace

// One row per configured server, whether or not it was ever started.
std::vector<LspServerStatus> collect_lsp_server_statuses(const LspManager& manager) {
    std::vector<LspServerStatus> rows;
    for (const auto& [language, server] : manager.configured_servers)
        rows.push_back(server_status_row(manager, language, server));
    return rows;
}

// None for a language without a configured server. Unlike a status row it does not walk the
// documents.
std::optional<LspServerPhase> lsp_server_phase(const LspManager& manager, Language language) {
    if (!manager.configured_servers.contains(language)) return std::nullopt;
    LspServerPhase phase;
    // A lookup that is missing or still pending does not count as failed.
    if (auto probe = manager.probes.find(language); probe != manager.probes.end())
        phase.probe_failed = std::holds_alternative<ProbeFailed>(probe->second.status);
    phase.connection = connection_summary(manager, language);
    return phase;
}

// Ends everything and blocks for a bounded time. Ready servers get didClose for their documents,
// then shutdown and exit; those still starting are released without messages.
void shutdown_language_servers(LspManager& manager) {
    cancel_outline_request(manager);
    for (auto& [id, doc] : manager.documents) {
        auto conn = manager.connections.find(doc.language);
        if (conn == manager.connections.end()) continue;
        if (auto* ready = std::get_if<LspReady>(&conn->second)) send_did_close_notification(ready->client, doc.uri);
    }
    manager.documents.clear();
    manager.uri_buffers.clear();
    // The clients are moved out of their states so that clearing the connections does not destroy
    // them, and are then handed over together under one time limit.
    std::vector<LspClient> clients;
    for (auto& [language, state] : manager.connections) {
        if (auto* ready = std::get_if<LspReady>(&state)) {
            (void)send_shutdown_request(ready->client);
            send_exit_notification(ready->client);
            clients.push_back(std::move(ready->client));
        } else if (auto* starting = std::get_if<LspStarting>(&state)) {
            clients.push_back(std::move(starting->client));
        }
    }
    manager.connections.clear();
    // Their threads are detached: waiting here is what lets the servers exit before we do.
    release_lsp_clients_and_wait(std::move(clients), kLspExitGrace + kLspStopMargin);
}

}  // namespace nembra::core

#pragma once
// The editor's side of the language servers, owned by the run loop and never shared with
// another thread: the configured server of each language, at most one connection per language,
// the documents opened on servers, the diagnostics they published and their active progress.
//
// The run loop calls `lsp_connection_pump` once a turn: it starts the server of a language the
// first time a buffer of that language is seen, drives the initialize handshake, opens the
// documents and drains what the servers sent, without ever waiting for a server; and once its
// frame is out, `sync_lsp_documents` sends the turn's edits.
// Documents, diagnostics and URIs are keyed by the buffer's unique id, which no change of the
// buffer list can move.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/src/buffer.hpp"
#include "core/src/executable_lookup.hpp"
#include "core/src/language.hpp"
#include "core/src/lsp/client.hpp"
#include "core/src/lsp/inlay_hint_state.hpp"
#include "core/src/lsp/outline_state.hpp"
#include "core/src/lsp/server_config.hpp"
#include "core/src/lsp/server_launch_source.hpp"
#include "core/src/lsp/wire_position.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::core {

// What the server said about document sync in its capabilities.
enum class LspTextSync : uint8_t { None = 0, Full = 1, Incremental = 2 };

struct LspStarting {
    PendingRequest initialize;
    LspClient client;
};
struct LspReady {
    LspClient client;
    bool inlay_hints_supported = false;
    bool document_symbols_supported = false;
    LspTextSync sync = LspTextSync::Full;
    bool save_notifications = false;  // the server asked for didSave
    bool save_includes_text = false;
};
struct LspFailed {
    std::string message;
};
using LspConnectionState = std::variant<LspStarting, LspReady, LspFailed>;

// What a document version sent to the server stood for: the buffer's version, and whether the
// server counted the text's lines as the editor does.
struct LspSentVersion {
    int32_t version = 0;
    uint64_t buffer_version = 0;
    bool plain = true;
};
inline constexpr size_t kLspSentVersionsKept = 16;

struct LspDocument {
    std::string uri;
    uint64_t synced_buffer_version = 0;
    int32_t version = 1;
    Language language = Language::PlainText;
    // Where the text the server has breaks lines as the editor does not (see wire_position.hpp).
    WireText wire;
    std::filesystem::path path;  // the buffer's path when it was opened; a new path reopens it
    // Edits wait for a pause in typing: the buffer version the turn's sync last saw move, and
    // when it saw it.
    uint64_t seen_buffer_version = 0;
    std::chrono::steady_clock::time_point seen_at{};
    // The last few versions sent (didOpen's included), oldest first, so that diagnostics
    // published for one of them can be moved onto the text as it stands.
    std::vector<LspSentVersion> sent_versions{};
};

// The text a buffer's stored diagnostics are placed in; they follow the edits made after it.
struct LspDiagnosticsBase {
    uint64_t buffer_version = 0;
    bool plain = true;  // the server's lines were the editor's
};

// A diagnostic as received, with the fields the editor reads taken out.
struct Diagnostic {
    LspRange range;
    std::optional<int64_t> severity;  // 1 error, 2 warning, 3 information, 4 hint
    std::string message;
    std::optional<std::string> source;
    nlohmann::json raw;
};

// A work-done progress token: a number or a text.
using ProgressToken = std::variant<int64_t, std::string>;

enum class LspLogLevel : uint8_t { Info, Warn, Error };
// Where the manager's log lines go (source "lsp"); the application passes its logger.
using LspLogSink = std::function<void(LspLogLevel, std::string)>;
// The language of a file from its path, as the language catalogue decides it.
using LanguageDetector = std::function<Language(const std::filesystem::path&)>;

// A server copies the document and may rebuild it for every change it is told of, so edits
// reach it once typing pauses for the hold, all of a burst in one change. Anything that asks
// the server about the document sends them first.
inline constexpr std::chrono::milliseconds kLspChangeHold{150};

inline constexpr size_t kServerRequestsPerTurn = 16;
inline constexpr size_t kServerNotificationsPerTurn = 64;
inline constexpr size_t kProgressTokensPerLanguage = 16;
inline constexpr size_t kMaxProgressTokenChars = 128;
inline constexpr size_t kStderrLinesPerTurn = 16;
inline constexpr size_t kStderrLinesLogged = 200;  // per connection; the rest is drained unlogged

struct LspManager {
    LspServerMap configured_servers;
    // The lookup of each configured command, run off the UI thread; a server starts from the
    // path its probe resolved.
    std::map<Language, ExecutableProbeEntry> probes;
    // Whether a probe may still run: the pump looks at the probes only then. Set by every start
    // (`start_server_probe`).
    bool probes_running = false;
    std::map<Language, LspConnectionState> connections;
    std::unordered_map<BufferId, LspDocument> documents;  // by buffer id
    std::unordered_map<std::string, BufferId> uri_buffers;
    std::unordered_map<BufferId, std::vector<Diagnostic>> diagnostics;
    std::unordered_map<BufferId, LspDiagnosticsBase> diagnostics_base;  // by buffer id, beside `diagnostics`
    std::map<Language, std::set<ProgressToken>> progress_tokens;
    std::map<Language, size_t> stderr_lines_logged;
    uint64_t diagnostics_revision = 0;
    std::unordered_map<BufferId, InlayHintState> inlay_hints;  // by buffer id
    std::optional<BufferId> inlay_hint_focus;  // the buffer focused at the last enabled turn
    uint64_t inlay_hints_revision = 0;          // raised whenever shown hints change
    // The server's document symbols: only the focused buffer is followed, one request at a time.
    std::unordered_map<BufferId, OutlineState> outline_cache;  // by buffer id
    std::optional<BufferId> outline_target_buffer;             // by buffer id
    std::optional<Language> outline_target_language;           // none: no target
    std::optional<PendingOutlineRequest> pending_outline_request;

    LanguageDetector detect_language;
    LspLogSink log;
    std::shared_ptr<const platform::Wakeup> waker;  // handed to every client
    LspClientOptions client_options;                // environment for the servers (tests)
};

LspManager new_lsp_manager(LspServerMap servers, LanguageDetector detect_language, LspLogSink log,
                           std::shared_ptr<const platform::Wakeup> waker = nullptr);

// A probe of every configured server's command, in the table's order, each replacing the
// language's earlier probe.
void start_configured_server_probes(LspManager& manager);
// A probe of `command` for the language, replacing its earlier one.
ExecutableProbeEntry& start_server_probe(LspManager& manager, Language language, std::string command);

// Once a turn: starts, initializes, opens the documents (again under a new name), and drains
// what the servers sent. May replace the status message with a failure text beginning "lsp: ".
void lsp_connection_pump(LspManager& manager, std::span<const Buffer> buffers,
                         std::optional<std::string>& status_message);

// Once a turn too, after its frame is out so that a typed key is drawn without waiting for it:
// tells the servers of the edits to every open document since they last heard of it, all of
// one document's in one message, once its text has stood still for `kLspChangeHold`.
void sync_lsp_documents(LspManager& manager, std::span<const Buffer> buffers, std::chrono::steady_clock::time_point now);
// When the earliest held edits are due, for the loop's wait; none while nothing is held.
std::optional<std::chrono::steady_clock::time_point> lsp_held_changes_due(const LspManager& manager);

// A position or range as servers send them; none when a member is missing or out of range.
std::optional<LspPosition> read_lsp_position(const nlohmann::json& v);
std::optional<LspRange> read_lsp_range(const nlohmann::json& v);
// {"end": {"character", "line"}, "start": {"character", "line"}}
nlohmann::json lsp_range_json(const LspRange& range);

// The initialize parameters sent to every server.
nlohmann::json lsp_initialize_params(std::string_view root_uri);

// Sends what changed since the server last saw the buffer (nothing when it is current): the
// changes from the change log when the server takes increments and the log reaches back,
// otherwise the whole text.
void sync_lsp_document(LspManager& manager, const Buffer& buffer, Language language, LspReady& connection);
// The didChange parameters for a buffer whose document stands at `document` (the version
// already raised); brings `document.wire` to the text sent.
nlohmann::json did_change_params(LspDocument& document, const Buffer& buffer, LspTextSync sync);

// After the buffer was written to disk: brings the server up to date and tells it, when it
// asked to be told.
void notify_lsp_document_saved(LspManager& manager, const Buffer& buffer);
// When a buffer leaves the editor: didClose, and its document and diagnostics are forgotten.
// The pump does this itself for documents whose buffer is no longer in the list.
void close_lsp_document(LspManager& manager, BufferId buffer_id);

// A request about the buffer's document on its language's ready server, after the edits it has
// not heard of yet, or none while there is no such server or the document is not open on it.
// A `reader` reads the answer's body (see ResponseBodyReader).
std::optional<PendingRequest> send_document_request(LspManager& manager, const Buffer& buffer, std::string_view method,
                                                    nlohmann::json params, ResponseBodyReader reader = {});

// True while a server is configured for the buffer's language and its connection is not ready.
bool language_server_is_starting(const LspManager& manager, const Buffer& buffer);
const std::vector<Diagnostic>* buffer_diagnostics(const LspManager& manager, BufferId buffer_id);
// The buffer line each stored diagnostic of the buffer starts on, in stored order. The server's
// line is the buffer's unless the text holds a line break the protocol does not count. The pump
// moves stored diagnostics along with the edits made since they were published (and drops them
// where the server's lines cannot be followed).
std::vector<uint64_t> diagnostic_start_lines(const LspManager& manager, const Buffer& buffer);
// The byte each stored diagnostic of the buffer starts at, in stored order, clamped to the text.
std::vector<uint64_t> diagnostic_start_bytes(const LspManager& manager, const Buffer& buffer);
// The start of the next (or previous) diagnostic from the cursor, wrapping around.
std::optional<uint64_t> diagnostic_positions(const LspManager& manager, const Buffer& buffer, uint64_t cursor,
                                             bool forward);

enum class LspConnectionSummary : uint8_t { NotStarted, Starting, Ready, Failed };
struct LspServerStatus {
    Language language = Language::PlainText;
    std::string command;
    ServerLaunchSource source;
    LspConnectionSummary connection = LspConnectionSummary::NotStarted;
    std::string failure;  // the Failed message
    uint64_t open_documents = 0;
    uint64_t diagnostic_count = 0;
    ExecutableProbeStatus probe = ProbePending{};  // the lookup of the command
    friend bool operator==(const LspServerStatus&, const LspServerStatus&) = default;
};
std::vector<LspServerStatus> collect_lsp_server_statuses(const LspManager& manager);
// What the status row shows of one language's server every frame, without the rest of its row:
// whether the lookup of its command failed, and its connection. None when no server is
// configured for the language.
struct LspServerPhase {
    bool probe_failed = false;
    LspConnectionSummary connection = LspConnectionSummary::NotStarted;
};
std::optional<LspServerPhase> lsp_server_phase(const LspManager& manager, Language language);

// Ends the language's connection: didClose for each of its documents, then shutdown and exit,
// when it is ready; its documents, diagnostics and progress are forgotten. Its configuration
// and probe stay, so the pump starts the server again at the next buffer of the language.
void close_language_connection(LspManager& manager, Language language);
// As closing, and the language's configuration and probe go too: no server starts for it.
void stop_language_server(LspManager& manager, Language language);
// Stops it, then starts over from `server` (after its installation changed).
void restart_language_server(LspManager& manager, Language language, LspServerConfig server);
// Closes every connection, whatever its state, and looks up each configured command again; the
// pump then starts them as at first. Returns how many connections there were.
size_t restart_language_servers(LspManager& manager);

// didClose for every open document, then shutdown and exit to every ready server; nothing is
// awaited. The connections end when the manager goes.
void shutdown_language_servers(LspManager& manager);

}  // namespace nembra::core

/*
 * Runs one turn of the conversation with the Copilot server. A turn first advances the connection,
 * then drains notifications before requests, polls the account replies, brings the server's open
 * documents in line with the buffers and finally reports the focus. Questions for the user wait in
 * `pending_prompts` and are answered on a later call, while other requests get their reply at
 * once. Request ids already answered or cancelled are kept in the client, so that a cancellation
 * and its request may arrive in either order.
 */
#include "app/src/copilot/copilot_messages.hpp"

#include <algorithm>
#include <climits>
#include <utility>

#include "app/src/base/language_catalog.hpp"
#include "app/src/state/logging.hpp"
#include "core/src/lsp/file_uri.hpp"
#include "core/src/lsp/manager.hpp"
#include "core/src/lsp/wire_position.hpp"

namespace nembra::app {
namespace {

using json = nlohmann::json;

constexpr std::string_view kSource = "copilot";
constexpr std::int64_t kRequestCancelled = -32800;
constexpr std::int64_t kMethodNotFound = -32601;
constexpr std::string_view kCancelledByServer = "request cancelled by Copilot Language Server";
constexpr std::string_view kDeviceLoginPageFailed = "could not open the GitHub device-login page";

// Gives a JSON null when `value` is not an object or lacks the key, so callers can chain type
// tests on server data without checking for presence first. The result is a reference, either into
// `value` or to the shared null, so `value` must outlive it.
const json& member(const json& value, const char* name) {
    static const json absent;
    if (!value.is_object()) return absent;
    auto it = value.find(name);
    return it == value.end() ? absent : *it;
}

// Matching is exact and case-sensitive: "normal", a missing kind and a number each give
// Unrecognized.
CopilotStatusKind status_kind_of(const json& kind) {
    if (!kind.is_string()) return CopilotStatusKind::Unrecognized;
    const std::string& text = kind.get_ref<const std::string&>();
    if (text == "Normal") return CopilotStatusKind::Normal;
    if (text == "Error") return CopilotStatusKind::Error;
    if (text == "Warning") return CopilotStatusKind::Warning;
    if (text == "Inactive") return CopilotStatusKind::Inactive;
    return CopilotStatusKind::Unrecognized;
}

// Each status replaces the previous one as a whole. A field that is missing or of the wrong type
// resets its value instead of keeping the old one: no "busy" means not busy, and no "message"
// clears the text.
void apply_status(CopilotClient& client, const json& params) {
    const json& busy = member(params, "busy");
    client.busy = busy.is_boolean() && busy.get<bool>();
    const json& message = member(params, "message");
    client.status_message = message.is_string() ? std::optional(message.get<std::string>()) : std::nullopt;
    client.status_kind = status_kind_of(member(params, "kind"));
    client.status_command = core::read_lsp_command(member(params, "command"));
}

// Three cases: an id already answered is ignored, a waiting prompt is withdrawn and answered with
// the cancellation error, and an unknown id is remembered so that its request is refused when it
// arrives. Without that last case, a cancellation read ahead of its request would be lost, because
// the pump reads notifications first.
void apply_cancel(CopilotClient& client, const json& params) {
    auto id = core::request_id_from_value(member(params, "id"));
    if (!id || request_id_remembered(client.answered_server_requests, *id)) return;
    auto waiting = std::ranges::find_if(client.pending_prompts, [&](const CopilotPrompt& p) { return p.id == *id; });
    if (waiting == client.pending_prompts.end()) {
        remember_request_id(client.cancelled_server_requests, std::move(*id));
        return;
    }
    client.pending_prompts.erase(waiting);
    // The reply needs a running connection, but the prompt is removed and its id recorded either
    // way.
    if (core::LspClient* lsp = running_copilot_client(client))
        core::send_lsp_error_reply(*lsp, *id, kRequestCancelled, kCancelledByServer);
    remember_request_id(client.answered_server_requests, std::move(*id));
}

// Only an external http(s) page is opened, by the desktop's handler; anything else, or an opener
// that does not start, fails the sign-in.
json show_document(CopilotClient& client, const json& params) {
    const json& external = member(params, "external");
    const json& uri = member(params, "uri");
    const bool web = uri.is_string() && (uri.get_ref<const std::string&>().starts_with("https://") ||
                                         uri.get_ref<const std::string&>().starts_with("http://"));
    // The opener is the last operand, so it runs only when the request is marked external, the
    // address has an accepted prefix and an opener is set. A missing "external" counts as a
    // refusal.
    if (external.is_boolean() && external.get<bool>() && web && client.open_page &&
        client.open_page(uri.get<std::string>()))
        return json{{"success", true}};
    client.sign_in = copilot_sign_in::Failed{std::string(kDeviceLoginPageFailed)};
    return json{{"success", false}};
}

// Holds the question back for the user, sending no reply yet unless the queue is full. The reply
// is later sent by `answer_copilot_message_request`, or by `apply_cancel` if the server withdraws
// the question.
void queue_prompt(CopilotClient& client, core::LspClient& lsp, core::RequestId id, const json& params) {
    if (client.pending_prompts.size() >= kMaxWaitingCopilotPrompts) {
        // A server that asks faster than anyone could answer: the extra question is dismissed.
        log_message(LogLevel::Warn, kSource, "too many Copilot questions waiting; dismissing a new one");
        // Null is also what a user's dismissal sends. The reply goes out before the id is moved
        // into the answered list.
        core::send_lsp_result_reply(lsp, id, nullptr);
        remember_request_id(client.answered_server_requests, std::move(id));
        return;
    }
    const json& message = member(params, "message");
    const json& actions = member(params, "actions");
    CopilotPrompt prompt{std::move(id), message.is_string() ? message.get<std::string>() : "Copilot requires a response",
                         actions.is_array() ? actions.get<std::vector<json>>() : std::vector<json>{}};
    // The text is copied before the prompt is moved into the queue; after the move
    // `prompt.message` could no longer be relied on.
    client.status_message = prompt.message;
    client.pending_prompts.push_back(std::move(prompt));
}

std::string language_id_of(core::Language language) {
    if (language == core::Language::PlainText) return "plaintext";
    return std::string(language_spec(language).language_id);
}

// Requires `buffer.path` to be set. The cache entry holds the path it was computed from, so a
// buffer saved under another name gets a new URI, while an unchanged path costs only a lookup and
// a comparison.
const std::string& document_uri(CopilotClient& client, const core::Buffer& buffer) {
    auto cached = client.uri_cache.find(buffer.id());
    if (cached == client.uri_cache.end() || cached->second.first != *buffer.path) {
        std::string uri = core::file_uri_from_path(canonical_display_path(*buffer.path, client.root));
        cached = client.uri_cache.insert_or_assign(buffer.id(), std::pair(*buffer.path, std::move(uri))).first;
    }
    return cached->second.second;
}

// Each file's representative: the focused buffer, then the one already open on the server, then
// the first in the list.
std::map<std::string, const core::Buffer*> document_candidates(CopilotClient& client,
                                                               std::span<const core::Buffer> buffers,
                                                               core::BufferId focused) {
    std::map<std::string, const core::Buffer*> out;
    for (const core::Buffer& buffer : buffers) {
        if (!buffer.path) continue;
        const std::string& uri = document_uri(client, buffer);
        // Two buffers on one file share a URI, and the first is kept unless a later one has a
        // better claim. With buffers 3 and 5 on the same file and 5 focused, 3 is entered first
        // and 5 then takes its place.
        auto [at, fresh] = out.try_emplace(uri, &buffer);
        if (fresh) continue;
        auto open = client.documents.find(uri);
        const bool was_open_here = open != client.documents.end() && open->second.buffer_id == buffer.id();
        // The buffer already open on the server wins over an earlier one in the list, which avoids
        // a needless close and reopen, but it never displaces the focused buffer.
        if (buffer.id() == focused || (was_open_here && at->second->id() != focused)) at->second = &buffer;
    }
    // Forgets the URIs of buffers that are gone, so the cache does not grow as files are opened
    // and closed.
    std::erase_if(client.uri_cache, [&](const auto& entry) {
        return std::ranges::none_of(buffers, [&](const core::Buffer& b) { return b.id() == entry.first; });
    });
    return out;
}

void close_document(core::LspClient& lsp, const std::string& uri) {
    core::send_lsp_notification(lsp, "textDocument/didClose", text_document_identifier_params(uri));
}

// The version sent to the server starts at 1 and is counted apart from the buffer's own. The
// record keeps both, along with the text as sent, which later changes are computed against.
void open_document(CopilotClient& client, core::LspClient& lsp, const std::string& uri, const core::Buffer& buffer) {
    std::string text = buffer.text().to_string();
    core::send_lsp_notification(lsp, "textDocument/didOpen",
                                json{{"textDocument",
                                      {{"languageId", language_id_of(buffer.language())},
                                       {"text", std::move(text)},
                                       {"uri", uri},
                                       {"version", 1}}}});
    client.documents.insert_or_assign(
        uri, CopilotDocument{buffer.id(), buffer.version(), 1, core::wire_text_of(buffer.text())});
}

// The changes since the server's version, from the change log when it reaches back (the
// language-server client's own rule), else the whole text.
void change_document(core::LspClient& lsp, const std::string& uri, CopilotDocument& document,
                     const core::Buffer& buffer) {
    // The counter stays at INT32_MAX once it gets there instead of stepping past it.
    if (document.version < INT32_MAX) ++document.version;
    // The sent text is moved into a temporary document for the shared change builder rather than
    // copied. Until it is moved back below, `document.wire` must not be read.
    core::LspDocument wire{uri, document.synced_version, document.version, buffer.language(), std::move(document.wire),
                           {}};
    core::send_lsp_notification(lsp, "textDocument/didChange",
                                core::did_change_params(wire, buffer, core::LspTextSync::Incremental));
    // Taking over the synced version is what stops the next turn from sending the same change
    // again; the text must be taken over with it, since the next change starts from both.
    document.synced_version = wire.synced_buffer_version;
    document.wire = std::move(wire.wire);
}

}  // namespace

// Methods not listed here are ignored without a trace, since a notification expects no reply.
void handle_copilot_notification(CopilotClient& client, const core::ServerNotification& notification) {
    const std::string& method = notification.method;
    if (method == "didChangeStatus") {
        apply_status(client, notification.params);
    } else if (method == "$/cancelRequest") {
        apply_cancel(client, notification.params);
    } else if (method == "window/logMessage") {
        const json& type = member(notification.params, "type");
        // Type 1 is the protocol's error level; other levels leave the status untouched. The
        // status gets a fixed text in place of the logged one.
        if (type.is_number_integer() && type.get<std::int64_t>() == 1) {
            client.status_message = "Copilot Language Server reported an error";
            client.status_kind = CopilotStatusKind::Error;
        }
    }
}

// Answers each request at once, except a question that enters the prompt queue. An id goes into
// the answered list when its reply is sent, so a cancellation that comes later is ignored.
void handle_copilot_server_request(CopilotClient& client, core::LspClient& lsp, core::ServerRequest request) {
    if (auto cancelled = std::ranges::find(client.cancelled_server_requests, request.id);
        cancelled != client.cancelled_server_requests.end()) {
        // The remembered cancellation is used up by the one request it was meant for.
        client.cancelled_server_requests.erase(cancelled);
        core::send_lsp_error_reply(lsp, request.id, kRequestCancelled, kCancelledByServer);
        remember_request_id(client.answered_server_requests, std::move(request.id));
        return;
    }
    const std::string& method = request.method;
    if (method == "window/showMessageRequest") {
        queue_prompt(client, lsp, std::move(request.id), request.params);
        // Must return here: the id has been moved away, and a queued question does not yet count
        // as answered.
        return;
    }
    if (method == "workspace/applyEdit") {
        core::send_lsp_result_reply(lsp, request.id,
                                    json{{"applied", false},
                                         {"failureReason", "nembra does not allow Copilot to edit files"}});
    } else if (method == "window/showDocument") {
        core::send_lsp_result_reply(lsp, request.id, show_document(client, request.params));
    } else if (method == "workspace/configuration") {
        const json& items = member(request.params, "items");
        // The reply needs one entry per requested item, in order, so three items give three nulls,
        // meaning no setting is supplied. Items that are not an array give an empty list.
        core::send_lsp_list_result_reply(lsp, request.id,
                                         std::vector<json>(items.is_array() ? items.size() : 0, json(nullptr)));
    } else if (method == "workspace/workspaceFolders") {
        core::send_lsp_list_result_reply(lsp, request.id, {client.workspace_folder});
    } else if (method == "client/registerCapability" || method == "client/unregisterCapability" ||
               method == "window/workDoneProgress/create") {
        // Acknowledged so that the server can go on; nothing is recorded on this side.
        core::send_lsp_result_reply(lsp, request.id, nullptr);
    } else {
        // An unknown method still gets a reply, because the server may be waiting for one.
        core::send_lsp_error_reply(lsp, request.id, kMethodNotFound, "unsupported server request " + method);
    }
    remember_request_id(client.answered_server_requests, std::move(request.id));
}

// Works in two passes: documents without a candidate are closed first, then each candidate is
// opened, reopened or updated. Afterwards `client.documents` holds exactly the candidates' URIs,
// each at its buffer's current version.
void sync_copilot_documents(CopilotClient& client, core::LspClient& lsp, std::span<const core::Buffer> buffers,
                            core::BufferId focused) {
    const std::map<std::string, const core::Buffer*> candidates = document_candidates(client, buffers, focused);
    std::erase_if(client.documents, [&](const auto& entry) {
        if (candidates.contains(entry.first)) return false;
        close_document(lsp, entry.first);
        return true;
    });
    for (const auto& [uri, candidate] : candidates) {
        auto open = client.documents.find(uri);
        // The file is now represented by another buffer, whose version numbers and change log have
        // nothing to do with the recorded ones. No change can be computed between the two, so the
        // document is closed and opened afresh at version 1.
        if (open != client.documents.end() && open->second.buffer_id != candidate->id()) {
            close_document(lsp, uri);
            client.documents.erase(open);
            open = client.documents.end();
        }
        if (open == client.documents.end()) open_document(client, lsp, uri, *candidate);
        else if (open->second.synced_version != candidate->version())
            change_document(lsp, uri, open->second, *candidate);
    }
}

// Sends only when the focus has changed. It looks the buffer up among the synchronised documents,
// so it has to run after `sync_copilot_documents`, or a file opened this turn would not be found.
void report_copilot_focus(CopilotClient& client, core::LspClient& lsp, core::BufferId focused) {
    auto document = std::ranges::find_if(client.documents,
                                         [&](const auto& entry) { return entry.second.buffer_id == focused; });
    if (document != client.documents.end()) {
        if (client.focused_document == focused) return;
        client.focused_document = focused;
        core::send_lsp_notification(lsp, "textDocument/didFocus", text_document_identifier_params(document->first));
    } else if (client.focused_document) {
        // The focus moved to a buffer the server does not hold, such as one without a path. An
        // empty object says so once; with the field cleared, later turns stay silent.
        client.focused_document.reset();
        core::send_lsp_notification(lsp, "textDocument/didFocus", json::object());
    }
}

void handle_copilot_messages(CopilotClient& client, std::span<const core::Buffer> buffers, core::BufferId focused,
                             std::chrono::steady_clock::time_point now) {
    // True is taken to mean that the connection is Running: `std::get` on the next line throws for
    // any other state.
    if (!advance_copilot_connection(client)) return;
    core::LspClient& lsp = std::get<copilot_connection::Running>(client.connection).client;
    // At most a full queue of each per turn: a server that never stops sending cannot hold the
    // editor in this loop.
    for (std::size_t n = 0; n < core::kMaxQueuedServerMessages; ++n) {
        auto notification = core::try_recv_server_notification(lsp);
        if (!notification) break;
        handle_copilot_notification(client, *notification);
    }
    for (std::size_t n = 0; n < core::kMaxQueuedServerMessages; ++n) {
        auto request = core::try_recv_server_request(lsp);
        if (!request) break;
        handle_copilot_server_request(client, lsp, std::move(*request));
    }
    poll_copilot_account_requests(client, now);
    sync_copilot_documents(client, lsp, buffers, focused);
    report_copilot_focus(client, lsp, focused);
}

bool answer_copilot_message_request(CopilotClient& client, std::optional<std::size_t> choice) {
    if (client.pending_prompts.empty()) return false;
    if (std::holds_alternative<copilot_connection::Starting>(client.connection)) return false;
    // The prompt leaves the queue before the connection is examined, so one left over from a
    // stopped server is dropped and the next can move up.
    CopilotPrompt prompt = std::move(client.pending_prompts.front());
    client.pending_prompts.pop_front();
    auto* running = std::get_if<copilot_connection::Running>(&client.connection);
    if (!running) {
        log_message(LogLevel::Warn, kSource, "discarding a message request after the language server stopped");
        return true;
    }
    // With two actions, choice 1 sends the second action back as the server gave it, while choice
    // 2 or no choice sends null.
    json result = choice && *choice < prompt.actions.size() ? prompt.actions[*choice] : json(nullptr);
    core::send_lsp_result_reply(running->client, prompt.id, std::move(result));
    remember_request_id(client.answered_server_requests, std::move(prompt.id));
    return true;
}

}  // namespace nembra::app

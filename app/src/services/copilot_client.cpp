/*
 * Runs the connection to the Copilot language server and the account state that goes with it. A
 * spawned server moves from Starting to Running or Failed through a connection step that takes the
 * state out of the client, works on it and stores the next one. Requests are sent without waiting:
 * each leaves a pending slot in the shared client struct, and a later poll takes the reply and
 * turns it into a sign-in state. The account actions act only while the connection is Running, and
 * the snapshot copies the result for display. Only the shutdown blocks, for a bounded time.
 */
#include "app/src/services/copilot_client.hpp"

#include <thread>
#include <utility>

#include <fmt/format.h>

#include "app/src/state/logging.hpp"
#include "core/src/buffer_list.hpp"
#include "core/src/lsp/file_uri.hpp"
#include "core/src/overloaded.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/url_handler.hpp"

namespace nembra::app {
namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kSource = "copilot";
constexpr std::string_view kEditorName = "nembra";
constexpr std::string_view kEditorVersion = "0.18.0";
// Counted from the moment a reply is handled, not from when the check was sent: a check sent at
// 5.0 s and handled at 5.3 s is repeated from 6.3 s on.
constexpr auto kStatusRecheck = 1s;
constexpr auto kShutdownWait = 2s;

void log_copilot(LogLevel level, std::string message) { log_message(level, kSource, std::move(message)); }

// A command with any directory part counts as a path: "./bin/server" has the parent "./bin" and is
// described as a path, while a bare "server" is described as searched via PATH.
std::string executable_description(const std::string& command) {
    const std::filesystem::path path(command);
    if (path.is_absolute() || !path.parent_path().empty()) return "configured executable path " + command;
    return "configured executable " + command + " searched via PATH";
}

std::string quoted_list(const std::vector<std::string>& args) {
    std::string out = "[";
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + core::quoted(args[i]);
    return out + "]";
}

// A root such as "/" has no last component, and a name that is not valid UTF-8 would make the JSON
// library throw when the message is serialized; both fall back to "workspace".
std::string folder_name(const std::filesystem::path& root) {
    const std::string name = platform::path_text(root.filename());
    if (name.empty() || core::first_utf8_error(name)) return "workspace";
    return name;
}

json editor_info() { return json{{"name", kEditorName}, {"version", kEditorVersion}}; }

// Declares what the server may expect of this client: no didSave notices, but showDocument
// requests are supported. The process id lets the server notice when the editor is gone. The same
// workspace folder object is kept in the client.
json initialize_params(const std::string& root_uri, const json& workspace_folder) {
    return json{
        {"capabilities",
         {{"textDocument", {{"synchronization", {{"didSave", false}, {"dynamicRegistration", false}}}}},
          {"window", {{"showDocument", {{"support", true}}}}},
          {"workspace", {{"workspaceFolders", true}}}}},
        {"clientInfo", editor_info()},
        {"initializationOptions", {{"editorInfo", editor_info()}, {"editorPluginInfo", editor_info()}}},
        {"processId", platform::current_process_id()},
        {"rootUri", root_uri},
        {"workspaceFolders", json::array({workspace_folder})},
    };
}

// Reads a member without trusting the reply's shape: a null reply, a missing member or one that is
// not a string all give nullopt, where a direct get would throw on the wrong type.
std::optional<std::string> string_member(const json& value, const char* name) {
    if (!value.is_object()) return std::nullopt;
    auto it = value.find(name);
    if (it == value.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool is_in_progress(const CopilotSignInState& state) {
    return std::holds_alternative<copilot_sign_in::InProgress>(state);
}

// Takes the connection as its own argument because advance_starting calls this before the
// connection is stored in the client as Running. The new request replaces whatever the slot held.
void send_check_status(CopilotClient& client, core::LspClient& lsp, bool local_checks_only) {
    client.check_status_request =
        core::send_lsp_request(lsp, "checkStatus", json{{"options", {{"localChecksOnly", local_checks_only}}}});
}

void send_command(CopilotClient& client, core::LspClient& lsp, const Command& command) {
    client.command_requests.push_back(core::send_lsp_command_request(lsp, "workspace/executeCommand", command));
}

// Sends the command a slot holds, taking it out, while Running; otherwise it stays for later.
bool send_held_command(CopilotClient& client, std::optional<Command>& slot) {
    auto* running = std::get_if<copilot_connection::Running>(&client.connection);
    if (!slot || !running) return false;
    // The exchange empties the slot in the same step as the send, so a held command goes out once
    // and a second call returns false.
    send_command(client, running->client, *std::exchange(slot, std::nullopt));
    return true;
}

// Takes the outcome out of a request slot once there is one.
std::optional<core::LspResponse> take_reply(std::optional<core::PendingRequest>& slot) {
    // Two levels of result: nullopt means there is no request or no answer yet, while a returned
    // value is either the server's result or an error. The slot is freed in both of the latter
    // cases, which allows the next request.
    if (!slot) return std::nullopt;
    auto outcome = core::poll_lsp_response_value(*slot);
    if (outcome) slot.reset();
    return outcome;
}

void apply_check_status(CopilotClient& client, const core::LspResponse& reply, Clock::time_point now) {
    if (!reply) {
        const auto* server = std::get_if<core::LspServerError>(&reply.error());
        // JSON-RPC's "method not found": the server lacks this request, which says nothing about
        // the account. The state therefore becomes Checking rather than Failed, a sign-in in
        // progress is left alone, and the re-check is dropped since it would get the same answer.
        if (server && server->code == -32601) {
            if (!is_in_progress(client.sign_in)) client.sign_in = copilot_sign_in::Checking{};
            client.next_status_check.reset();
        } else {
            client.sign_in = copilot_sign_in::Failed{display_lsp_client_error(reply.error())};
        }
        return;
    }
    const std::optional<std::string> status = string_member(*reply, "status");
    // The status words are compared exactly, so both spellings of "MaybeOk" are listed. The user
    // name is optional and may be absent even when signed in.
    if (status && (*status == "OK" || *status == "MaybeOk" || *status == "MaybeOK" || *status == "AlreadySignedIn")) {
        client.sign_in = copilot_sign_in::SignedIn{string_member(*reply, "user")};
        client.next_status_check.reset();
    } else if (is_in_progress(client.sign_in)) {
        // During a sign-in, any other status may just mean that the user has not finished on the
        // web page, so the state stays InProgress and another check is scheduled.
        client.next_status_check = now + kStatusRecheck;
    } else {
        client.sign_in = copilot_sign_in::SignedOut{};
    }
}

void apply_sign_in(CopilotClient& client, const core::LspResponse& reply) {
    if (!reply) {
        client.sign_in = copilot_sign_in::Failed{display_lsp_client_error(reply.error())};
        return;
    }
    // A reply without a status gives nullopt, which compares unequal here and falls through to the
    // device login.
    if (string_member(*reply, "status") == "AlreadySignedIn") {
        client.sign_in = copilot_sign_in::SignedIn{string_member(*reply, "user")};
        return;
    }
    std::optional<Command> command;
    if (reply->is_object())
        if (auto found = reply->find("command"); found != reply->end()) command = core::read_lsp_command(*found);
    // An empty code is acceptable as long as there is a command to continue with.
    const std::string code = string_member(*reply, "userCode").value_or("");
    // Without a code to enter or a command to go on with, there is no sign-in to continue: the
    // account stays signed out, so that it can be signed in again.
    if (code.empty() && !command) {
        log_copilot(LogLevel::Warn, "sign-in failed: the server's reply held neither a device code nor a command");
        client.sign_in = copilot_sign_in::SignedOut{};
        client.sign_in_command.reset();
        return;
    }
    // The command is kept beside the state, not in it, so the Health screen's copy of the state
    // carries only the code and the address; finish_copilot_sign_in sends the command later.
    client.sign_in = copilot_sign_in::PendingDeviceLogin{code, string_member(*reply, "verificationUri")};
    client.sign_in_command = std::move(command);
}

// A refused sign-out ends in Failed and leaves the held command and re-check time as they are. A
// successful one clears both, so nothing left from an earlier sign-in can be continued.
void apply_sign_out(CopilotClient& client, const core::LspResponse& reply) {
    if (!reply) {
        client.sign_in = copilot_sign_in::Failed{display_lsp_client_error(reply.error())};
        return;
    }
    client.sign_in = copilot_sign_in::SignedOut{};
    client.sign_in_command.reset();
    client.next_status_check.reset();
}

// Used for a failure at spawn and for one noticed later while Starting, so both give the same
// text. The message is logged and also kept in the connection, from where the snapshot shows it.
void fail_start(CopilotClient& client, std::string_view launch, const platform::IoError& error) {
    std::string message = fmt::format("failed to start Copilot Language Server with {}: {}", launch, error.text());
    log_copilot(LogLevel::Error, message);
    client.connection = copilot_connection::Failed{std::move(message)};
}

// The server's start, then the "initialize" reply, while Starting.
void advance_starting(CopilotClient& client, copilot_connection::Starting starting) {
    // A launch can still fail after spawn_lsp_client returned. This is asked before the reply is
    // polled, so the user sees the launch error with the command used rather than a failed
    // request.
    if (auto failure = core::lsp_client_start_failure(starting.client)) {
        fail_start(client, starting.launch, *failure);
        return;
    }
    auto reply = core::poll_lsp_response_value(starting.initialize_request);
    if (!reply) {
        // No answer yet: the whole state goes back unchanged and is looked at again on the next
        // pump.
        client.connection = std::move(starting);
        return;
    }
    if (!*reply) {
        std::string message = "Copilot initialization failed: " + display_lsp_client_error(reply->error());
        log_copilot(LogLevel::Error, message);
        // The account can't be known without a working server, so the sign-in state fails with the
        // same message as the connection.
        client.sign_in = copilot_sign_in::Failed{message};
        client.connection = copilot_connection::Failed{std::move(message)};
        return;
    }
    core::LspClient lsp = std::move(starting.client);
    // The protocol wants "initialized" after the "initialize" reply and before other traffic, so
    // it goes first.
    core::send_lsp_notification(lsp, "initialized", json::object());
    core::send_lsp_notification(lsp, "workspace/didChangeConfiguration", json{{"settings", json::object()}});
    // The first check asks for local checks only; the checks made during a sign-in pass false
    // instead.
    send_check_status(client, lsp, true);
    log_copilot(LogLevel::Info, "language server ready");
    client.connection = copilot_connection::Running{std::move(lsp)};
}

// Like advance_starting, owns the connection and must store one before returning. While the
// transport is open, it empties the queue of standard error lines and puts the same connection
// back.
void advance_running(CopilotClient& client, copilot_connection::Running running) {
    if (core::lsp_client_is_closed(running.client)) {
        const std::string message(kCopilotStoppedText);
        log_copilot(LogLevel::Error, message);
        client.sign_in = copilot_sign_in::Failed{message};
        // The questions came over the closed connection and can no longer be answered, so they are
        // not left on screen.
        client.pending_prompts.clear();
        client.connection = copilot_connection::Failed{message};
        return;
    }
    // What the server writes to its standard error is not shown anywhere.
    while (core::try_recv_server_stderr_line(running.client)) {
    }
    client.connection = std::move(running);
}

}  // namespace

std::filesystem::path canonical_display_path(const std::filesystem::path& path, const std::filesystem::path& base) {
    std::filesystem::path joined = path.is_absolute() ? path : base / path;
    std::error_code ec;
    // The base may itself be relative, as "." is in start_copilot_server: with the working
    // directory "/work", "src" on "." becomes "./src" and is then made absolute under "/work". If
    // that lookup fails, the joined path is used as it is.
    if (joined.is_relative()) {
        std::filesystem::path absolute = std::filesystem::absolute(joined, ec);
        if (!ec) joined = std::move(absolute);
    }
    return core::normalized_buffer_path(joined);
}

json text_document_identifier_params(std::string_view uri) {
    return json{{"textDocument", {{"uri", std::string(uri)}}}};
}

bool request_id_remembered(const std::deque<core::RequestId>& queue, const core::RequestId& id) {
    return std::ranges::find(queue, id) != queue.end();
}

// An id already present keeps its place and is not moved to the back. With 256 ids held, a new one
// pushes out the oldest, which is then no longer recognized.
void remember_request_id(std::deque<core::RequestId>& queue, core::RequestId id) {
    if (request_id_remembered(queue, id)) return;
    if (queue.size() >= kRememberedServerRequestIds) queue.pop_front();
    queue.push_back(std::move(id));
}

CopilotClient start_copilot_server(const CopilotLaunch& copilot, const std::filesystem::path& directory,
                                   core::LspClientOptions options) {
    CopilotClient client;
    client.root = canonical_display_path(directory, ".");
    const std::string root_uri = core::file_uri_from_path(client.root);
    client.workspace_folder = json{{"name", folder_name(client.root)}, {"uri", root_uri}};
    // The default opener; the result tells only whether the browser launch succeeded, not whether
    // the page loaded.
    client.open_page = [](const std::string& url) { return platform::open_url_in_browser(url).has_value(); };
    std::string launch = fmt::format("{} and arguments {}", executable_description(copilot.command),
                                     quoted_list(copilot.args));
    auto spawned = core::spawn_lsp_client(copilot.command, copilot.args, std::move(options));
    if (!spawned) {
        // The client returned here already has its root, workspace folder and page opener set;
        // only the connection is Failed.
        fail_start(client, launch, spawned.error());
        return client;
    }
    // Sent through the spawned client before that client is moved into Starting below; the order
    // matters because the move empties it.
    core::PendingRequest initialize =
        core::send_lsp_request(*spawned, "initialize", initialize_params(root_uri, client.workspace_folder));
    log_copilot(LogLevel::Info, "starting language server");
    client.connection = copilot_connection::Starting{std::move(initialize), std::move(*spawned), std::move(launch)};
    return client;
}

bool advance_copilot_connection(CopilotClient& client) {
    // Takes the connection out so that the handlers can move its parts into the next state. The
    // placeholder message is visible only if a handler leaves without storing a connection, for
    // instance by an exception.
    CopilotConnection connection =
        std::exchange(client.connection, copilot_connection::Failed{"connection transition failed"});
    std::visit(core::Overloaded{
                   [&](copilot_connection::Starting& s) { advance_starting(client, std::move(s)); },
                   [&](copilot_connection::Running& r) { advance_running(client, std::move(r)); },
                   [&](copilot_connection::Failed& f) { client.connection = std::move(f); },
               },
               connection);
    return std::holds_alternative<copilot_connection::Running>(client.connection);
}

// The transport can close after the last connection step, while the state still says Running, so
// that is checked again. The pointer leads into the client's connection: fetch it anew after each
// step instead of keeping it.
core::LspClient* running_copilot_client(CopilotClient& client) {
    auto* running = std::get_if<copilot_connection::Running>(&client.connection);
    if (!running || core::lsp_client_is_closed(running->client)) return nullptr;
    return &running->client;
}

void poll_copilot_account_requests(CopilotClient& client, Clock::time_point now) {
    // The order decides when several replies arrive in one turn: the later call overwrites the
    // state, so the outcome of a sign-in or sign-out wins over that of a status check.
    if (auto reply = take_reply(client.check_status_request)) apply_check_status(client, *reply, now);
    if (auto reply = take_reply(client.sign_in_request)) apply_sign_in(client, *reply);
    if (auto reply = take_reply(client.sign_out_request)) apply_sign_out(client, *reply);
    auto* running = std::get_if<copilot_connection::Running>(&client.connection);
    // One check at a time: the next waits until the previous was answered and its time has come.
    // The time is cleared after sending, and apply_check_status sets a new one if the sign-in is
    // still not finished.
    if (running && is_in_progress(client.sign_in) && !client.check_status_request && client.next_status_check &&
        *client.next_status_check <= now) {
        send_check_status(client, running->client, false);
        client.next_status_check.reset();
    }
    // Drops each command that has an outcome, successful or not. Results are ignored, failures are
    // only logged, and unanswered commands stay for the next poll.
    std::erase_if(client.command_requests, [](core::PendingRequest& request) {
        auto outcome = core::poll_lsp_response_value(request);
        if (!outcome) return false;
        if (!*outcome) log_copilot(LogLevel::Warn, "Copilot command failed: " + display_lsp_client_error(outcome->error()));
        return true;
    });
}

bool start_copilot_sign_in(CopilotClient& client) {
    auto* running = std::get_if<copilot_connection::Running>(&client.connection);
    // A second sign-in is refused while the first is unanswered, which keeps its slot from being
    // overwritten.
    if (client.sign_in_request || !running) return false;
    client.sign_in = copilot_sign_in::InProgress{};
    client.sign_in_request = core::send_lsp_request(running->client, "signIn", nlohmann::json::object());
    return true;
}

bool finish_copilot_sign_in(CopilotClient& client, Clock::time_point now) {
    // Without a held command or a Running connection, the state is left unchanged. Otherwise the
    // command goes out before the status check that asks about its effect.
    if (!send_held_command(client, client.sign_in_command)) return false;
    // This get cannot throw: send_held_command returns true only when the connection is Running.
    auto& running = std::get<copilot_connection::Running>(client.connection);
    client.sign_in = copilot_sign_in::InProgress{};
    send_check_status(client, running.client, false);
    client.next_status_check = now + kStatusRecheck;
    return true;
}

// The displayed account state changes only when the reply is handled. The scheduled re-check is
// dropped at once.
bool sign_out_copilot(CopilotClient& client) {
    auto* running = std::get_if<copilot_connection::Running>(&client.connection);
    if (client.sign_out_request || !running) return false;
    client.sign_out_request = core::send_lsp_request(running->client, "signOut", nlohmann::json::object());
    client.next_status_check.reset();
    return true;
}

// Sending takes the command out of its slot, so has_status_command is false in later snapshots
// until a new one is stored.
bool run_copilot_status_command(CopilotClient& client) { return send_held_command(client, client.status_command); }

void execute_copilot_command(CopilotClient& client, std::optional<Command> command) {
    auto* running = std::get_if<copilot_connection::Running>(&client.connection);
    if (command && running) send_command(client, running->client, *command);
}

CopilotStatus copilot_status_snapshot(const CopilotClient& client) {
    CopilotStatus status;
    status.message = client.status_message;
    if (!client.pending_prompts.empty()) status.prompt = client.pending_prompts.front();
    status.connection = std::visit(
        core::Overloaded{
            [](const copilot_connection::Starting&) -> CopilotStatusConnection { return copilot_status::Starting{}; },
            [](const copilot_connection::Running& r) -> CopilotStatusConnection {
                // A closed transport is reported as stopped right away, even before the next
                // connection step turns Running into Failed.
                if (core::lsp_client_is_closed(r.client)) return copilot_status::Stopped{std::string(kCopilotStoppedText)};
                return copilot_status::Running{};
            },
            [](const copilot_connection::Failed& f) -> CopilotStatusConnection {
                return copilot_status::Stopped{f.message};
            },
        },
        client.connection);
    status.sign_in = client.sign_in;
    status.busy = client.busy;
    status.has_status_command = client.status_command.has_value();
    status.status_kind = client.status_kind;
    return status;
}

// Takes the client by value, so its connection is released on return. While Starting or Failed, no
// messages are sent.
void shutdown_copilot_server(CopilotClient client) {
    auto* running = std::get_if<copilot_connection::Running>(&client.connection);
    if (!running) return;
    core::LspClient& lsp = running->client;
    // Each waiting question is a request that the server expects an answer to; null says that no
    // action was chosen.
    for (CopilotPrompt& prompt : client.pending_prompts) core::send_lsp_result_reply(lsp, prompt.id, nullptr);
    client.pending_prompts.clear();
    for (const auto& [uri, document] : client.documents)
        core::send_lsp_notification(lsp, "textDocument/didClose", text_document_identifier_params(uri));
    core::PendingRequest shutdown = core::send_lsp_request(lsp, "shutdown", nullptr);
    // Polls every 10 ms until the deadline, roughly 200 times at most. An error reply ends the
    // wait as well, and "exit" is sent even when no reply came.
    const auto deadline = Clock::now() + kShutdownWait;
    while (!core::poll_lsp_response_value(shutdown) && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
    core::send_lsp_notification(lsp, "exit", nullptr);
}

}  // namespace nembra::app

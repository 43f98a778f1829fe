#pragma once
// The GitHub Copilot language server as the editor talks to it: a second kind of client over the
// language-server connection (same framing, thread and process handling), with Copilot's own
// start-up, account sign-in, status, document synchronisation and questions to the user.
//
// The run loop keeps at most one `CopilotClient` and pumps it once a turn
// (`handle_copilot_messages`); nothing here waits for the server except the bounded shutdown at
// exit. The Health screen reads `copilot_status_snapshot` and runs the four account actions.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/src/config/formatters.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/lsp/client.hpp"
#include "core/src/lsp/command.hpp"
#include "core/src/lsp/wire_position.hpp"

namespace nembra::app {

using core::Command;

// A "window/showMessageRequest" of the server waiting for the user's answer.
struct CopilotPrompt {
    core::RequestId id;
    std::string message;
    std::vector<nlohmann::json> actions;  // each action item as the server sent it
    friend bool operator==(const CopilotPrompt&, const CopilotPrompt&) = default;
};

// The kind of the server's latest status, compared exactly with its four words.
enum class CopilotStatusKind : std::uint8_t { Normal, Error, Warning, Inactive, Unrecognized };

namespace copilot_sign_in {
struct Checking {
    friend bool operator==(const Checking&, const Checking&) = default;
};
struct SignedOut {
    friend bool operator==(const SignedOut&, const SignedOut&) = default;
};
// The user enters `user_code` on the verification page, then continues the sign-in.
struct PendingDeviceLogin {
    std::string user_code;  // empty when the server gave none
    std::optional<std::string> verification_uri;
    friend bool operator==(const PendingDeviceLogin&, const PendingDeviceLogin&) = default;
};
struct InProgress {
    friend bool operator==(const InProgress&, const InProgress&) = default;
};
struct SignedIn {
    std::optional<std::string> user;
    friend bool operator==(const SignedIn&, const SignedIn&) = default;
};
struct Failed {
    std::string message;
    friend bool operator==(const Failed&, const Failed&) = default;
};
}  // namespace copilot_sign_in
using CopilotSignInState =
    std::variant<copilot_sign_in::Checking, copilot_sign_in::SignedOut, copilot_sign_in::PendingDeviceLogin,
                 copilot_sign_in::InProgress, copilot_sign_in::SignedIn, copilot_sign_in::Failed>;

namespace copilot_connection {
// "initialize" sent, not answered yet.
struct Starting {
    core::PendingRequest initialize_request;
    core::LspClient client;
    // How the server was launched, for the message when it cannot be started.
    std::string launch;
};
// "initialize" answered and the start-up notifications sent.
struct Running {
    core::LspClient client;
};
// The server could not start, did not initialize, or stopped; its connection is gone.
struct Failed {
    std::string message;
};
}  // namespace copilot_connection
using CopilotConnection =
    std::variant<copilot_connection::Starting, copilot_connection::Running, copilot_connection::Failed>;

// One file open on the server, keyed in `documents` by its URI.
struct CopilotDocument {
    core::BufferId buffer_id;
    std::uint64_t synced_version = 0;  // the buffer version whose text the server has
    std::int32_t version = 1;          // the document version last sent; saturates
    // Where the text sent breaks lines as the protocol does not.
    core::WireText wire;
};

inline constexpr std::size_t kRememberedServerRequestIds = 256;
// Questions of the server waiting for the user; one more is dismissed at once.
inline constexpr std::size_t kMaxWaitingCopilotPrompts = 256;

struct CopilotClient {
    std::optional<core::BufferId> focused_document;  // the buffer last reported with didFocus
    std::filesystem::path root;
    std::deque<CopilotPrompt> pending_prompts;  // oldest first
    std::deque<core::RequestId> cancelled_server_requests;
    std::deque<core::RequestId> answered_server_requests;
    std::vector<core::PendingRequest> command_requests;  // "workspace/executeCommand" in flight
    std::optional<std::string> status_message;
    std::optional<Command> status_command;
    std::optional<Command> sign_in_command;  // returned by "signIn", run to continue it
    std::optional<core::PendingRequest> check_status_request;
    std::optional<core::PendingRequest> sign_in_request;
    std::optional<core::PendingRequest> sign_out_request;
    CopilotConnection connection = copilot_connection::Failed{"connection transition failed"};
    CopilotSignInState sign_in = copilot_sign_in::Checking{};
    std::optional<std::chrono::steady_clock::time_point> next_status_check;
    nlohmann::json workspace_folder;  // {"name", "uri"}, as sent in "initialize"
    std::map<std::string, CopilotDocument> documents;
    bool busy = false;
    CopilotStatusKind status_kind = CopilotStatusKind::Unrecognized;

    // A buffer's document URI, by buffer id, while its path stays the one it was made from: the
    // path is resolved through the file system once, not every turn.
    std::map<core::BufferId, std::pair<std::filesystem::path, std::string>> uri_cache;
    // Opens a web page the server asks the user to see; true when the opener started. Tests
    // replace it so that no browser starts.
    std::function<bool(const std::string&)> open_page;
};

namespace copilot_status {
struct Starting {
    friend bool operator==(const Starting&, const Starting&) = default;
};
struct Running {
    friend bool operator==(const Running&, const Running&) = default;
};
struct Stopped {
    std::string message;
    friend bool operator==(const Stopped&, const Stopped&) = default;
};
}  // namespace copilot_status
using CopilotStatusConnection = std::variant<copilot_status::Starting, copilot_status::Running, copilot_status::Stopped>;

// A copy of what the Health screen and the run loop show of the client.
struct CopilotStatus {
    std::optional<std::string> message;
    std::optional<CopilotPrompt> prompt;  // the oldest waiting prompt
    CopilotStatusConnection connection;
    CopilotSignInState sign_in;
    bool busy = false;
    bool has_status_command = false;
    CopilotStatusKind status_kind = CopilotStatusKind::Unrecognized;
    friend bool operator==(const CopilotStatus&, const CopilotStatus&) = default;
};

inline constexpr std::string_view kCopilotStoppedText = "Copilot Language Server stopped unexpectedly";

// Starts the server from the launcher's command and arguments with `directory` as its workspace
// folder and sends "initialize". Always returns a client: Starting, or Failed with why the
// process could not be created (logged). `options` carries the run loop's wakeup.
CopilotClient start_copilot_server(const CopilotLaunch& copilot, const std::filesystem::path& directory,
                                   core::LspClientOptions options = {});

// The connection step at the start of every pump: Starting becomes Running (after
// "initialized", "workspace/didChangeConfiguration" and "checkStatus") or Failed; a Running
// connection whose transport closed becomes Failed. True when the connection is Running after it.
bool advance_copilot_connection(CopilotClient& client);
// The replies of "checkStatus", "signIn" and "signOut", then the due re-check, then the
// command requests that finished. Only while Running.
void poll_copilot_account_requests(CopilotClient& client, std::chrono::steady_clock::time_point now);

// The Health screen's four actions; each true when it sent a request.
bool start_copilot_sign_in(CopilotClient& client);
bool finish_copilot_sign_in(CopilotClient& client,
                            std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
bool sign_out_copilot(CopilotClient& client);
bool run_copilot_status_command(CopilotClient& client);
// Sends "workspace/executeCommand" with the command while Running; otherwise drops it.
void execute_copilot_command(CopilotClient& client, std::optional<Command> command);

CopilotStatus copilot_status_snapshot(const CopilotClient& client);
// At exit: answers the waiting prompts with null, closes the documents, asks "shutdown" and
// waits for it at most 2 s, then "exit" — all only while Running. The client is released.
void shutdown_copilot_server(CopilotClient client);

// The client while it is Running and its transport is still open, else null.
core::LspClient* running_copilot_client(CopilotClient& client);

// `path` made absolute (onto `base` when relative), resolved through the file system when it
// can be, without a verbatim prefix.
std::filesystem::path canonical_display_path(const std::filesystem::path& path, const std::filesystem::path& base);
// {"textDocument": {"uri": uri}}
nlohmann::json text_document_identifier_params(std::string_view uri);
// Adds the id unless it is there; the oldest goes when the queue holds 256.
void remember_request_id(std::deque<core::RequestId>& queue, core::RequestId id);
bool request_id_remembered(const std::deque<core::RequestId>& queue, const core::RequestId& id);

// The user-facing text of a request's failure.
using core::display_lsp_client_error;

}  // namespace nembra::app

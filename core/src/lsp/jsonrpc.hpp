#pragma once
// The JSON-RPC 2.0 records that pass between the owner of a language-server connection and its
// client thread, and the routing of every incoming message: what the server asks or tells goes
// to the owner's queues, a response completes the request that waits for it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/src/channel.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::core {

// A request id: an integer and a string with the same digits are different ids.
using RequestId = std::variant<int64_t, std::string>;

struct RequestIdHash {
    size_t operator()(const RequestId& id) const;
};

nlohmann::json request_id_json(const RequestId& id);
// A JSON integer in the signed 64-bit range, or a string; anything else fails with
// "data did not match any variant of untagged enum RequestId".
std::expected<RequestId, std::string> request_id_from_value(const nlohmann::json& value);

// Why a request produced no result.
struct LspServerError {
    int64_t code = 0;
    std::string message;
    std::optional<nlohmann::json> data;
    friend bool operator==(const LspServerError&, const LspServerError&) = default;
};
struct LspTransportError {
    std::string text;
    friend bool operator==(const LspTransportError&, const LspTransportError&) = default;
};
struct LspDecodeError {
    std::string text;
    friend bool operator==(const LspDecodeError&, const LspDecodeError&) = default;
};
struct LspCancelled {
    friend bool operator==(const LspCancelled&, const LspCancelled&) = default;
};
using LspClientError = std::variant<LspServerError, LspTransportError, LspDecodeError, LspCancelled>;

// For the user: "server error 5: boom", "transport error: …", "invalid response: …",
// "request cancelled".
std::string display_lsp_client_error(const LspClientError& error);
// For the log: Server { code: 5, message: "boom", data: None }, Transport("…"), Decode("…"),
// Cancelled.
std::string lsp_error_debug(const LspClientError& error);

inline constexpr std::string_view kClientStoppedText = "lsp client thread stopped before answering";

struct ServerRequest {
    RequestId id;
    std::string method;
    nlohmann::json params;  // null when absent
};

struct ServerNotification {
    std::string method;
    nlohmann::json params;  // null when absent
};

// The outcome of one request, sent at most once through a one-shot slot.
using LspResponse = std::expected<nlohmann::json, LspClientError>;
using ResponseSender = platform::Sender<LspResponse>;
using ResponseReceiver = platform::Receiver<LspResponse>;
std::pair<ResponseSender, ResponseReceiver> make_response_slot();

// Reads the body of the answer to one request in place of its JSON tree, on the client thread,
// for an answer wanted in a compact form of its own: true when it took the body (it keeps what
// it read for its owner, and the request is answered with null); false leaves the body to the
// usual read.
using ResponseBodyReader = std::function<bool(std::string_view body)>;

struct RequestCommand {
    RequestId id;
    nlohmann::json message;
    ResponseSender responder;
    ResponseBodyReader reader;  // none: the answer is read as a JSON tree
};
struct SendCommand {
    nlohmann::json message;
};
struct CancelCommand {
    RequestId id;
};
using ClientCommand = std::variant<RequestCommand, SendCommand, CancelCommand>;

// The client thread's table of requests that wait for an answer.
using PendingTable = std::unordered_map<RequestId, ResponseSender, RequestIdHash>;

// Where classified messages go. A send that fails because the owner is gone is dropped; one
// that finds a bounded queue full hands the record back in `held` for the caller to retry.
struct IncomingQueues {
    platform::Sender<ServerNotification>* notifications = nullptr;
    platform::Sender<ServerRequest>* requests = nullptr;
};
using HeldMessage = std::variant<std::monostate, ServerNotification, ServerRequest>;

// Routes one incoming value. Returns the record that did not fit its full queue, if any.
HeldMessage classify_jsonrpc_message(nlohmann::json message, PendingTable& pending, IncomingQueues queues);

// Completes every pending request with a transport error carrying the error's text.
void fail_pending_requests(PendingTable& pending, const platform::IoError& error);

// {"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":…}}
nlohmann::json cancel_notification(const RequestId& id);

}  // namespace nembra::core

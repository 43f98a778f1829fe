/*
 * Routes JSON-RPC messages and formats their ids and errors. `classify_jsonrpc_message` treats a
 * message with a string "method" as the server's own request or notification and queues it;
 * anything else is taken as a response, whose id finds the waiting sender in the pending table.
 * Each entry leaves the table as it is completed, by an answer or by `fail_pending_requests`, so a
 * later response with that id finds nothing and is dropped.
 */
#include "core/src/lsp/jsonrpc.hpp"

#include <fmt/format.h>

#include <functional>

#include "core/src/json_parse.hpp"
#include "core/src/overloaded.hpp"
#include "core/src/text_escape.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;

// The id rules shared by requests and responses: a string, or an integer that fits i64.
std::optional<RequestId> read_id(const json& value) {
    if (value.is_string()) return RequestId(value.get<std::string>());
    // is_number_integer also holds for unsigned values, which may not fit.
    if (value.is_number_unsigned()) {
        // Compared as unsigned before the cast: 9223372036854775807 still fits, while one more
        // gives no id instead of a negative one.
        auto u = value.get<uint64_t>();
        if (u <= static_cast<uint64_t>(INT64_MAX)) return RequestId(static_cast<int64_t>(u));
        return std::nullopt;
    }
    if (value.is_number_integer()) return RequestId(value.get<int64_t>());
    return std::nullopt;
}

// The pointer refers into `object`, so it is good only as long as that value is alive and the
// member is not removed. A value that is not an object has no members here.
const json* member(const json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// Borrows the integer range check of `read_id`. A missing code, a string or a number out of range
// gives 0, so a malformed error still reaches the requester.
int64_t error_code(const json* code) {
    if (!code) return 0;
    if (auto id = read_id(*code); id && std::holds_alternative<int64_t>(*id)) return std::get<int64_t>(*id);
    return 0;
}

}  // namespace

// Equality compares the variant's alternative too, so 5 and "5" remain separate keys whatever
// their hashes are.
size_t RequestIdHash::operator()(const RequestId& id) const {
    return std::visit(Overloaded{[](int64_t n) { return std::hash<int64_t>{}(n); },
                                 [](const std::string& s) { return std::hash<std::string>{}(s) ^ 0x9e3779b9u; }},
                      id);
}

json request_id_json(const RequestId& id) {
    return std::visit([](const auto& v) { return json(v); }, id);
}

std::expected<RequestId, std::string> request_id_from_value(const json& value) {
    if (auto id = read_id(value)) return *id;
    return std::unexpected(std::string("data did not match any variant of untagged enum RequestId"));
}

std::string display_lsp_client_error(const LspClientError& error) {
    return std::visit(Overloaded{
                          [](const LspServerError& e) { return fmt::format("server error {}: {}", e.code, e.message); },
                          [](const LspTransportError& e) { return "transport error: " + e.text; },
                          [](const LspDecodeError& e) { return "invalid response: " + e.text; },
                          [](const LspCancelled&) { return std::string("request cancelled"); },
                      },
                      error);
}

std::string lsp_error_debug(const LspClientError& error) {
    return std::visit(Overloaded{
                          [](const LspServerError& e) {
                              std::string data = "None";
                              // Data that cannot be dumped is shown as "?", so logging an error
                              // does not itself fail.
                              if (e.data) data = "Some(" + dump_json_compact(*e.data).value_or("?") + ")";
                              return fmt::format("Server {{ code: {}, message: {}, data: {} }}", e.code,
                                                 core::quoted(e.message), data);
                          },
                          [](const LspTransportError& e) { return "Transport(" + core::quoted(e.text) + ")"; },
                          [](const LspDecodeError& e) { return "Decode(" + core::quoted(e.text) + ")"; },
                          [](const LspCancelled&) { return std::string("Cancelled"); },
                      },
                      error);
}

std::pair<ResponseSender, ResponseReceiver> make_response_slot() {
    // Room for one value lets the client thread leave the answer without waiting for the receiver
    // to look.
    return platform::make_bounded_channel<LspResponse>(1);
}

// Takes the message by value, because params and results are moved out of it instead of being
// copied.
HeldMessage classify_jsonrpc_message(json message, PendingTable& pending, IncomingQueues queues) {
    const json* method = member(message, "method");
    if (method && method->is_string()) {
        const json* params_member = member(message, "params");
        // Moving "params" out leaves the other members in place, so `method` still points at a
        // valid string below.
        json params = params_member ? std::move(message["params"]) : json(nullptr);
        const json* id_member = member(message, "id");
        std::optional<RequestId> id = id_member ? read_id(*id_member) : std::nullopt;
        // The id alone separates a request from a notification. One that `read_id` refuses, such
        // as null or 1.5, makes the message a notification.
        if (id) {
            ServerRequest request{std::move(*id), method->get<std::string>(), std::move(params)};
            if (!queues.requests) return {};
            auto sent = queues.requests->try_send(std::move(request));
            // The record was moved into `try_send`, so on a full queue it is taken back out of the
            // error and returned for a retry. On any other failure it is dropped.
            if (!sent && sent.error().kind == platform::SendErrorKind::Full) return std::move(sent.error().value);
            return {};
        }
        ServerNotification note{method->get<std::string>(), std::move(params)};
        if (!queues.notifications) return {};
        auto sent = queues.notifications->try_send(std::move(note));
        if (!sent && sent.error().kind == platform::SendErrorKind::Full) return std::move(sent.error().value);
        return {};
    }

    const json* id_member = member(message, "id");
    std::optional<RequestId> id = id_member ? read_id(*id_member) : std::nullopt;
    // Without a usable id there is no telling which request was meant, so the message is dropped.
    if (!id) return {};
    auto entry = pending.find(*id);
    if (entry == pending.end()) return {};
    // The sender is moved out first, since erasing the entry destroys what it holds.
    ResponseSender responder = std::move(entry->second);
    pending.erase(entry);

    LspResponse outcome;
    // Checked before "result", so a message carrying both counts as a failure.
    if (const json* error = member(message, "error")) {
        LspServerError server;
        server.code = error_code(member(*error, "code"));
        if (const json* text = member(*error, "message"); text && text->is_string())
            server.message = text->get<std::string>();
        if (const json* data = member(*error, "data")) server.data = *data;
        outcome = std::unexpected(LspClientError(std::move(server)));
    } else {
        const json* result = member(message, "result");
        // A response with neither "error" nor "result" completes the request with null, so the
        // requester is not left waiting.
        outcome = result ? std::move(message["result"]) : json(nullptr);
    }
    (void)responder.try_send(std::move(outcome));
    return {};
}

void fail_pending_requests(PendingTable& pending, const platform::IoError& error) {
    const std::string& text = error.text();
    for (auto& [id, responder] : pending)
        (void)responder.try_send(std::unexpected(LspClientError(LspTransportError{text})));
    // Emptying the table drops the senders, each of which has already been given its one outcome.
    pending.clear();
}

// Keeps the id's JSON type, integer or string, since the server would not match 5 with "5".
json cancel_notification(const RequestId& id) {
    return json{{"jsonrpc", "2.0"}, {"method", "$/cancelRequest"}, {"params", {{"id", request_id_json(id)}}}};
}

}  // namespace nembra::core

/*
 * Tests the JSON-RPC side of the language client in one thread, with no server process. Incoming
 * texts are parsed and routed either into the queues for server requests and notifications or into
 * the slot of the request they answer, and the tests read those ends without blocking. Outgoing
 * calls on a client leave commands in a queue that the tests empty by hand, so message shapes and
 * their order can be compared exactly. The polling test also plays the client thread, filling the
 * response slots itself.
 */
#include <gtest/gtest.h>

#include "core/src/lsp/client.hpp"
#include "core/src/lsp/jsonrpc.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;

// The client thread's side of the routing, with the owner's queues and one waiting request.
struct Routing {
    // Both ends of each channel stay in the struct: route writes to the senders and the tests read
    // from the receivers.
    Routing() {
        auto [ntx, nrx] = platform::make_channel<ServerNotification>();
        auto [rtx, rrx] = platform::make_channel<ServerRequest>();
        note_tx.emplace(std::move(ntx));
        note_rx.emplace(std::move(nrx));
        req_tx.emplace(std::move(rtx));
        req_rx.emplace(std::move(rrx));
    }
    // Puts the sending end of a new slot in the table under the id, as a sent request would, and
    // gives the test the receiving end. A second call with the same id replaces the first entry.
    ResponseReceiver wait_for(RequestId id) {
        auto [tx, rx] = make_response_slot();
        pending.insert_or_assign(std::move(id), std::move(tx));
        // A structured binding is not moved implicitly on return, so the move has to be spelled
        // out.
        return std::move(rx);
    }
    void route(std::string_view text) {
        // The parse throws on malformed text, so the messages given here must be valid JSON.
        classify_jsonrpc_message(json::parse(text), pending, IncomingQueues{&*note_tx, &*req_tx});
    }
    PendingTable pending;
    std::optional<platform::Sender<ServerNotification>> note_tx;
    std::optional<platform::Receiver<ServerNotification>> note_rx;
    std::optional<platform::Sender<ServerRequest>> req_tx;
    std::optional<platform::Receiver<ServerRequest>> req_rx;
};

TEST(JsonRpc, ServerRequestsAndNotifications) {
    Routing r;
    // A method together with a usable id makes this a request, even though it carries a result as
    // well.
    r.route(R"({"id":3,"method":"workspace/configuration","params":{"a":1},"result":5})");
    r.route(R"({"id":"x","method":"m"})");
    // None of these ids is a string or fits a signed 64-bit integer (the last is 2^63, one past
    // the largest), so the messages are taken as notifications instead of being lost.
    for (std::string_view id : {"1.5", "null", "9223372036854775808"})
        r.route(std::string(R"({"method":"note","params":[1],"id":)") + std::string(id) + "}");
    auto first = r.req_rx->try_recv().value();
    EXPECT_EQ(first.id, RequestId(int64_t{3}));
    EXPECT_EQ(first.method, "workspace/configuration");
    EXPECT_EQ(first.params, json({{"a", 1}}));
    auto second = r.req_rx->try_recv().value();
    EXPECT_EQ(second.id, RequestId(std::string("x")));
    // Params that were not sent arrive as null.
    EXPECT_TRUE(second.params.is_null());
    for (int k = 0; k < 3; ++k) {
        auto note = r.note_rx->try_recv().value();
        EXPECT_EQ(note.method, "note");
        EXPECT_EQ(note.params, json::array({1}));
    }
}

TEST(JsonRpc, ResponsesCompleteTheirRequest) {
    struct Case {
        std::string_view message;
        // A missing result counts as null, and a method that is not a string does not turn a
        // response into a request. A present error member wins over the result even when it is
        // null. A code or message of the wrong type becomes 0 or an empty text, and data sent as
        // null stays distinct from data not sent.
        LspResponse expected;
    } cases[] = {
        {R"({"id":7,"result":{"ok":true}})", json({{"ok", true}})},
        {R"({"id":7})", json(nullptr)},
        {R"({"id":7,"method":5,"result":1})", json(1)},
        {R"({"id":7,"error":null,"result":1})", std::unexpected(LspClientError(LspServerError{0, "", std::nullopt}))},
        {R"({"id":7,"error":{"code":1.0,"message":5,"data":null}})",
         std::unexpected(LspClientError(LspServerError{0, "", json(nullptr)}))},
        {R"({"id":7,"error":{"code":-32601,"message":"no"}})",
         std::unexpected(LspClientError(LspServerError{-32601, "no", std::nullopt}))},
    };
    for (const Case& c : cases) {
        Routing r;
        auto rx = r.wait_for(RequestId(int64_t{7}));
        r.route(c.message);
        EXPECT_EQ(rx.try_recv().value(), c.expected) << c.message;
        // Completing a request takes its entry out of the table.
        EXPECT_TRUE(r.pending.empty());
    }
    // A string id "7" is not the integer 7, and an unknown id is ignored.
    Routing r;
    auto rx = r.wait_for(RequestId(int64_t{7}));
    r.route(R"({"id":"7","result":1})");
    r.route(R"({"id":8,"result":1})");
    // Empty means that neither message filled the slot: the request goes on waiting for its own
    // answer.
    EXPECT_EQ(rx.try_recv().error(), platform::RecvError::Empty);
}

TEST(JsonRpc, TransportFailureReachesEveryWaitingRequest) {
    Routing r;
    auto a = r.wait_for(RequestId(int64_t{1}));
    auto b = r.wait_for(RequestId(std::string("b")));
    // Each waiting request gets its own copy of the failure, whatever the type of its id, and the
    // table is left empty.
    fail_pending_requests(r.pending, platform::IoError::custom(platform::IoErrorKind::Other, "early eof"));
    LspResponse failed = std::unexpected(LspClientError(LspTransportError{"early eof"}));
    EXPECT_EQ(a.try_recv().value(), failed);
    EXPECT_EQ(b.try_recv().value(), failed);
    EXPECT_TRUE(r.pending.empty());
}

TEST(JsonRpc, ErrorTextsAndIds) {
    LspClientError server = LspServerError{-32601, "unsupported \"x\"", std::nullopt};
    EXPECT_EQ(display_lsp_client_error(server), "server error -32601: unsupported \"x\"");
    // The debug form quotes and escapes the message and tells absent data (None) from present data
    // (Some), where the display form above gives the message as it is.
    EXPECT_EQ(lsp_error_debug(server), R"(Server { code: -32601, message: "unsupported \"x\"", data: None })");
    EXPECT_EQ(lsp_error_debug(LspServerError{1, "m", json{{"k", 2}}}), R"(Server { code: 1, message: "m", data: Some({"k":2}) })");
    EXPECT_EQ(display_lsp_client_error(LspTransportError{"early eof"}), "transport error: early eof");
    EXPECT_EQ(lsp_error_debug(LspTransportError{"early eof"}), R"(Transport("early eof"))");
    EXPECT_EQ(display_lsp_client_error(LspDecodeError{"bad"}), "invalid response: bad");
    EXPECT_EQ(lsp_error_debug(LspDecodeError{"bad"}), R"(Decode("bad"))");
    EXPECT_EQ(display_lsp_client_error(LspCancelled{}), "request cancelled");
    EXPECT_EQ(lsp_error_debug(LspCancelled{}), "Cancelled");

    EXPECT_EQ(request_id_from_value(json(-5)), RequestId(int64_t{-5}));
    EXPECT_EQ(request_id_from_value(json("5")), RequestId(std::string("5")));
    // The number 1.0 is refused although it is whole, because JSON holds it as a floating-point
    // value; 2^63 is refused because it does not fit a signed 64-bit integer.
    for (json bad : {json(1.0), json(nullptr), json(true), json::array(), json(uint64_t{1} << 63)})
        EXPECT_EQ(request_id_from_value(bad).error(), "data did not match any variant of untagged enum RequestId");
    // The cancelled id stands in params only, since a notification has no id of its own. The dumps
    // compare as text because the JSON library keeps object keys sorted.
    EXPECT_EQ(cancel_notification(RequestId(int64_t{7})).dump(),
              R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":7}})");
}

// The owner's side over a client whose thread is an in-test command queue.
struct DetachedClient {
    // The client gets the sending end and the test keeps the receiving end, so what the client
    // sends stays queued until next_message takes it.
    DetachedClient() {
        auto [tx, rx] = platform::make_channel<ClientCommand>();
        client.commands = std::make_shared<platform::Sender<ClientCommand>>(std::move(tx));
        commands.emplace(std::move(rx));
    }
    // Takes one command off the queue. A request or a plain send gives its message, a cancel gives
    // an object with the id, and an empty queue gives the text "(none)".
    json next_message() {
        auto c = commands->try_recv();
        if (!c) return "(none)";
        if (auto* r = std::get_if<RequestCommand>(&*c)) return r->message;
        if (auto* s = std::get_if<SendCommand>(&*c)) return s->message;
        return json{{"cancel", request_id_json(std::get<CancelCommand>(*c).id)}};
    }
    LspClient client{nullptr, platform::make_channel<ServerNotification>().second,
                     platform::make_channel<ServerRequest>().second, platform::make_channel<std::string>().second, 0,
                     std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt};
    std::optional<platform::Receiver<ClientCommand>> commands;
};

TEST(LspClientOperations, MessageShapes) {
    DetachedClient d;
    auto first = send_lsp_request(d.client, "initialize", json::object());
    send_lsp_notification(d.client, "initialized", json::object());
    auto shutdown = send_shutdown_request(d.client);
    send_lsp_result_reply(d.client, RequestId(std::string("abc")), nullptr);
    send_lsp_error_reply(d.client, RequestId(int64_t{12}), -32601, "no");
    send_lsp_error_reply(d.client, RequestId(int64_t{12}), 1, "m", json(nullptr));
    send_did_close_notification(d.client, "file:///a");
    EXPECT_EQ(first.id, RequestId(int64_t{1}));
    // Only requests use up ids: the notification sent between the two leaves the second request
    // with id 2.
    EXPECT_EQ(shutdown.id, RequestId(int64_t{2}));
    // The queue is read in the order of the calls above, one message for each expected text. The
    // two error replies show that data is written when given, even as null, and left out
    // otherwise.
    for (std::string_view expected : {
             R"({"id":1,"jsonrpc":"2.0","method":"initialize","params":{}})",
             R"({"jsonrpc":"2.0","method":"initialized","params":{}})",
             R"({"id":2,"jsonrpc":"2.0","method":"shutdown","params":null})",
             R"({"id":"abc","jsonrpc":"2.0","result":null})",
             R"({"error":{"code":-32601,"message":"no"},"id":12,"jsonrpc":"2.0"})",
             R"({"error":{"code":1,"data":null,"message":"m"},"id":12,"jsonrpc":"2.0"})",
             R"({"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":"file:///a"}}})",
         })
        EXPECT_EQ(d.next_message().dump(), expected);
}

TEST(LspClientOperations, PollingAndCancelling) {
    DetachedClient d;
    auto answered = send_lsp_request(d.client, "a", nullptr);
    auto cancelled = send_lsp_request(d.client, "b", nullptr);
    std::vector<RequestCommand> requests;
    // Takes both requests off the queue, so that only cancels can turn up there later, and keeps
    // their responders to answer through.
    for (int k = 0; k < 2; ++k) requests.push_back(std::get<RequestCommand>(*d.commands->try_recv()));

    EXPECT_FALSE(poll_lsp_response_value(answered).has_value());
    (void)requests[0].responder.try_send(json(5));
    EXPECT_EQ(poll_lsp_response_value(answered), std::optional<LspResponse>(json(5)));
    EXPECT_FALSE(poll_lsp_response_value(answered).has_value());  // handed out once
    cancel_lsp_request(answered);                                 // after the outcome: nothing sent

    (void)requests[1].responder.try_send(json(6));  // arrived, but cancelled before the poll
    cancel_lsp_request(cancelled);
    cancel_lsp_request(cancelled);
    EXPECT_EQ(d.next_message(), json({{"cancel", 2}}));
    EXPECT_EQ(d.next_message(), "(none)");  // one cancel for two calls
    // The cancel wins over the answer 6 that was already in the slot.
    EXPECT_EQ(poll_lsp_response_value(cancelled), std::optional<LspResponse>(std::unexpected(LspCancelled{})));

    // After the connection has gone, a request still returns and reports the stop once.
    d.client.commands.reset();
    // The id is still counted, and the failure comes through the poll like any other outcome, so a
    // caller needs no separate path for a stopped client.
    auto late = send_lsp_request(d.client, "c", nullptr);
    EXPECT_EQ(late.id, RequestId(int64_t{3}));
    LspResponse stopped = std::unexpected(LspTransportError{std::string(kClientStoppedText)});
    EXPECT_EQ(poll_lsp_response_value(late), std::optional<LspResponse>(stopped));
    EXPECT_FALSE(poll_lsp_response_value(late).has_value());
}

}  // namespace
}  // namespace nembra::core

/*
 * Drives the LSP client against a fake server process whose mode argument picks how it behaves:
 * answering, staying silent, sending broken output or flooding standard error. Sending a request
 * returns at once with a pending handle, and replies, server requests, notifications and error
 * lines arrive later from the client's thread. The tests therefore poll through `eventually`
 * instead of reading once.
 */
#include <chrono>
#include <thread>
#include <gtest/gtest.h>

#include "core/src/lsp/client.hpp"
#include "core/tests/lsp/lsp_test_support.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;
using testing::eventually;
using testing::fake_server;

// The error text is asked for only when the start failed, since a client that started holds no
// error to read.
LspClient start(std::string_view mode, LspClientOptions options = {}) {
    auto client = spawn_lsp_client(fake_server(), {std::string(mode)}, std::move(options));
    EXPECT_TRUE(client.has_value()) << (client ? "" : client.error().text());
    return std::move(*client);
}

// Polls until the reply is there and keeps it in `got`, because `eventually` reports only a bool.
// If none comes, the placeholder string makes the caller's comparison fail too, instead of leaving
// an empty optional to be read.
LspResponse answer(PendingRequest& request) {
    std::optional<LspResponse> got;
    EXPECT_TRUE(eventually([&] { return (got = poll_lsp_response_value(request)).has_value(); }));
    return got.value_or(json("(no answer)"));
}

LspResponse transport(std::string text) { return std::unexpected(LspClientError(LspTransportError{std::move(text)})); }

TEST(LspClientThread, AProgramThatIsNotThereDoesNotStart) {
    auto client = spawn_lsp_client("nembra-no-such-language-server", {});
    ASSERT_FALSE(client);
    EXPECT_EQ(client.error().text(),
              "\"nembra-no-such-language-server\" was not found on PATH; install it or configure an absolute command path");
}

TEST(LspClientThread, RequestsRepliesAndWhatTheServerSendsUnasked) {
    auto waker = platform::Wakeup::create().value();
    LspClient client = start("normal", {waker, {}});
    auto echo = send_lsp_request(client, "test/echo", json{{"x", "é"}});
    EXPECT_EQ(answer(echo), LspResponse(json{{"x", "é"}}));
    // The thread hands the reply over before it wakes the owner, so the wake may come a moment later.
    EXPECT_TRUE(eventually([&] { return waker->drain(); }));

    // Two whole JSON-RPC messages for the server to send back: the first has an id and so is a
    // request that expects a reply, the second has none and is a notification.
    json asks = json::array({
        {{"jsonrpc", "2.0"}, {"id", "w1"}, {"method", "workspace/configuration"}, {"params", {{"items", json::array()}}}},
        {{"jsonrpc", "2.0"}, {"method", "window/logMessage"}, {"params", {{"message", "hi"}}}},
    });
    auto ask = send_lsp_request(client, "test/ask", asks);
    std::optional<ServerRequest> request;
    ASSERT_TRUE(eventually([&] {
        auto r = try_recv_server_request(client);
        if (r) request = std::move(*r);
        return request.has_value();
    }));
    // The id must stay a string, because a reply has to carry the same id the server sent.
    EXPECT_EQ(request->id, RequestId(std::string("w1")));
    EXPECT_EQ(request->method, "workspace/configuration");
    std::optional<ServerNotification> note;
    ASSERT_TRUE(eventually([&] {
        auto n = try_recv_server_notification(client);
        if (n) note = std::move(*n);
        return note.has_value();
    }));
    EXPECT_EQ(note->params, json({{"message", "hi"}}));
    // The request that set this off still gets its own reply, kept apart from the server's
    // messages.
    EXPECT_EQ(answer(ask), LspResponse(json(nullptr)));
}

TEST(LspClientThread, AServerThatCrashesEndsTheConnection) {
    LspClient client = start("normal");
    auto waiting = send_lsp_request(client, "test/never", json::object());
    auto crash = send_lsp_request(client, "test/crash", nullptr);
    EXPECT_TRUE(eventually([&] { return lsp_client_is_closed(client); }));
    EXPECT_EQ(answer(crash), transport(std::string(kClientStoppedText)));
    EXPECT_EQ(try_recv_server_notification(client).error(), TryRecv::Disconnected);
    EXPECT_EQ(try_recv_server_request(client).error(), TryRecv::Disconnected);
    // A request sent after the end is answered with the same error, so a caller that did not
    // notice the crash does not wait forever.
    auto late = send_lsp_request(client, "test/echo", nullptr);
    EXPECT_EQ(answer(late), transport(std::string(kClientStoppedText)));
}

// The huge case announces 1 GiB, 16 times the 64 MiB limit. Either failure reaches the waiting
// request as a transport error and also closes the client, hence a new client for each case.
TEST(LspClientThread, OutputThatIsNotAFrameFailsWaitingRequests) {
    struct Case {
        std::string_view mode, text;
    } cases[] = {
        {"garbage", "message had no Content-Length header"},
        {"huge", "message of 1073741824 bytes is over the limit of 67108864 bytes"},
    };
    for (const Case& c : cases) {
        LspClient client = start(c.mode);
        auto request = send_lsp_request(client, "test/echo", nullptr);
        EXPECT_EQ(answer(request), transport(std::string(c.text))) << c.mode;
        EXPECT_TRUE(eventually([&] { return lsp_client_is_closed(client); })) << c.mode;
    }
}

TEST(LspClientThread, CancellingARequestThatIsNeverAnswered) {
    LspClient client = start("silent");
    auto request = send_lsp_request(client, "initialize", json::object());
    // Still pending here, so the answer below can come only from the cancel.
    EXPECT_FALSE(poll_lsp_response_value(request).has_value());
    cancel_lsp_request(request);
    EXPECT_EQ(answer(request), LspResponse(std::unexpected(LspClientError(LspCancelled{}))));
}

TEST(LspClientThread, AFloodOfStandardErrorIsDrainedAndCapped) {
    LspClient client = start("stderr-flood");
    auto echo = send_lsp_request(client, "test/echo", json(1));
    // A server stuck writing to a full error pipe could not reply, so this answer shows the pipe
    // is being read.
    EXPECT_EQ(answer(echo), LspResponse(json(1)));
    std::optional<std::string> first;
    ASSERT_TRUE(eventually([&] {
        auto line = try_recv_server_stderr_line(client);
        if (line) first = std::move(*line);
        return first.has_value();
    }));
    EXPECT_EQ(first, "noise line 0");
    // The thread goes on reading the rest of the flood; what waits for the owner never
    // exceeds the cap, however far behind the owner is.
    for (int i = 0; i < 50; ++i) {
        // Nothing is taken from the queue during these 50 looks, about 100 ms, so it has time to
        // fill up.
        EXPECT_LE(client.stderr_lines.pending(), kMaxQueuedStderrLines);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace
}  // namespace nembra::core

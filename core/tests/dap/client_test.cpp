/*
 * These tests drive a real client process connection: spawn_dap_client runs a fake adapter whose
 * first argument picks its behaviour, and requests named after the wanted reaction make it reply,
 * flood, print or exit. A request goes out through send, which hands back a pending handle, and
 * the outcome is collected later by polling that handle, while events, reverse requests and stderr
 * lines are polled from the client itself. Since the adapter runs at its own pace, conditions that
 * depend on it are retried through eventually. Sequence numbers belong to one client and start at
 * 1, so the expected numbers rely on the exact order of calls within a test.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/src/dap/transport.hpp"
#include "core/tests/dap/dap_test_support.hpp"
#include "platform/src/process_signals.hpp"
#include "platform/testing/process_probe.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;
using testing::eventually;
using testing::fake_adapter;
using testing::value_reply;

class DapClientTest : public ::testing::Test {
protected:
    // Some adapters here exit while the client may still be writing. Writing to a pipe nobody
    // reads raises SIGPIPE on POSIX, which by default would end the whole test program instead of
    // giving an error to check.
    static void SetUpTestSuite() { platform::ignore_sigpipe(); }

    static DapClient start(std::vector<std::string> args = {"normal"}, DapClientOptions options = {}) {
        auto client = spawn_dap_client(fake_adapter(), args, std::nullopt, std::move(options));
        EXPECT_TRUE(client.has_value()) << (client ? "" : client.error().text());
        return std::move(*client);
    }

    // Success means only that the request was queued; failures further on arrive through the
    // returned handle. A refusal fails the test, so tests that expect one call send_dap_request
    // directly.
    static PendingDapRequest send(DapClient& client, std::string_view command, json arguments = json::object()) {
        auto request = send_dap_request(client, command, std::move(arguments));
        EXPECT_TRUE(request.has_value()) << (request ? "" : display_dap_error(request.error()));
        return std::move(*request);
    }

    static DapEvent next_event(DapClient& client) {
        std::optional<DapEvent> got;
        EXPECT_TRUE(eventually([&] {
            auto e = try_recv_dap_event(client);
            if (e) got = std::move(*e);
            return got.has_value();
        }));
        return got.value_or(DapEvent{0, "(none)", nullptr});
    }
};

// Has the same type as a polled outcome, so one comparison checks that the request failed, the
// kind of error and its text.
std::expected<json, DapError> transport(std::string text) { return std::unexpected(DapError::transport(std::move(text))); }

TEST_F(DapClientTest, AnAdapterThatCannotStartIsReported) {
    auto missing = spawn_dap_client("/nonexistent/nembra-adapter", {}, std::nullopt);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, platform::IoErrorKind::NotFound);
    EXPECT_EQ(spawn_dap_client("nembra-no-such-adapter", {}, std::nullopt).error().kind, platform::IoErrorKind::NotFound);
    // The adapter itself exists here; the missing working directory alone must give the same error
    // kind.
    auto bad_directory = spawn_dap_client(fake_adapter(), {"normal"}, "/nonexistent/nembra-directory");
    ASSERT_FALSE(bad_directory);
    EXPECT_EQ(bad_directory.error().kind, platform::IoErrorKind::NotFound);
}

TEST_F(DapClientTest, RequestsRepliesEventsAndSequenceNumbers) {
    auto waker = platform::Wakeup::create().value();
    DapClient client = start({"normal"}, {waker});
    auto init = send(client, "initialize", json{{"adapterID", "fake"}});
    EXPECT_EQ(init.seq, 1u);
    EXPECT_EQ(value_reply(init), json({{"supportsConfigurationDoneRequest", true}}));
    // The reply can be seen a moment before its wake is signalled.
    EXPECT_TRUE(eventually([&] { return waker->drain(); }));
    DapEvent initialized = next_event(client);
    EXPECT_EQ(initialized.event, "initialized");
    // This is the adapter's own numbering, separate from the client's, which has reached only 1 at
    // this point.
    EXPECT_EQ(initialized.seq, 2u);
    EXPECT_EQ(initialized.body, json(nullptr));

    // The envelope goes out with its keys in order, compact, UTF-8 as is.
    auto echo = send(client, "scopes", json{{"frameId", 7}, {"name", "é"}});
    EXPECT_EQ(echo.seq, 2u);
    auto echoed = value_reply(echo);
    ASSERT_TRUE(echoed) << display_dap_error(echoed.error());
    // Compared as text, since comparing parsed JSON would hide key order, spacing and escaping.
    // nlohmann::json keeps object keys sorted, which is where the alphabetical order comes from.
    EXPECT_EQ((*echoed)["raw"], R"({"arguments":{"frameId":7,"name":"é"},"command":"scopes","seq":2,"type":"request"})");
    // Polled again after its outcome: nothing.
    EXPECT_FALSE(poll_dap_value_reply(echo).has_value());

    // An answer to the adapter's own request takes the next number too.
    auto ask = send(client, "ask");
    std::optional<DapReverseRequest> reverse;
    ASSERT_TRUE(eventually([&] {
        auto r = try_recv_dap_reverse_request(client);
        if (r) reverse = std::move(*r);
        return reverse.has_value();
    }));
    EXPECT_EQ(reverse->command, "runInTerminal");
    EXPECT_EQ(reverse->arguments, json({{"args", {"a"}}}));
    ASSERT_TRUE(answer_dap_reverse_request(client, *reverse, false, "no terminal", nullptr));
    DapEvent answered = next_event(client);
    // The numbers so far are initialize 1, scopes 2, ask 3, so the answer is 4 and the next
    // request below gets 5. request_seq has to carry the adapter's number for its request, not the
    // client's.
    EXPECT_EQ(answered.body["raw"], fmt::format(R"({{"body":null,"command":"runInTerminal","message":"no terminal",)"
                                                R"("request_seq":{},"seq":4,"success":false,"type":"response"}})",
                                                reverse->seq));
    EXPECT_EQ(value_reply(ask), json(nullptr));
    EXPECT_EQ(send(client, "empty").seq, 5u);
}

TEST_F(DapClientTest, RejectionsUndecodableBodiesAndRepliesOutOfOrder) {
    DapClient client = start();
    auto rejected = send(client, "reject");
    auto outcome = value_reply(rejected);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), DapError::rejected("reject", "no such thing", nullptr));
    EXPECT_EQ(display_dap_error(outcome.error()), "reject failed: no such thing");

    // A rejection without command or message, and "success" that is not the value true.
    for (std::string_view success : {"false", "\"true\"", "1"}) {
        // The forged response must name the number of the very request that carries it. reject
        // took 1, so these three are 2, 3 and 4; more than nine requests on this client would make
        // the announced length wrong. With false the body is 62 bytes as written and 59 once the
        // number is in.
        std::string body = fmt::format(R"({{"seq":9,"type":"response","request_seq":$SEQ,"success":{}}})", success);
        auto raw = send(client, "raw", json{{"text", fmt::format("Content-Length: {}\r\n\r\n{}", body.size() - 4 + 1, body)}});
        // "$SEQ" becomes a one-digit number here, so the announced length is the body's after it.
        auto bare = value_reply(raw);
        ASSERT_FALSE(bare) << success;
        EXPECT_EQ(display_dap_error(bare.error()), "request failed: adapter rejected the request") << success;
    }

    auto empty = send(client, "empty");
    // The typed poll decodes the body, so the null that value_reply accepts as a plain value is a
    // protocol error here. It concerns this reply alone: the same client goes on serving the
    // requests below.
    auto frames = testing::reply(empty, poll_dap_stack_trace_reply);
    ASSERT_FALSE(frames);
    EXPECT_EQ(frames.error(),
              DapError::protocol("could not decode DAP response: invalid type: null, expected struct StackTraceResponse"));

    auto held = send(client, "hold");
    auto after = send(client, "echo", json{{"n", 2}});
    // The later request is read first although the earlier one is still open, so replies have to
    // be matched by request number and not by arrival.
    EXPECT_EQ(value_reply(after).value()["arguments"], json({{"n", 2}}));
    EXPECT_EQ(value_reply(held), json({{"held", true}}));
}

TEST_F(DapClientTest, FaultsInTheAdaptersOutputEndTheConnectionWithTheirTexts) {
    // Only a header, with no body after it: the announced length, 64 times the limit, must be
    // refused without waiting for the bytes.
    std::string huge = "Content-Length: 1073741824\r\n\r\n";
    auto frame = [](std::string body) { return fmt::format("Content-Length: {}\r\n\r\n{}", body.size(), body); };
    // The cases show how strict the reader is: the type is case sensitive, seq may not be
    // negative, and 3.0 is no request_seq although its value is whole.
    struct Case {
        std::string output;
        std::string closing;  // empty: the JSON reader's description, checked for "parse error"
    } cases[] = {
        {huge, "DAP message is 1073741824 bytes; limit is 16777216"},
        {frame("{\"seq\":1,"), ""},
        {frame(R"([1])"), "DAP message has no string type"},
        {frame(R"({"seq":1,"type":"Event","event":"x"})"), "unsupported DAP message type Event"},
        {frame(R"({"seq":-1,"type":"event","event":"x"})"), "DAP message has no numeric seq"},
        {frame(R"({"seq":1,"type":"response","request_seq":3.0})"), "DAP response has no numeric request_seq"},
        {frame(R"({"seq":1,"type":"event"})"), "DAP event has no name"},
        {frame(R"({"seq":1,"type":"request","command":7})"), "DAP reverse request has no command"},
        {"printed without a colon\r\n", "malformed DAP header line printed without a colon"},
    };
    for (const Case& c : cases) {
        // A fault ends the connection for good, so each case needs a client of its own.
        DapClient client = start();
        // Still unanswered when the bad output arrives, this request shows that a fault fails all
        // waiting requests and not just the one that provoked it.
        auto waiting = send(client, "hold");
        auto raw = send(client, "raw", json{{"text", c.output}});
        for (PendingDapRequest* request : {&waiting, &raw}) {
            auto outcome = value_reply(*request);
            ASSERT_FALSE(outcome) << c.closing;
            ASSERT_EQ(outcome.error().kind, DapError::Kind::Transport);
            if (c.closing.empty()) EXPECT_NE(outcome.error().message.find("parse error"), std::string::npos);
            else EXPECT_EQ(outcome.error().message, c.closing);
        }
        EXPECT_TRUE(eventually([&] { return dap_client_is_closed(client); })) << c.closing;
        // A request made after the end gets this fixed text, not the closing text that the waiting
        // requests received.
        EXPECT_EQ(send_dap_request(client, "echo", nullptr).error(), DapError::transport("DAP adapter is no longer running"));
        EXPECT_EQ(try_recv_dap_event(client).error(), TryRecv::Disconnected);
    }
}

// With nobody waiting for an answer, the closing text is still kept for the editor.
TEST_F(DapClientTest, WhyTheConnectionBrokeIsKeptWithNoRequestWaiting) {
    DapClient client = start({"crash"});
    { auto dropped = send(client, "initialize"); }
    ASSERT_TRUE(eventually([&] { return dap_client_is_closed(client); }));
    EXPECT_EQ(dap_client_stop_reason(client), "DAP adapter closed its output; adapter stderr: adapter failed: A | B");
    // Reading the reason takes it, so a second call finds nothing.
    EXPECT_EQ(dap_client_stop_reason(client), std::nullopt);

    DapClient closed = start();
    close_dap_client(closed);
    ASSERT_TRUE(eventually([&] { return dap_client_is_closed(closed); }));
    // A connection the editor closed itself leaves no reason to report.
    EXPECT_EQ(dap_client_stop_reason(closed), std::nullopt);
}

TEST_F(DapClientTest, ARequestOverTheSizeLimitEndsTheConnectionAndGetsTheClosingText) {
    DapClient client = start();
    // The padding alone is as long as the limit, so the envelope around it pushes the message
    // over.
    json arguments{{"pad", std::string(DAP_MAX_MESSAGE_BYTES, 'x')}};
    // Rebuilds the envelope to learn its exact size; seq is 1 because this is the client's first
    // request. It has to come before the arguments are moved away below.
    size_t size = json{{"arguments", arguments}, {"command", "echo"}, {"seq", 1}, {"type", "request"}}.dump().size();
    auto big = send(client, "echo", std::move(arguments));
    EXPECT_EQ(value_reply(big), transport(fmt::format("DAP message is {} bytes; limit is 16777216", size)));
    EXPECT_TRUE(eventually([&] { return dap_client_is_closed(client); }));
}

TEST_F(DapClientTest, AnAdapterThatExitsFailsWaitingRequestsWithItsLastErrorLines) {
    DapClient client = start({"crash"});
    auto init = send(client, "initialize");
    EXPECT_EQ(value_reply(init), transport("DAP adapter closed its output; adapter stderr: adapter failed: A | B"));
    EXPECT_TRUE(eventually([&] { return dap_client_is_closed(client); }));
    std::vector<std::string> lines;
    ASSERT_TRUE(eventually([&] {
        auto line = try_recv_dap_stderr_line(client);
        if (line) lines.push_back(*line);
        // An empty queue is not yet the end, as more lines may come. Disconnected is reported only
        // after the queued lines are taken, so stopping there loses none.
        return !line && line.error() == TryRecv::Disconnected;
    }));
    EXPECT_EQ(lines, (std::vector<std::string>{"adapter failed: A", "B"}));

    // Exiting without a word: the closing text alone; a request queued afterwards is refused.
    DapClient quiet = start();
    auto exit = send(quiet, "exit");
    EXPECT_EQ(value_reply(exit), transport("DAP adapter closed its output"));
    EXPECT_TRUE(eventually([&] { return dap_client_is_closed(quiet); }));
    EXPECT_EQ(send_dap_request(quiet, "echo", nullptr).error(), DapError::transport("DAP adapter is no longer running"));
}

TEST_F(DapClientTest, ASilentAdapterKeepsItsRequestsWaitingUntilTheClientGoes) {
    std::filesystem::path pid_file = std::filesystem::temp_directory_path() /
                                     fmt::format("nembra-dap-silent-{}", std::chrono::steady_clock::now().time_since_epoch().count());
    std::string pid;
    {
        DapClient client = start({"silent", pid_file.string()});
        auto init = send(client, "initialize");
        // The file can exist before the pid is in it; reading from an empty file fails, and the
        // check is tried again.
        ASSERT_TRUE(eventually([&] { return std::filesystem::exists(pid_file) && std::ifstream(pid_file) >> pid; }));
        // Leaves time for a wrong answer or an early close to show up before the two checks that
        // nothing happened.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(poll_dap_value_reply(init).has_value());
        EXPECT_FALSE(dap_client_is_closed(client));
    }
    // Dropping the handle ends the connection; the adapter is killed and reaped.
    EXPECT_TRUE(eventually([&] { return !platform::test_support::process_running(std::stol(pid)); })) << pid;
    std::filesystem::remove(pid_file);
}

TEST_F(DapClientTest, AFullQueueRefusesRequestsAndUsesUpTheirNumbers) {
    DapClient client = start({"deaf"});
    // The first request is bigger than a pipe holds, so the loop waits to write it and the
    // queue behind it fills.
    std::string big(1 << 20, 'x');
    std::vector<PendingDapRequest> queued;
    std::optional<DapError> refused;
    // The bound ends the loop even if no request is ever refused; the check after it then fails.
    for (int i = 0; i < 2 * static_cast<int>(DAP_CHANNEL_CAPACITY) && !refused; ++i) {
        auto request = send_dap_request(client, "echo", json{{"pad", i == 0 ? big : ""}});
        if (request) queued.push_back(std::move(*request));
        else refused = request.error();
        // Gives the loop time to take the big request off the queue and block on writing it.
        // Without the pause it might still occupy a place, and the count below would be one short.
        if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(display_dap_error(*refused), "DAP adapter request queue is full");
    // A full queue plus the one request being written.
    EXPECT_EQ(queued.size(), DAP_CHANNEL_CAPACITY + 1);
    // The refused request used a number as well. With a capacity of 4, the accepted ones would
    // have 1 to 5, the refused one 6, and the next would be 7.
    EXPECT_EQ(client.seq_counter.next(), DAP_CHANNEL_CAPACITY + 3);
    for (auto& request : queued) EXPECT_FALSE(poll_dap_value_reply(request).has_value());
}

TEST_F(DapClientTest, AFloodOfEventsWaitsForTheEditorAndKeepsItsOrder) {
    DapClient client = start();
    constexpr int kEvents = 20000;
    auto flood = send(client, "events", json{{"count", kEvents}});
    // The loop waits while the editor takes no event: the reply behind the events waits too,
    // and what is queued for the editor never exceeds the channel.
    ASSERT_TRUE(eventually([&] { return client.events.pending() == DAP_CHANNEL_CAPACITY; }));
    // Time for the loop to run past the limit if it did not hold back.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(poll_dap_value_reply(flood).has_value());
    EXPECT_EQ(client.events.pending(), DAP_CHANNEL_CAPACITY);
    int seen = 0;
    std::optional<std::expected<json, DapError>> done;
    // Under Wine on a loaded machine the events come a few hundred a second.
    ASSERT_TRUE(eventually([&] {
        // Taking events makes room in the channel, which lets the loop read on towards the reply
        // behind them.
        while (auto event = try_recv_dap_event(client)) {
            EXPECT_EQ(event->body["output"], fmt::format("line {}\n", seen));
            ++seen;
        }
        // Polled only until it arrives: a handle gives its outcome once, and a further poll would
        // overwrite it with nothing.
        if (!done) done = poll_dap_value_reply(flood);
        return done.has_value() && seen == kEvents;
    }, std::chrono::seconds(90))) << seen << " events, reply " << done.has_value();
    EXPECT_EQ(*done, json(nullptr));
}

TEST_F(DapClientTest, StandardErrorBecomesBoundedLines) {
    DapClient client = start();
    // Covers CR LF, a CR inside a line that must stay, a line over the length limit, an empty
    // line, and a byte that is not UTF-8, written as $FF because a JSON string cannot carry it
    // raw.
    std::string text = "a\r\nb\nc\rd\n" + std::string(10000, 'x') + "\n\n$FFe\n";
    auto written = send(client, "stderr", json{{"text", text}});
    EXPECT_EQ(value_reply(written), json(nullptr));
    std::vector<std::string> lines;
    ASSERT_TRUE(eventually([&] {
        while (auto line = try_recv_dap_stderr_line(client)) lines.push_back(*line);
        return lines.size() >= 6;
    }));
    // The 10000 byte line keeps its first 8192 bytes and is marked at the end. The last literal is
    // split because e is a hex digit and would otherwise be read as part of the escape before it.
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c\rd", std::string(8192, 'x') + " [truncated]", "",
                                               "\xef\xbf\xbd" "e"}));
}

TEST(DapClosingText, TheStandardErrorTailIsJoinedAndCut) {
    EXPECT_EQ(append_stderr_tail("DAP adapter closed its output", {}), "DAP adapter closed its output");
    EXPECT_EQ(append_stderr_tail("DAP adapter closed its output", {"A", "B"}),
              "DAP adapter closed its output; adapter stderr: A | B");
    std::string long_line = "é" + std::string(4998, 'q');  // 5000 bytes
    std::string cut = append_stderr_tail("f", {long_line});
    // The closing text keeps the end, unlike a single long line, which keeps its start: of 5000
    // bytes the first 904 go and 4096 remain, with the mark in front.
    EXPECT_EQ(cut, "f; adapter stderr: [truncated] " + std::string(4096, 'q'));
    std::string wide = std::string(903, 'q') + "é" + std::string(4095, 'q');  // byte 904 is inside é
    // The cut at 904 would leave the second half of é, so it moves on to 905 and only 4095 bytes
    // remain.
    EXPECT_EQ(append_stderr_tail("f", {wide}), "f; adapter stderr: [truncated] " + std::string(4095, 'q'));
}

}  // namespace
}  // namespace nembra::core

// The Copilot client against the scripted server: start-up, the account states, the server's
// requests and notifications, and shutdown.

#include <gtest/gtest.h>

#include "app/src/ai/claude_key_store.hpp"
#include "app/src/copilot/copilot_indicator.hpp"
#include "app/src/copilot/copilot_messages.hpp"
#include "app/src/copilot/copilot_service.hpp"
#include "app/src/explorer/explorer_state.hpp"
#include "app/src/git/hunk_view_state.hpp"
#include "app/src/services/copilot_client.hpp"
#include "app/tests/copilot/copilot_editor.hpp"
#include "app/tests/copilot/copilot_fake.hpp"
#include "core/src/buffer.hpp"
#include "core/src/lsp/file_uri.hpp"

namespace nembra::app {
namespace {

using namespace std::chrono_literals;
using testing::FakeCopilot;
using testing::is_running;
using testing::json;
using testing::pump_until;
using Clock = std::chrono::steady_clock;

// Gives an empty text in any state but Stopped, so comparing it with an expected message also
// checks that the connection has stopped.
std::string stopped_text(const CopilotClient& client) {
    const auto status = copilot_status_snapshot(client);
    const auto* stopped = std::get_if<copilot_status::Stopped>(&status.connection);
    return stopped ? stopped->message : "";
}

// `id` is JSON rather than a number because JSON-RPC ids may be numbers or texts, and the tests
// use both.
json server_request(const json& id, std::string_view method, json params = json::object()) {
    return json{{"jsonrpc", "2.0"}, {"id", id}, {"method", std::string(method)}, {"params", std::move(params)}};
}
// Has no id, which is what makes a JSON-RPC message a notification: no response to it is due.
json server_notification(std::string_view method, json params) {
    return json{{"jsonrpc", "2.0"}, {"method", std::string(method)}, {"params", std::move(params)}};
}

// A client connected to a scripted server for the length of one test. `fake` must stay declared
// before `client`: members are initialized in that order and the client is started from
// fake.launch. On destruction the client also goes first, while the fake still exists.
struct RunningCopilot {
    FakeCopilot fake;
    CopilotClient client;
    std::vector<core::Buffer> buffers;

    explicit RunningCopilot(const json& script = testing::signed_in_script())
        : client(start_copilot_server(fake.launch(script), fake.dir.path())) {
        // Waiting for the connection alone would not do: the tests read sign_in, which is decided
        // by the reply to the start-up status check.
        EXPECT_TRUE(pump_until(client, buffers, core::BufferId{}, [&] { return is_running(client) && !client.check_status_request; }));
    }
    // Also runs when a test has already swapped in a default client, so shutting down a client
    // that was never started has to work.
    ~RunningCopilot() { shutdown_copilot_server(std::move(client)); }
    // The server sends these messages of its own; the client is pumped until `done`.
    void server_sends(const json& messages, const std::function<bool()>& done) {
        auto* running = std::get_if<copilot_connection::Running>(&client.connection);
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(running);
        // The array travels as the parameters of `test/ask`, and the scripted server sends its
        // elements back as messages of its own. Tests rely on their order, for example a
        // withdrawal placed before its request.
        core::send_lsp_request(running->client, "test/ask", messages);
        EXPECT_TRUE(pump_until(client, buffers, core::BufferId{}, done));
    }
    // Sends one request of the server and returns the editor's response to it.
    json answer_to(std::string_view method, json params = json::object()) {
        // The first id is 101, which keeps these requests apart from small ids such as 7 that
        // tests write by hand.
        const json id = ++next_id;
        json response;
        server_sends(json::array({server_request(id, method, std::move(params))}), [&] {
            // Null means that no response has arrived yet. A response whose result is null is
            // still an object, so it ends the wait; callers pick "result" or "error" out of the
            // whole message.
            response = fake.response_to(id);
            return !response.is_null();
        });
        return response;
    }
    int next_id = 100;
};

TEST(CopilotStart, AProgramThatCannotBeStartedFailsWithTheLauncherInTheText) {
    nembra::testing::TempDir dir;
    const std::string missing = platform::path_text(dir / "missing" / "server");
    // A bare name is looked up via PATH and the message says so; a command with directories is
    // reported as a path. Each expected text is only the beginning, since the system's own error
    // text comes after it.
    const std::pair<std::string, std::string> cases[] = {
        {"copilot-language-server-not-installed",
         "failed to start Copilot Language Server with configured executable copilot-language-server-not-installed "
         "searched via PATH and arguments [\"--stdio\"]: "},
        {missing,
         "failed to start Copilot Language Server with configured executable path " + missing +
             " and arguments [\"--stdio\"]: "},
    };
    for (const auto& [command, expected] : cases) {
        std::optional<CopilotClient> slot;
        // The slot is filled even though the start fails: the stopped client stays there to hold
        // the error text.
        const std::string status = enable_copilot_service(slot, CopilotLaunch{command, {"--stdio"}, true, false},
                                                          dir.path(), {});
        ASSERT_TRUE(slot);
        const std::string text = stopped_text(*slot);
        EXPECT_TRUE(text.starts_with(expected)) << text;
        EXPECT_GT(text.size(), expected.size()) << "the system's error follows";
        EXPECT_EQ(status, "E: " + text);
        // A failed client does not count as enabled: the command starts it again.
        EXPECT_EQ(enable_copilot_service(slot, CopilotLaunch{command, {"--stdio"}, true, false}, dir.path(), {}),
                  status);
        // Without a server the sign-in is refused, and the account state stays at Checking because
        // no status check was ever answered.
        EXPECT_FALSE(start_copilot_sign_in(*slot));
        auto* sign_in = std::get_if<copilot_sign_in::Checking>(&slot->sign_in);
        EXPECT_TRUE(sign_in);
    }
}

TEST(CopilotStart, InitializeIsFollowedByTheStartUpMessagesAndALocalStatusCheck) {
    RunningCopilot c;
    EXPECT_EQ(c.client.sign_in, CopilotSignInState(copilot_sign_in::SignedIn{"octocat"}));
    // The slice below takes four elements, so fewer would run past the end. Only the first four
    // are compared; more messages may follow them.
    ASSERT_TRUE(c.fake.eventually_received([](const FakeCopilot& f) { return f.methods().size() >= 4; }));
    const auto received = c.fake.received();
    const std::vector<std::string> methods = c.fake.methods();
    const std::vector<std::string> first(methods.begin(), methods.begin() + 4);
    EXPECT_EQ(first, (std::vector<std::string>{"initialize", "initialized", "workspace/didChangeConfiguration",
                                               "checkStatus"}));
    const json& init = received[0]["params"];
    const std::string root_uri = core::file_uri_from_path(c.fake.dir.path());
    // Name and version are written out, so a change to what the client reports about itself must
    // be made here too.
    const json editor = {{"name", "nembra"}, {"version", "0.18.0"}};
    EXPECT_EQ(init["clientInfo"], editor);
    EXPECT_EQ(init["initializationOptions"], (json{{"editorInfo", editor}, {"editorPluginInfo", editor}}));
    EXPECT_EQ(init["rootUri"], root_uri);
    EXPECT_EQ(init["workspaceFolders"],
              json::array({{{"name", platform::path_text(c.fake.dir.path().filename())}, {"uri", root_uri}}}));
    EXPECT_TRUE(init["processId"].is_number_integer());
    // Compared as text, which works because the JSON library's default objects keep their keys
    // sorted; a capability added here must go in its alphabetical place.
    EXPECT_EQ(init["capabilities"].dump(),
              R"({"textDocument":{"synchronization":{"didSave":false,"dynamicRegistration":false}},)"
              R"("window":{"showDocument":{"support":true}},"workspace":{"workspaceFolders":true}})");
    EXPECT_EQ(received[2]["params"], (json{{"settings", json::object()}}));
    // The check at start-up is limited to local information; the checks that follow a device login
    // are sent with false instead.
    EXPECT_EQ(received[3]["params"], (json{{"options", {{"localChecksOnly", true}}}}));
}

TEST(CopilotSignIn, TheStatusCheckDecidesTheFirstAccountState) {
    // Each script holds one reply to checkStatus. "MaybeOk" and "AlreadySignedIn" both count as
    // signed in. A user that is not text, here 5, costs only the account name and not the
    // signed-in state, while a null result reads as signed out.
    const std::pair<json, CopilotSignInState> cases[] = {
        {json{{"checkStatus", {{{"result", {{"status", "MaybeOk"}, {"user", "mona"}}}}}}},
         copilot_sign_in::SignedIn{"mona"}},
        {json{{"checkStatus", {{{"result", {{"status", "AlreadySignedIn"}, {"user", 5}}}}}}},
         copilot_sign_in::SignedIn{std::nullopt}},
        {json{{"checkStatus", {{{"result", {{"status", "NotSignedIn"}}}}}}}, copilot_sign_in::SignedOut{}},
        {json{{"checkStatus", {{{"result", nullptr}}}}}, copilot_sign_in::SignedOut{}},
        // A server without the method: nothing is known.
        {json::object(), copilot_sign_in::Checking{}},
    };
    for (const auto& [script, expected] : cases) {
        // A new server for each case; the constructor returns only after the status check has been
        // dealt with, so sign_in can be read at once.
        RunningCopilot c(script);
        EXPECT_EQ(c.client.sign_in, expected) << script.dump();
    }
}

TEST(CopilotSignIn, TheDeviceFlowGoesFromTheCodeToSignedInThroughRepeatedChecks) {
    const json command = {{"arguments", json::array({"x"})}, {"command", "github.copilot.finishDeviceFlow"},
                          {"title", "Sign in"}};
    // The replies listed for a method are used up in order: the first checkStatus reply answers
    // the start-up check, the second the first check after the device login, and the third, with
    // "OK", the repeated one.
    RunningCopilot c({{"checkStatus",
                       {{{"result", {{"status", "NotSignedIn"}}}},
                        {{"result", {{"status", "NotSignedIn"}}}},
                        {{"result", {{"status", "OK"}, {"user", "octocat"}}}}}},
                      {"signIn",
                       {{{"result",
                          {{"status", "PromptUserDeviceFlow"}, {"userCode", "ABCD-1234"},
                           {"verificationUri", "https://github.com/login/device"}, {"command", command}}}}}},
                      {"signOut", {{{"result", nullptr}}}}});
    EXPECT_EQ(c.client.sign_in, CopilotSignInState(copilot_sign_in::SignedOut{}));
    EXPECT_FALSE(finish_copilot_sign_in(c.client)) << "no sign-in to continue yet";

    ASSERT_TRUE(start_copilot_sign_in(c.client));
    EXPECT_EQ(c.client.sign_in, CopilotSignInState(copilot_sign_in::InProgress{}));
    EXPECT_FALSE(start_copilot_sign_in(c.client)) << "one signIn at a time";
    // sign_in_request stays set until the reply is handled, so its absence means that the code and
    // the page address have been taken over into sign_in.
    ASSERT_TRUE(pump_until(c.client, c.buffers, core::BufferId{}, [&] { return !c.client.sign_in_request; }));
    EXPECT_EQ(c.client.sign_in, CopilotSignInState(copilot_sign_in::PendingDeviceLogin{
                                    "ABCD-1234", "https://github.com/login/device"}));

    // The client is given the time as an argument. Working from a fixed t0 tests the one-second
    // interval exactly and without waiting for it.
    const Clock::time_point t0 = Clock::now();
    ASSERT_TRUE(finish_copilot_sign_in(c.client, t0));
    EXPECT_EQ(c.client.sign_in, CopilotSignInState(copilot_sign_in::InProgress{}));
    ASSERT_TRUE(pump_until(c.client, c.buffers, core::BufferId{}, [&] { return !c.client.check_status_request; }, t0));
    EXPECT_EQ(c.client.sign_in, CopilotSignInState(copilot_sign_in::InProgress{})) << "not signed in yet";
    // The reply was handled at t0, so the next check is due at t0 + 1s. One millisecond before
    // that, handling messages sends nothing; at t0 + 1s it sends the check whose reply is "OK".
    EXPECT_EQ(c.client.next_status_check, t0 + 1s);
    handle_copilot_messages(c.client, c.buffers, core::BufferId{}, t0 + 999ms);
    EXPECT_FALSE(c.client.check_status_request) << "the next check is not due yet";
    ASSERT_TRUE(pump_until(c.client, c.buffers, core::BufferId{},
                           [&] { return std::holds_alternative<copilot_sign_in::SignedIn>(c.client.sign_in); },
                           t0 + 1s));
    EXPECT_EQ(c.client.sign_in, CopilotSignInState(copilot_sign_in::SignedIn{"octocat"}));

    const auto execute = c.fake.with_method("workspace/executeCommand");
    // Two status checks follow, but the command is run once: only the check is repeated. The
    // server's command object goes back unchanged, title included.
    ASSERT_EQ(execute.size(), 1u);
    EXPECT_EQ(execute[0]["params"], command);
    std::vector<json> checks;
    for (const json& m : c.fake.with_method("checkStatus")) checks.push_back(m["params"]["options"]["localChecksOnly"]);
    // One entry for each check: true at start-up, then false for the two made during the device
    // login, which must not be limited to local information.
    EXPECT_EQ(checks, (std::vector<json>{true, false, false}));

    ASSERT_TRUE(sign_out_copilot(c.client));
    // Refused because the first sign-out still waits for its reply; the account becomes signed out
    // once that reply is handled.
    EXPECT_FALSE(sign_out_copilot(c.client));
    ASSERT_TRUE(pump_until(c.client, c.buffers, core::BufferId{}, [&] { return !c.client.sign_out_request; }));
    EXPECT_EQ(c.client.sign_in, CopilotSignInState(copilot_sign_in::SignedOut{}));
    // The server's schema rejects null parameters for both.
    for (const char* method : {"signIn", "signOut"}) {
        const auto sent = c.fake.with_method(method);
        ASSERT_EQ(sent.size(), 1u) << method;
        EXPECT_EQ(sent[0]["params"], json::object()) << method;
    }
}

// A reply with nothing to go on (null, or neither a code nor a command) is a failed sign-in:
// through the Health screen's account row, Enter signs in again.
TEST(CopilotSignIn, ASignInReplyWithoutCodeOrCommandLeavesTheAccountSignedOut) {
    for (const json& result : {json(nullptr), json{{"status", "PromptUserDeviceFlow"}}}) {
        SCOPED_TRACE(result.dump());
        testing::CopilotEditor e("x = 1\n",
                                 {{"checkStatus", {{{"result", {{"status", "NotSignedIn"}}}}}},
                                  {"signIn", {{{"result", result}}}}},
                                 {100, 30});
        e.editor->ex("health");
        // The search moves to the account row and the next Enter ends the search, so that the
        // Enter pressed in the loop acts on that row.
        e.editor->type("/signed out; press Enter");
        e.key(KeyEvent::key(KeyCode::Enter));
        // The second round shows that a failed sign-in leaves nothing behind that blocks another:
        // the server must have received one signIn after the first Enter and two after the second.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            e.key(KeyEvent::key(KeyCode::Enter));
            ASSERT_TRUE(e.received([&](const FakeCopilot& f) { return f.with_method("signIn").size() == std::size_t(attempt); }));
            // The server having the request is not enough; the state is only settled once the
            // editor has handled the reply and cleared sign_in_request.
            ASSERT_TRUE(e.turns_until([&] { return !e.client().sign_in_request; }));
            EXPECT_EQ(e.client().sign_in, CopilotSignInState(copilot_sign_in::SignedOut{}));
            EXPECT_FALSE(e.client().sign_in_command);
            // One more turn, so that the screen read below is drawn from the state after the
            // reply.
            e.editor->turn();
            EXPECT_NE(e.editor->screen().find("signed out; press Enter to sign in"), std::string::npos) << e.editor->screen();
        }
    }
}

TEST(CopilotServerRequests, EachMethodGetsItsAnswer) {
    RunningCopilot c;
    // Refusing an edit is a normal result with `applied` false and a reason, not a protocol error.
    // The registration and progress requests expect no value back.
    const std::pair<std::string, json> cases[] = {
        {"workspace/applyEdit", json{{"applied", false}, {"failureReason", "nembra does not allow Copilot to edit files"}}},
        {"client/registerCapability", nullptr},
        {"client/unregisterCapability", nullptr},
        {"window/workDoneProgress/create", nullptr},
        {"workspace/workspaceFolders", json::array({c.client.workspace_folder})},
        {"workspace/configuration", json::array()},
    };
    for (const auto& [method, result] : cases) EXPECT_EQ(c.answer_to(method)["result"], result) << method;
    // The protocol wants one value per requested item, in the same order. Three items give three
    // nulls, and the request without items in the table above gives an empty array.
    EXPECT_EQ(c.answer_to("workspace/configuration", {{"items", json::array({1, 2, 3})}})["result"],
              json::array({nullptr, nullptr, nullptr}));
    // -32601 is the JSON-RPC code for a method that is not found. Unknown requests are still
    // answered, since the server may be waiting for a response.
    EXPECT_EQ(c.answer_to("copilot/unknown")["error"],
              (json{{"code", -32601}, {"message", "unsupported server request copilot/unknown"}}));
}

TEST(CopilotServerRequests, OnlyAnExternalWebPageIsOpened) {
    RunningCopilot c;
    std::vector<std::string> opened;
    // Stands in for the browser: it records the address and reports success, so no page is opened
    // by the test.
    c.client.open_page = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    EXPECT_EQ(c.answer_to("window/showDocument", {{"external", true}, {"uri", "https://github.com/login/device"}})["result"],
              (json{{"success", true}}));
    EXPECT_EQ(opened, std::vector<std::string>{"https://github.com/login/device"});
    EXPECT_EQ(c.client.sign_in, CopilotSignInState(copilot_sign_in::SignedIn{"octocat"}));

    // One reason for each refusal: `external` is false, the scheme is in capitals, the scheme is
    // not a web one, and `external` is left out, which counts as false.
    const json refused[] = {
        {{"external", false}, {"uri", "https://github.com/login/device"}},
        {{"external", true}, {"uri", "HTTPS://github.com/login/device"}},
        {{"external", true}, {"uri", "file:///etc/passwd"}},
        {{"uri", "https://github.com/login/device"}},
    };
    for (const json& params : refused) {
        // Set back before each case, so that the Failed state found below comes from this request
        // and not from the one before.
        c.client.sign_in = copilot_sign_in::SignedOut{};
        EXPECT_EQ(c.answer_to("window/showDocument", params)["result"], (json{{"success", false}})) << params.dump();
        EXPECT_EQ(c.client.sign_in,
                  CopilotSignInState(copilot_sign_in::Failed{"could not open the GitHub device-login page"}));
    }
    // Still the single page opened at the start: none of the refused addresses reached the opener.
    EXPECT_EQ(opened.size(), 1u);
    c.client.open_page = [](const std::string&) { return false; };
    EXPECT_EQ(c.answer_to("window/showDocument", {{"external", true}, {"uri", "http://x.invalid/"}})["result"],
              (json{{"success", false}}))
        << "an opener that does not start";
}

TEST(CopilotServerRequests, TheServerCanWithdrawARequestBeforeAndAfterItArrives) {
    RunningCopilot c;
    // -32800 is the code the Language Server Protocol sets aside for cancelled requests.
    const json cancelled = {{"code", -32800}, {"message", "request cancelled by Copilot Language Server"}};
    // Withdrawn before it arrived: refused without looking at the method.
    c.server_sends(json::array({server_notification("$/cancelRequest", {{"id", 7}}),
                                server_request(7, "window/showMessageRequest", {{"message", "never shown"}})}),
                   [&] { return !c.fake.response_to(7).is_null(); });
    // The withdrawal came first and had to be kept until request 7 arrived. The refusal is the
    // same as for a prompt withdrawn while it waits, and the user is never asked.
    EXPECT_EQ(c.fake.response_to(7)["error"], cancelled);
    EXPECT_TRUE(c.client.pending_prompts.empty());

    // Withdrawn while waiting for the user.
    c.server_sends(json::array({server_request("p", "window/showMessageRequest", {{"message", "Sign in?"}})}),
                   [&] { return c.client.pending_prompts.size() == 1; });
    // This id is a text and the one above a number; withdrawal has to match both kinds. The
    // waiting prompt is removed, and the request still gets a response, namely the error.
    c.server_sends(json::array({server_notification("$/cancelRequest", {{"id", "p"}})}),
                   [&] { return !c.fake.response_to("p").is_null(); });
    EXPECT_EQ(c.fake.response_to("p")["error"], cancelled);
    EXPECT_TRUE(c.client.pending_prompts.empty());

    // Withdrawn after it was answered, or without a usable id: nothing changes.
    const std::size_t before = c.fake.received().size();
    // Nothing can be seen to happen after these three, so the wait ends at once. Request 7 has
    // been answered already, 1.5 is neither a whole number nor a text, and the last one has no id
    // at all.
    c.server_sends(json::array({server_notification("$/cancelRequest", {{"id", 7}}),
                                server_notification("$/cancelRequest", {{"id", 1.5}}),
                                server_notification("$/cancelRequest", json::object())}),
                   [] { return true; });
    c.answer_to("client/registerCapability");  // a marker that everything before it was handled
    EXPECT_EQ(c.fake.received().size(), before + 3) << "the two test/ask requests and the marker's answer only";
    // An id left in this list would make a later request with the same id be refused unseen, as
    // happened to request 7 at the start, so withdrawals that come too late must not be kept.
    EXPECT_TRUE(c.client.cancelled_server_requests.empty());
}

TEST(CopilotServerRequests, AMessageRequestWaitsForItsAnswer) {
    RunningCopilot c;
    // The first request has no message and its actions are not a list, so it gets a stock text and
    // no choices. The second mixes a bare text with a proper action object.
    c.server_sends(json::array({server_request(1, "window/showMessageRequest", {{"actions", 3}}),
                                server_request(2, "window/showMessageRequest",
                                               {{"message", "Pick"}, {"actions", json::array({"a", {{"title", "b"}}})}})}),
                   [&] { return c.client.pending_prompts.size() == 2; });
    EXPECT_EQ(c.client.pending_prompts[0].message, "Copilot requires a response");
    EXPECT_TRUE(c.client.pending_prompts[0].actions.empty());
    // The status message follows the newest question, while the snapshot offers the oldest one,
    // which is the next to be answered.
    EXPECT_EQ(c.client.status_message, "Pick");
    EXPECT_EQ(copilot_status_snapshot(c.client).prompt->id, core::RequestId(std::int64_t{1}));

    // Answers go to the question at the front. Request 1 has no actions, so index 4 chooses
    // nothing and sends null; the next call then reaches request 2. There, index 1 is "b", because
    // the bare "a" keeps its place at index 0.
    ASSERT_TRUE(answer_copilot_message_request(c.client, 4));  // out of range: null
    ASSERT_TRUE(answer_copilot_message_request(c.client, 1));
    EXPECT_FALSE(answer_copilot_message_request(c.client, 0)) << "nothing left";
    ASSERT_TRUE(c.fake.eventually_received([](const FakeCopilot& f) { return !f.response_to(2).is_null(); }));
    EXPECT_EQ(c.fake.response_to(1)["result"], nullptr);
    EXPECT_EQ(c.fake.response_to(2)["result"], (json{{"title", "b"}}));
}

TEST(CopilotServerRequests, QuestionsBeyondTheBoundAreDismissedAtOnce) {
    RunningCopilot c;
    json flood = json::array();
    // The loop includes the bound itself: ids run from 0 up to the bound, which is one question
    // more than may wait.
    for (std::size_t i = 0; i <= kMaxWaitingCopilotPrompts; ++i)
        flood.push_back(server_request(static_cast<int>(i), "window/showMessageRequest", {{"message", "?"}}));
    // The last question is the one that does not fit, so its response is the sign that the whole
    // flood has been handled.
    c.server_sends(flood, [&] { return !c.fake.response_to(static_cast<int>(kMaxWaitingCopilotPrompts)).is_null(); });
    EXPECT_EQ(c.client.pending_prompts.size(), kMaxWaitingCopilotPrompts);
    // Dismissed with a null result, the same answer the server gets when a user picks none of the
    // actions.
    EXPECT_EQ(c.fake.response_to(static_cast<int>(kMaxWaitingCopilotPrompts))["result"], nullptr);
    EXPECT_TRUE(c.fake.response_to(0).is_null()) << "the first still waits for the user";
}

TEST(CopilotNotifications, StatusAndErrorLogsAreKept) {
    RunningCopilot c;
    const json command = {{"command", "c"}, {"title", "Fix"}};
    c.server_sends(json::array({server_notification("didChangeStatus", {{"busy", true},
                                                                        {"message", "Working"},
                                                                        {"kind", "Warning"},
                                                                        {"command", command}})}),
                   [&] { return c.client.busy; });
    // The snapshot tells only that a command exists; running it goes through the client itself.
    CopilotStatus status = copilot_status_snapshot(c.client);
    EXPECT_EQ(status.message, "Working");
    EXPECT_EQ(status.status_kind, CopilotStatusKind::Warning);
    EXPECT_TRUE(status.has_status_command);

    // Each status replaces the one before it as a whole. The missing message clears "Working",
    // "yes" is not a boolean and so counts as not busy, and "warning" is not recognized because
    // kinds are matched with their capital letter.
    c.server_sends(json::array({server_notification("didChangeStatus", {{"busy", "yes"}, {"kind", "warning"}})}),
                   [&] { return !c.client.status_message; });
    EXPECT_FALSE(c.client.busy);
    EXPECT_EQ(c.client.status_kind, CopilotStatusKind::Unrecognized);
    EXPECT_FALSE(run_copilot_status_command(c.client)) << "the command went with its status";

    // In the protocol, log type 3 is information and type 1 is an error. The previous status
    // cleared the message, so the value waited for can only come from these logs.
    c.server_sends(json::array({server_notification("window/logMessage", {{"type", 3}, {"message", "info"}}),
                                server_notification("window/logMessage", {{"type", 1}, {"message", "boom"}})}),
                   [&] { return c.client.status_message.has_value(); });
    // The user sees a fixed text; neither the server's "boom" nor the information line is shown.
    EXPECT_EQ(c.client.status_message, "Copilot Language Server reported an error");
    EXPECT_EQ(c.client.status_kind, CopilotStatusKind::Error);
}

TEST(CopilotConnection, AServerThatDiesIsReportedAndItsPromptsGo) {
    RunningCopilot c;
    c.server_sends(json::array({server_request(1, "window/showMessageRequest", {{"message", "Sign in?"}})}),
                   [&] { return !c.client.pending_prompts.empty(); });
    auto* running = std::get_if<copilot_connection::Running>(&c.client.connection);
    ASSERT_TRUE(running);
    // Makes the scripted server end without a shutdown exchange, so the client finds out only by
    // losing the connection.
    core::send_lsp_request(running->client, "test/crash", nullptr);
    ASSERT_TRUE(pump_until(c.client, c.buffers, core::BufferId{}, [&] { return !is_running(c.client); }));
    EXPECT_EQ(stopped_text(c.client), "Copilot Language Server stopped unexpectedly");
    // The account state takes the same text as the connection, so an earlier signed-in state does
    // not outlive the server.
    EXPECT_EQ(c.client.sign_in, CopilotSignInState(copilot_sign_in::Failed{"Copilot Language Server stopped unexpectedly"}));
    EXPECT_TRUE(c.client.pending_prompts.empty());
    EXPECT_FALSE(start_copilot_sign_in(c.client));

    // A prompt left over after the stop is dropped when answered.
    c.client.pending_prompts.push_back(CopilotPrompt{std::int64_t{9}, "late", {}});
    // Counts as answered although no server is left to receive it; otherwise the question could
    // never be got rid of.
    EXPECT_TRUE(answer_copilot_message_request(c.client, std::nullopt));
    EXPECT_TRUE(c.client.pending_prompts.empty());
}

TEST(CopilotConnection, APromptCannotBeAnsweredWhileTheServerStarts) {
    FakeCopilot fake;
    // In the "silent" mode the client does not get past Starting, even after its messages have
    // been handled once.
    CopilotClient client = start_copilot_server(fake.launch({}, "silent"), fake.dir.path());
    handle_copilot_messages(client, {}, core::BufferId{}, Clock::now());
    ASSERT_TRUE(std::holds_alternative<copilot_connection::Starting>(client.connection));
    EXPECT_EQ(copilot_status_snapshot(client).connection, CopilotStatusConnection(copilot_status::Starting{}));
    client.pending_prompts.push_back(CopilotPrompt{std::int64_t{1}, "first", {}});
    // Refused and kept, unlike after a stop, where the question is dropped: a server that is still
    // starting may yet be able to take the answer.
    EXPECT_FALSE(answer_copilot_message_request(client, std::nullopt));
    EXPECT_EQ(client.pending_prompts.front().message, "first");
    shutdown_copilot_server(std::move(client));  // sends nothing and does not wait
}

TEST(CopilotConnection, ShutdownAnswersPromptsClosesDocumentsAndDoesNotWaitForAnUnresponsiveServer) {
    json script = testing::signed_in_script();
    script["shutdown"] = json::array({{{"hold", true}}});  // never answered
    auto c = std::make_unique<RunningCopilot>(script);
    core::Buffer file = core::buffer_from_text("x\n");
    file.path = c->fake.dir / "a.txt";
    c->buffers.push_back(std::move(file));
    // Pumping also opens the buffer as a document with the server. Both conditions are needed,
    // since the shutdown below must find a question to answer and a document to close.
    c->server_sends(json::array({server_request(3, "window/showMessageRequest", {{"message", "?"}})}),
                    [&] { return !c->client.pending_prompts.empty() && !c->client.documents.empty(); });
    const FakeCopilot& fake = c->fake;
    const auto start = Clock::now();
    // The default client left in its place gives the fixture's destructor something to shut down
    // without ending the same connection twice. The fixture stays alive, so the fake's record can
    // still be read.
    shutdown_copilot_server(std::exchange(c->client, CopilotClient{}));
    // The server never answers `shutdown`, so a client that waited for the reply without a limit
    // would hang here; the bound leaves room for a slow machine.
    EXPECT_LT(Clock::now() - start, 10s);
    ASSERT_TRUE(fake.eventually_received([](const FakeCopilot& f) { return !f.with_method("shutdown").empty(); }));
    std::vector<std::string> tail;
    for (const json& m : fake.received()) {
        const std::string method = m.value("method", "response");
        if (method == "response" || method == "textDocument/didClose" || method == "shutdown") tail.push_back(method);
    }
    // The order matters: the open question is answered and the document closed before `shutdown`,
    // after which a server is not expected to handle further requests.
    EXPECT_EQ(tail, (std::vector<std::string>{"response", "textDocument/didClose", "shutdown"}));
    EXPECT_EQ(fake.response_to(3)["result"], nullptr);
}

TEST(CopilotIndicator, ErrorsFirstThenWhatTheAccountNeeds) {
    using namespace copilot_sign_in;
    // Builds a status from just the fields the indicator depends on; unless a case says otherwise
    // the kind is Normal and the server is not busy.
    auto state = [](CopilotStatusConnection connection, CopilotSignInState sign_in,
                    CopilotStatusKind kind = CopilotStatusKind::Normal, bool busy = false) {
        CopilotStatus s;
        s.connection = std::move(connection);
        s.sign_in = std::move(sign_in);
        s.status_kind = kind;
        s.busy = busy;
        return copilot_indicator(s);
    };
    const copilot_status::Running running;
    // A stopped server or an error status wins over an account that is signed in.
    EXPECT_EQ(state(copilot_status::Stopped{"gone"}, SignedIn{}), IndicatorState::Error);
    EXPECT_EQ(state(running, SignedIn{}, CopilotStatusKind::Error), IndicatorState::Error);
    // While the server starts, a signed-out account is still Pending; the same account shows
    // Attention at the end of this list, once the server is running.
    EXPECT_EQ(state(copilot_status::Starting{}, SignedOut{}), IndicatorState::Pending);
    EXPECT_EQ(state(running, PendingDeviceLogin{}), IndicatorState::Pending);
    // Signed in is not enough for Ready: an inactive status, or a busy server with a normal one,
    // still shows Attention.
    EXPECT_EQ(state(running, SignedIn{}, CopilotStatusKind::Inactive), IndicatorState::Attention);
    EXPECT_EQ(state(running, SignedIn{}, CopilotStatusKind::Normal, true), IndicatorState::Attention);
    EXPECT_EQ(state(running, SignedIn{}), IndicatorState::Ready);
    EXPECT_EQ(state(running, Checking{}), IndicatorState::Pending);
    EXPECT_EQ(state(running, SignedOut{}), IndicatorState::Attention);
}

TEST(CopilotIds, TheRememberedIdsAreBounded) {
    std::deque<core::RequestId> ids;
    // Adds 257 ids, 0 to 256, to a list that keeps 256, so the oldest one, 0, is pushed out and 1
    // becomes the front.
    for (std::int64_t i = 0; i < 257; ++i) remember_request_id(ids, i);
    EXPECT_EQ(ids.size(), 256u);
    EXPECT_FALSE(request_id_remembered(ids, std::int64_t{0}));
    EXPECT_TRUE(request_id_remembered(ids, std::int64_t{1}));
    // An id that is already there is not added again. Had 5 been appended a second time, 1 would
    // have been pushed out and the front would be 2, with the size still 256.
    remember_request_id(ids, std::int64_t{5});
    EXPECT_EQ(ids.size(), 256u);
    EXPECT_EQ(ids.front(), core::RequestId(std::int64_t{1}));
    EXPECT_FALSE(request_id_remembered(ids, std::string("5"))) << "a number and a text are different ids";
}

}  // namespace
}  // namespace nembra::app

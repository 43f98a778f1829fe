// Copilot suggestions in the completion menu: when a request can be made, and through the real
// run loop against the scripted server, the items shown, told, accepted, refused and outdated.

#include <gtest/gtest.h>

#include "app/src/ai/claude_key_store.hpp"
#include "app/src/completion/completion_menu.hpp"
#include "app/src/editor/copilot_completion.hpp"
#include "app/src/git/hunk_view_state.hpp"
#include "app/tests/copilot/copilot_editor.hpp"
#include "app/tests/copilot/copilot_fake.hpp"
#include "core/src/lsp/file_uri.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

using testing::CopilotEditor;
using testing::FakeCopilot;
using testing::json;

// Both ends of the range lie on the same `line`, so item("42", 0, 4, 4) is an empty range, an
// insertion at column 4. `extra` is copied in first, so an "insertText" or "range" in it would be
// overwritten by the arguments.
json item(std::string text, int line, int start, int end, json extra = json::object()) {
    json out = extra;
    out["insertText"] = std::move(text);
    out["range"] = {{"start", {{"line", line}, {"character", start}}}, {"end", {{"line", line}, {"character", end}}}};
    return out;
}
// One scripted reply in its object form, {"result": {"items": [...]}}. Tests that need another
// shape, such as a bare list or a null result, write the reply out themselves.
json items(json list) { return json{{"result", {{"items", std::move(list)}}}}; }

// The scripted server answers inlineCompletion requests with `replies` in turn.
json completion_script(json replies) {
    // The sign-in script is the base because a request is refused until the account check has
    // succeeded.
    json script = testing::signed_in_script();
    script["textDocument/inlineCompletion"] = std::move(replies);
    return script;
}

TEST(CopilotCompletion, ARequestIsRefusedUntilTheBufferIsSynchronisedAndSignedIn) {
    FakeCopilot fake;
    CopilotClient client = start_copilot_server(fake.launch(), fake.dir.path());
    // Folds success and failure into one string, so that each case below is a plain text
    // comparison.
    auto refusal = [&](core::BufferId buffer, std::uint64_t version) {
        auto r = request_copilot_inline_completion(client, buffer, version, core::LspPosition{}, 4, true);
        return r ? std::string("sent") : r.error();
    };
    // No message has been handled yet, so the connection is still starting. That answer comes even
    // for a buffer id that belongs to no buffer.
    EXPECT_EQ(refusal(core::BufferId{}, 1), "Copilot Language Server is still initializing");
    std::vector<core::Buffer> buffers;
    buffers.push_back(core::buffer_from_text("x = 1\n"));
    buffers.back().path = fake.dir / "a.py";
    buffers.push_back(core::buffer_from_text("scratch\n"));
    // Waits for the document as well as the end of the status check: the first makes buffer 0
    // eligible, the second leaves no check pending while the states are set by hand below.
    ASSERT_TRUE(testing::pump_until(client, buffers, buffers[0].id(), [&] { return !client.documents.empty() && !client.check_status_request; }));
    const std::uint64_t version = buffers[0].version();

    using namespace copilot_sign_in;
    // Signed in comes last on purpose: the loop leaves the client in that state, and the checks
    // after it depend on it. The text of a failure gets a prefix here, "boom" becoming "Copilot
    // authentication failed: boom".
    const std::pair<CopilotSignInState, std::string> states[] = {
        {Checking{}, "Copilot authentication status is still being checked"},
        {SignedOut{}, "Copilot is signed out; use :health to sign in"},
        {PendingDeviceLogin{"C", std::nullopt}, "Copilot sign-in is still in progress; use :health to continue"},
        {InProgress{}, "Copilot sign-in is still in progress; use :health to continue"},
        {copilot_sign_in::Failed{"boom"}, "Copilot authentication failed: boom"},
        {SignedIn{}, "sent"},
    };
    for (const auto& [state, expected] : states) {
        client.sign_in = state;
        EXPECT_EQ(refusal(buffers[0].id(), version), expected);
    }
    // The scratch buffer has no path, so the pump opened no document for it.
    EXPECT_EQ(refusal(buffers[1].id(), buffers[1].version()),
              "Copilot has not synchronized this buffer; only path-backed buffers are eligible");
    // The edit moves the buffer's version past the one last synchronized. A single pump turn
    // brings the document up to date, and the same request then goes out.
    buffers[0].replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "y");
    EXPECT_EQ(refusal(buffers[0].id(), buffers[0].version()), "Copilot document synchronization is catching up; retry Ctrl-Space");
    handle_copilot_messages(client, buffers, buffers[0].id(), std::chrono::steady_clock::now());
    EXPECT_EQ(refusal(buffers[0].id(), buffers[0].version()), "sent");

    // Unlike a sign-in failure, a connection failure is reported word for word, without a prefix.
    client.connection = copilot_connection::Failed{"Copilot initialization failed: transport error: x"};
    EXPECT_EQ(refusal(buffers[0].id(), buffers[0].version()), "Copilot initialization failed: transport error: x");
    shutdown_copilot_server(std::move(client));
}

TEST(CopilotCompletion, ASuggestionIsShownToldOnceAndAcceptedWithItsCommand) {
    const json command = {{"arguments", json::array({"id-1"})}, {"command", "github.copilot.didAcceptCompletionItem"},
                          {"title", "Accept"}};
    CopilotEditor e("def add(a, b):\n    ret\n",
                    completion_script(json::array({items(json::array({item("return a + b", 1, 4, 7, {{"command", command}, {"uuid", "u-1"}}),
                                                    item("return a - b\n# done", 1, 4, 7),
                                                    item("elsewhere", 0, 0, 1)}))})));
    e.editor->type("jA");
    e.ctrl_space();
    ASSERT_TRUE(e.turns_until([&] { return e.menu() && e.menu()->candidates.size() == 2; })) << e.status();
    const auto& candidates = e.menu()->candidates;
    EXPECT_EQ(candidates[0].label, "return a + b");
    EXPECT_EQ(candidates[1].label, "return a - b");
    EXPECT_EQ(candidates[1].detail, "\u2026 (+1 line)");
    EXPECT_EQ(candidates[0].source, CompletionSource::Copilot);
    ASSERT_TRUE(e.turns_until([&] { return e.status() == "Copilot added 2 suggestion(s) to the completion list"; }));
    EXPECT_NE(e.editor->screen().find("return a + b"), std::string::npos) << e.editor->screen();

    // The selected suggestion is told once per menu, with what the editor does not read.
    ASSERT_TRUE(e.received(
        [](const FakeCopilot& f) { return !f.with_method("textDocument/didShowCompletion").empty(); }));
    // Down selects the second item, which is told for the first time; Up goes back to one already
    // told. That makes two notifications, not three.
    e.key(KeyEvent::key(KeyCode::Down));
    e.key(KeyEvent::key(KeyCode::Up));
    ASSERT_TRUE(e.received(
        [](const FakeCopilot& f) { return f.with_method("textDocument/didShowCompletion").size() == 2; }));
    const auto shown = e.fake.with_method("textDocument/didShowCompletion");
    EXPECT_EQ(shown[0]["params"]["item"],
              (json{{"command", command},
                    {"insertText", "return a + b"},
                    {"range", {{"end", {{"character", 7}, {"line", 1}}}, {"start", {{"character", 4}, {"line", 1}}}}},
                    {"uuid", "u-1"}}));
    // An item that came without a command is handed back with an explicit null.
    EXPECT_EQ(shown[1]["params"]["item"]["command"], nullptr);

    e.key(KeyEvent::key(KeyCode::Enter));
    EXPECT_EQ(e.editor->text(), "def add(a, b):\n    return a + b\n");
    ASSERT_TRUE(e.received(
        [](const FakeCopilot& f) { return !f.with_method("workspace/executeCommand").empty(); }));
    // The command goes back whole, its title included.
    EXPECT_EQ(e.fake.with_method("workspace/executeCommand")[0]["params"], command);
    const auto requests = e.fake.with_method("textDocument/inlineCompletion");
    // Moving the selection and accepting an item ask the server for nothing new.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["params"],
              (json{{"context", {{"triggerKind", 1}}},
                    {"formattingOptions", {{"insertSpaces", true}, {"tabSize", 2}}},
                    {"position", {{"character", 7}, {"line", 1}}},
                    {"textDocument", {{"uri", core::file_uri_from_path(e.fake.dir / "main.py")}, {"version", 1}}}}));
}

TEST(CopilotCompletion, EmptyRefusedAndMalformedRepliesSayWhy) {
    CopilotEditor e("x = \n", completion_script(json::array({json{{"result", json::object()}}, items(json::array()),
                                                             json{{"result", nullptr}},
                                                             items(json::array({item("nowhere", 7, 0, 1)})),
                                                             json{{"result", "nonsense"}}})));
    e.editor->type("A");
    const std::string expected[] = {
        "Copilot returned no suggestion for this position",
        "Copilot returned no suggestion for this position",
        "Copilot returned no suggestion for this position",
        "Copilot returned 1 suggestion(s), but their edit ranges were invalid for the current cursor",
        "Copilot completion request failed: invalid response: an inline completion result is neither an object nor a "
        "list",
    };
    for (const std::string& text : expected) {
        // The first three texts are equal, so without the reset a round could pass on the status
        // left by the one before.
        e.editor->state->status_message.reset();
        e.ctrl_space();
        EXPECT_TRUE(e.turns_until([&] { return e.status() == text; })) << e.status();
        // The menu has to be gone before the next round, so that its Ctrl-Space starts afresh.
        EXPECT_TRUE(e.turns_until([&] { return !e.menu(); }));
    }
}

// The protocol lets a server leave the range out, and answer with a bare list: the text goes in
// at the cursor, and the item is handed back without a range.
TEST(CopilotCompletion, AnItemWithoutARangeIsInsertedAtTheCursor) {
    CopilotEditor e("x = \n", completion_script(json::array({json{{"result", json::array({{{"insertText", "42"}}})}}})));
    e.editor->type("A");
    e.ctrl_space();
    ASSERT_TRUE(e.turns_until([&] { return e.menu() && e.menu()->candidates.size() == 1; })) << e.status();
    ASSERT_TRUE(e.received(
        [](const FakeCopilot& f) { return !f.with_method("textDocument/didShowCompletion").empty(); }));
    // The range is absent rather than null, while the missing command is null.
    EXPECT_EQ(e.fake.with_method("textDocument/didShowCompletion")[0]["params"]["item"],
              (json{{"command", nullptr}, {"insertText", "42"}}));
    e.key(KeyEvent::key(KeyCode::Enter));
    EXPECT_EQ(e.editor->text(), "x = 42\n");
}

TEST(CopilotCompletion, AReplyAboutTextThatChangedIsDropped) {
    // The reply is held back until the text changes, then sent for the old text.
    CopilotEditor e("x = \n", completion_script(json::array(
                                  {{{"result", {{"items", json::array({item("42", 0, 4, 4)})}}}, {"hold", true}}})));
    e.editor->type("A");
    e.ctrl_space();
    ASSERT_TRUE(e.menu());
    // The request must have reached the server before the text changes, or there would be no held
    // reply to outdate.
    ASSERT_TRUE(e.received(
        [](const FakeCopilot& f) { return !f.with_method("textDocument/inlineCompletion").empty(); }));
    e.editor->type("7");
    // Typing both cancels the request and synchronizes the new text.
    ASSERT_TRUE(e.received([](const FakeCopilot& f) {
        return !f.with_method("$/cancelRequest").empty() && !f.with_method("textDocument/didChange").empty();
    }));
    // That nothing appears cannot be waited for, so a fixed number of turns gives the late reply
    // its chance to be handled.
    for (int i = 0; i < 20; ++i) e.editor->turn();
    EXPECT_FALSE(e.menu());
    EXPECT_EQ(e.editor->text(), "x = 7\n");
}

}  // namespace
}  // namespace nembra::app

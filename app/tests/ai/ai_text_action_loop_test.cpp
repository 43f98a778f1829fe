// The grammar and clarity actions and the Claude key commands through the real run loop: the
// Claude provider built at set-up talks to the local HTTPS server of the download tests, with
// the key in a store of the test's own.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/src/ai/ai_text_action.hpp"
#include "app/src/ai/copilot_cli_provider.hpp"
#include "app/src/explorer/workspaces_view.hpp"
#include "app/src/loop/question_table.hpp"
#include "app/tests/ai/memory_key_store.hpp"
#include "app/tests/installs/https_fixture.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::app {
namespace {

using namespace std::chrono_literals;

// The first line is the misspelt one the actions rewrite. The second holds three spaces only:
// selecting it gives a blank selection, and deleting one character there changes the buffer
// without touching the first line.
constexpr std::string_view kText = "teh cat sat\n   \nsecond line\n";

KeyEvent esc() { return KeyEvent::key(KeyCode::Esc); }
KeyEvent ctrl_c() { return KeyEvent::chr(U'c', modifier::Control); }

// Types ":" and the command and Enter, from whatever mode the editor is in.
void run_command(Editor& editor, std::string_view command) { editor.ex(command); }

// Turns without input until `done`, the way the loop turns while the user waits.
bool turns_until(Editor& editor, const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
    // The steady clock keeps the limit independent of changes to the system time. `done` is asked
    // before the first turn, so a condition that already holds returns true without turning the
    // loop. Past the limit the answer is false, so the caller's assertion fails instead of the
    // test hanging.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        editor.turn();
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// A missing status reads as an empty string, so the comparisons below need no case for it.
std::string status(Editor& editor) { return editor.state->status_message.value_or(""); }

// The suggestion is drawn and looked at: keys sooner would be dropped.
void seen(Editor& editor) {
    // The turn has to come first: it puts the dialog on screen, and only then does letting the key
    // delay pass count as having looked at it.
    editor.turn();
    editor.pause(kQuestionKeyDelay);
}

// The endpoint and the CA file are left out by the tests that send nothing to the HTTPS server.
// The store is shared with the caller, so a test can read or change it while the editor runs.
RunLoopStartup startup_for(AiProvider provider, std::shared_ptr<claude::ClaudeKeyStore> store,
                           std::optional<std::string> endpoint = std::nullopt,
                           std::optional<std::string> ca_file = std::nullopt) {
    RunLoopStartup startup = startup_with(kText);
    startup.config.ai_provider = provider;
    startup.config.ai_test_claude_endpoint = std::move(endpoint);
    startup.config.ai_test_claude_ca_file = std::move(ca_file);
    startup.claude_key_store = std::move(store);
    return startup;
}

// Runs the action against the HTTPS server. A test builds an editor with `editor_for`, whose
// scenario is the path prefix that picks the server's answer, starts the action with
// `ask_for_grammar` and turns the loop until the status or the action's state changes.
struct ClaudeTextAction : ::testing::Test {
    app::testing::HttpsFixture server;
    std::shared_ptr<app::testing::MemoryKeyStore> store = std::make_shared<app::testing::MemoryKeyStore>();

    void SetUp() override {
        // The skip returns from SetUp and keeps the test body from running, so a machine without
        // the tool reports a skip and not a failure.
        if (auto missing = app::testing::HttpsFixture::missing_tool()) GTEST_SKIP() << *missing;
        ASSERT_TRUE(server.up()) << "the local HTTPS server did not start";
        store->key = "sk-test-key";
    }
    // The scenario "/good" becomes the path "/good/v1/messages". The returned editor has sent no
    // request yet, so a test may still change the provider's settings before it asks.
    std::unique_ptr<Editor> editor_for(std::string_view scenario) {
        auto editor = std::make_unique<Editor>(
            startup_for(AiProvider::Claude, store, server.url(std::string(scenario) + "/v1/messages"),
                        server.ca_file().string()),
            platform::ConsoleSize{80, 16});
        // The stall is cut off by a short limit rather than the real 90 seconds.
        if (scenario == "/stall") editor->state->claude->settings.http.total_timeout = 1500ms;
        return editor;
    }
    // The first line selected in Visual Line mode and the grammar action asked for it.
    static void ask_for_grammar(Editor& editor) {
        // Relies on the cursor still being on the first line, as in a new editor. The checks that
        // follow are non-fatal, so a mismatch here does not stop the calling test.
        editor.type("V");
        run_command(editor, "grammar");
        EXPECT_EQ(status(editor), "Generating grammar correction...");
        // The command leaves Visual mode while the request is still running, so keys typed
        // meanwhile act as ordinary Normal mode commands.
        EXPECT_EQ(editor.state->mode, Mode::Normal);
    }
    // Compares the whole status text, so any other status ends a wait on it; the caller then
    // checks which text came.
    static bool generating(Editor& editor) { return status(editor) == "Generating grammar correction..."; }
};

TEST_F(ClaudeTextAction, AGoodRewriteIsReviewedAppliedOnConfirmAndUndoneInOneStep) {
    // The blank lines around the reply are to be dropped and the selection's own line end kept:
    // "\nThe cat sat.\n\n" replaces "teh cat sat\n" with "The cat sat.\n".
    server.serve("reply.txt", "\nThe cat sat.\n\n");
    auto editor = editor_for("/good");
    ask_for_grammar(*editor);
    ASSERT_TRUE(turns_until(*editor, [&] { return !generating(*editor); }));
    EXPECT_EQ(status(*editor), "AI suggestion ready for review");
    EXPECT_EQ(editor->text(), kText) << "nothing changes before the suggestion is confirmed";
    const std::string screen = editor->screen();
    EXPECT_NE(screen.find("Grammar correction"), std::string::npos) << screen;
    EXPECT_NE(screen.find("The cat sat."), std::string::npos) << screen;
    EXPECT_NE(screen.find("Apply"), std::string::npos) << screen;

    // Without this the keys below would come inside the key delay and be dropped, and "y" would
    // confirm nothing.
    seen(*editor);
    editor->type("x");  // swallowed by the dialog
    EXPECT_EQ(editor->text(), kText);
    editor->type("y");
    EXPECT_EQ(status(*editor), "Applied AI text suggestion");
    EXPECT_EQ(editor->text(), "The cat sat.\n   \nsecond line\n");
    EXPECT_TRUE(ai_action_idle(editor->state->ai_text_action));
    // A single undo must bring back the whole old text and a single redo the whole new one, which
    // fails if the replacement was recorded as more than one step.
    editor->type("u");
    EXPECT_EQ(editor->text(), kText);
    editor->feed({KeyEvent::chr(U'r', modifier::Control)});
    EXPECT_EQ(editor->text(), "The cat sat.\n   \nsecond line\n");
}

TEST_F(ClaudeTextAction, EachFailingReplyEndsTheActionWithItsTextAndLeavesTheBuffer) {
    struct Case {
        std::string scenario;
        std::string expected;  // the whole status, or its start when `prefix`
        bool prefix = false;
    };
    // Where `prefix` is set the text goes on with a detail the test leaves open. The limit in the
    // last case is 1024 * 1024 bytes, or 1 MiB.
    const Case cases[] = {
        {"/api-error",
         "Could not generate grammar correction: Claude request failed (401 authentication_error; request req_1): "
         "invalid x-api-key"},
        {"/rate-limited",
         "Could not generate grammar correction: Claude request failed (429 rate_limit_error): Number of requests has "
         "exceeded your rate limit"},
        {"/stall", "Could not generate grammar correction: Claude request failed: ", true},
        {"/malformed", "Could not generate grammar correction: Claude returned invalid JSON: ", true},
        {"/huge", "Could not generate grammar correction: Claude response exceeded 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        // A new editor for each case, so that no status, edit or running action carries over from
        // the one before.
        auto editor = editor_for(c.scenario);
        ask_for_grammar(*editor);
        ASSERT_TRUE(turns_until(*editor, [&] { return !generating(*editor); }));
        if (c.prefix) {
            EXPECT_TRUE(status(*editor).starts_with(c.expected)) << status(*editor);
        } else {
            EXPECT_EQ(status(*editor), c.expected);
        }
        EXPECT_TRUE(ai_action_idle(editor->state->ai_text_action));
        EXPECT_EQ(editor->text(), kText);
        // Equal text alone would not show an edit that was made and taken back; the flag must be
        // untouched as well.
        EXPECT_FALSE(editor->buffer().modified);
        EXPECT_EQ(front_modal_question(*editor->state), ModalQuestion::None);
    }
}

TEST_F(ClaudeTextAction, ASuggestionIsDroppedByEscAndRefusedAfterAnEdit) {
    // Served once for both blocks below, each of which has an editor of its own that is gone
    // before the next begins.
    server.serve("reply.txt", "The cat sat.");
    {
        auto editor = editor_for("/good");
        ask_for_grammar(*editor);
        // Waits on the state and not on the status, so what follows is sure to have a suggestion
        // to answer.
        ASSERT_TRUE(turns_until(*editor, [&] { return ai_suggestion_awaiting_review(editor->state->ai_text_action); }));
        seen(*editor);
        editor->feed({esc()});
        EXPECT_EQ(status(*editor), "AI text suggestion cancelled");
        EXPECT_EQ(editor->text(), kText);
    }
    {
        // One character typed while the request runs, on another line, is still a change.
        auto editor = editor_for("/good");
        ask_for_grammar(*editor);
        // "j" goes to the line of three spaces and "x" deletes one of them, leaving two. The
        // selected line itself keeps its text, so only a check on the buffer as a whole can notice
        // this.
        editor->type("jx");
        ASSERT_TRUE(turns_until(*editor, [&] { return ai_suggestion_awaiting_review(editor->state->ai_text_action); }));
        seen(*editor);
        editor->type("y");
        EXPECT_EQ(status(*editor),
                  "Could not apply AI text suggestion: selection changed before the AI suggestion was applied");
        // The typed edit stays and the misspelt line is not replaced: a refusal changes nothing.
        EXPECT_EQ(editor->text(), "teh cat sat\n  \nsecond line\n");
    }
}

TEST_F(ClaudeTextAction, CtrlCStopsARunningRequestAndNoDialogFollows) {
    auto editor = editor_for("/stall");
    // Replaces the 1.5 seconds set by `editor_for`. With that limit the request would time out by
    // itself within the 5 seconds waited below, and the slot would come back even if cancelling
    // did nothing; with 25 it cannot.
    editor->state->claude->settings.http.total_timeout = 25s;
    ask_for_grammar(*editor);
    editor->feed({ctrl_c()});
    EXPECT_EQ(status(*editor), "AI text action cancelled");
    // The action is idle as soon as the key is handled, while the worker may still be finishing.
    EXPECT_TRUE(ai_action_idle(editor->state->ai_text_action));
    // The worker notices within a few polls and gives its slot back, long before the stall ends.
    EXPECT_TRUE(turns_until(*editor, [&] { return editor->state->claude->pending_requests->load() == 0; }, 5s));
    EXPECT_EQ(front_modal_question(*editor->state), ModalQuestion::None);
    EXPECT_EQ(editor->text(), kText);
}

// The checks that come before any provider is asked, and the providers that refuse.
TEST(AiTextActionCommand, ChecksAndRefusalsGiveTheirTexts) {
    struct Case {
        AiProvider provider;
        std::string keys;  // before ':'; empty for Normal mode
        std::string command;
        std::string expected;
    };
    // "\x16" is the control code of Ctrl-V; the escape ends before "j", which is no hex digit.
    // "\x16j" thus selects a block over two lines, and "jV" selects the line of spaces, which
    // counts as empty although it has characters.
    const Case cases[] = {
        {AiProvider::Claude, "", "grammar", "grammar correction requires a Visual or Visual Line selection"},
        {AiProvider::Claude, "", "clarity", "clarity suggestion requires a Visual or Visual Line selection"},
        {AiProvider::Claude, "\x16j", "grammar",
         "Could not start grammar correction: AI text actions do not support Visual Block selections"},
        {AiProvider::Disabled, "V", "clarity", "AI prompt provider is unavailable"},
        {AiProvider::Claude, "jV", "grammar", "AI text actions require a non-empty selection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Editor editor(startup_for(c.provider, std::make_shared<app::testing::MemoryKeyStore>()));
        // Sent one event at a time, since the control code has to become a "v" with the Control
        // modifier and the other characters go as they are.
        for (char k : c.keys)
            editor.feed({k == '\x16' ? KeyEvent::chr(U'v', modifier::Control) : KeyEvent::chr(static_cast<char32_t>(k))});
        run_command(editor, c.command);
        EXPECT_EQ(status(editor), c.expected);
        // A refused command leaves Visual mode too, not only one that starts a request.
        EXPECT_EQ(editor.state->mode, Mode::Normal);
        EXPECT_TRUE(ai_action_idle(editor.state->ai_text_action));
    }
}

TEST(AiTextActionCommand, ASecondActionWaitsForTheFirst) {
    Editor editor(startup_for(AiProvider::Claude, std::make_shared<app::testing::MemoryKeyStore>()));
    // The test keeps the worker's end and sends no reply, so the action put into the state below
    // stays running through both commands.
    auto [handle, worker] = core::new_ai_request_channel();
    editor.state->ai_text_action = ai_text_state::Running{std::move(handle), {}, AiTextAction::GrammarCorrection};
    // Once with a selection and once without. The second would normally be refused for its missing
    // selection, so getting the same text shows that the running action is checked first.
    for (std::string keys : {"V", ""}) {
        editor.type(keys);
        run_command(editor, "clarity");
        EXPECT_EQ(status(editor), "An AI text action is already in progress");
        EXPECT_EQ(editor.state->mode, Mode::Normal);
    }
    // Had a second action taken the place of the first, the first one's handle would have been let
    // go and its request cancelled.
    EXPECT_FALSE(worker.cancelled()) << "the running action is left alone";
}

// The default provider runs the Copilot command-line tool (here a stand-in that answers at once).
TEST(AiTextActionCommand, TheDefaultProviderRunsTheCopilotTool) {
    // The separator is a backslash on Windows and a slash on POSIX systems.
    if (std::filesystem::path::preferred_separator != '/')
        GTEST_SKIP() << "the stand-in Copilot tool is a POSIX shell script, which Windows does not run";
    nembra::testing::TempDir dir;
    const std::filesystem::path tool = dir.write("copilot", "#!/bin/sh\nprintf 'The cat sat.\\n'\n");
    // Octal 0755 adds the execute permission, without which the script could not be started as a
    // program.
    std::filesystem::permissions(tool, std::filesystem::perms(0755));
    Editor editor(startup_for(AiProvider::Copilot, std::make_shared<app::testing::MemoryKeyStore>()),
                  platform::ConsoleSize{80, 16});
    // A cast to a reference throws `std::bad_cast` when the object is of another type, so a
    // different provider fails the test here. The program must be replaced before the command
    // below starts a request.
    auto& copilot = dynamic_cast<copilot_cli::CopilotCliProvider&>(*editor.state->copilot_cli);
    copilot.settings.program = tool;
    editor.type("V");
    run_command(editor, "clarity");
    EXPECT_EQ(status(editor), "Generating clarity suggestion...");
    ASSERT_TRUE(turns_until(editor, [&] { return status(editor) != "Generating clarity suggestion..."; }));
    EXPECT_EQ(status(editor), "AI suggestion ready for review");
    EXPECT_NE(editor.screen().find("Clarity suggestion"), std::string::npos);
    seen(editor);
    // The capital letter confirms as well as the small one.
    editor.type("Y");
    EXPECT_EQ(editor.text(), "The cat sat.\n   \nsecond line\n");
    // The reply can reach the editor before the worker has given its slot back, so the count is
    // waited for and not checked once.
    EXPECT_TRUE(turns_until(editor, [&] { return copilot.pending_requests->load() == 0; }));
}

struct ClaudeKeyCommands : ::testing::Test {
    std::shared_ptr<app::testing::MemoryKeyStore> store = std::make_shared<app::testing::MemoryKeyStore>();
    // Runs even when a fatal assertion ended the test early, so a store operation still being held
    // is let go.
    void TearDown() override { store->release_stores(); }
    std::unique_ptr<Editor> editor_with(AiProvider provider) {
        return std::make_unique<Editor>(startup_for(provider, store));
    }
};

// Follows the key from the clipboard to the store and out again; the held store keeps the first
// update running while a second is tried.
TEST_F(ClaudeKeyCommands, LoginStoresTheClipboardKeyAndOneUpdateRunsAtATime) {
    auto editor = editor_with(AiProvider::Claude);
    // The blanks, tab and line ends around the key must not be stored with it.
    editor->clipboard->content = std::string(" \n sk-clip-key\t\n");
    // Must be set before the login: otherwise the update could finish before the logout is tried,
    // and the refusal would not be seen.
    store->hold_stores = true;
    run_command(*editor, "claude login");
    EXPECT_EQ(status(*editor), "Storing Claude API key in the OS keychain…");
    run_command(*editor, "claude logout");
    EXPECT_EQ(status(*editor), "E: a Claude credential update is already in progress");
    store->release_stores();
    ASSERT_TRUE(turns_until(*editor, [&] { return !editor->state->claude_credential; }));
    EXPECT_EQ(status(*editor), "Claude API key stored in the OS keychain");
    EXPECT_EQ(store->key, "sk-clip-key");
    // The key must not show up in anything drawn, the status line included.
    EXPECT_EQ(editor->screen().find("sk-clip-key"), std::string::npos);

    run_command(*editor, "claude logout");
    EXPECT_EQ(status(*editor), "Removing Claude API key from the OS keychain…");
    ASSERT_TRUE(turns_until(*editor, [&] { return !editor->state->claude_credential; }));
    EXPECT_EQ(status(*editor), "Claude API key removed from the OS keychain");
    EXPECT_FALSE(store->key.has_value());
}

TEST_F(ClaudeKeyCommands, EachOutcomeHasItsText) {
    struct Case {
        AiProvider provider;
        std::expected<std::string, ClipboardError> clipboard;
        std::optional<std::string> store_failure;
        std::string expected;
    };
    // The first case shows that a key is stored under another provider too, with a hint on how to
    // use it. The others fail in turn on a blank clipboard, an unreadable clipboard and a store
    // that reports an error.
    const Case cases[] = {
        {AiProvider::Copilot, std::string("sk-key"), std::nullopt,
         "Claude API key stored; set [ai] provider = \"claude\" to use it"},
        {AiProvider::Claude, std::string(" \n "), std::nullopt, "E: Clipboard does not contain a Claude API key"},
        {AiProvider::Claude, std::unexpected(ClipboardError("could not read from the system clipboard: no display")),
         std::nullopt, "E: could not read from the system clipboard: no display"},
        {AiProvider::Claude, std::string("sk-key"), "could not store the Claude API key: locked",
         "E: could not store the Claude API key: locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Assigned in every round, so an empty value also clears a failure left by an earlier
        // case.
        store->failure = c.store_failure;
        auto editor = editor_with(c.provider);
        editor->clipboard->content = c.clipboard;
        run_command(*editor, "claude login");
        // A case refused before an update starts already meets the condition and passes without a
        // turn.
        ASSERT_TRUE(turns_until(*editor, [&] { return !editor->state->claude_credential; }));
        EXPECT_EQ(status(*editor), c.expected);
    }
}

}  // namespace
}  // namespace nembra::app

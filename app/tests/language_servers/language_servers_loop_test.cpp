// The editor's language servers through the real run loop: the configured server starts for a
// buffer of its language, follows what is typed, hears of saves, and a faulty server never
// stops the editor — it shows the failure on the status line and in the log and typing goes on.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/src/editor/editor_state.hpp"
#include "app/src/loop/window_panes.hpp"
#include "app/src/services/language_servers.hpp"
#include "app/src/state/logging.hpp"
#include "app/tests/language_servers/served_editor.hpp"
#include "core/src/lsp/manager.hpp"
#include "core/tests/lsp/lsp_test_support.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::app {
namespace {

// Reads the log from its start and compares the whole message, so a caller must give the exact
// text. The "lsp" source is a field of its own, which is why the messages passed in lack the "lsp:
// " prefix seen on the status line.
bool logged(std::string_view text) {
    auto entries = log_entries_since(0).entries;
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.source == "lsp" && e.message == text; });
}

// The text mixes CRLF endings with characters of two and four UTF-8 bytes, so an incremental
// change whose position is counted in the wrong unit, or that drops a carriage return, leaves the
// server's copy different from the buffer.
TEST(EditorLanguageServers, TheServerFollowsWhatIsTypedAndSaved) {
    ServedEditor s({"normal", std::string(kIncremental)}, "int a;\r\nint é;\r\n");
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); })) << s.server_text();
    EXPECT_TRUE(logged("cpp ready"));
    EXPECT_EQ(s.manager().documents.at(s.editor->buffer().id()).version, 1);

    // Appends to the second line first, then opens a line above the first, so the later edit
    // shifts the earlier one down. The line opened with O has to take the CRLF ending too.
    s.type("jA // ünï 😀\033ggOint z;\033");
    EXPECT_EQ(s.editor->text(), "int z;\r\nint a;\r\nint é; // ünï 😀\r\n");
    s.editor->clock.advance(core::kLspChangeHold);  // typing pauses: the held keys go
    EXPECT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); })) << s.server_text();

    // The clock is not advanced after this edit, so it has to reach the server along with the save
    // and not through the typing pause.
    s.type("x:w\r");
    EXPECT_TRUE(s.turns_until([&] { return !s.editor->buffer().modified; })) << s.editor->state->status_message.value_or("");
    EXPECT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); })) << s.server_text();
}

// Keys typed into a large document reach the server once typing pauses, with no further key:
// the loop's wait ends when the held change is due.
TEST(EditorLanguageServers, AHeldChangeIsSentWhenTypingPauses) {
    using namespace std::chrono_literals;
    // Builds a text just over 1 MiB: at 7 bytes a line the loop stops after 149,797 lines, at
    // 1,048,579 bytes.
    std::string text;
    while (text.size() <= (std::size_t{1} << 20)) text += "int a;\n";
    ServedEditor s({"normal", std::string(kIncremental)}, text);
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); })) << s.server_text();
    // Reads the version the manager keeps, not what the server has received. The lookup throws for
    // a document that is not open, so the wait above has to come first.
    const auto version = [&] { return s.manager().documents.at(s.editor->buffer().id()).version; };

    s.type("ix\033");
    EXPECT_EQ(version(), 1);
    // Stops 40 ms short of the hold. The version must not move yet, and the loop's poll timeout
    // must be exactly the 40 ms left, or nothing would wake it without a key.
    s.editor->clock.advance(core::kLspChangeHold - 40ms);
    s.editor->turn();
    EXPECT_EQ(version(), 1);
    EXPECT_EQ(s.editor->terminal.last_poll_timeout(), 40ms);
    s.editor->clock.advance(40ms);
    s.editor->turn();
    EXPECT_EQ(version(), 2);
    // Prints only the size on failure, since the text itself is over a megabyte.
    EXPECT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); })) << s.server_text().size();
}

// Runs three servers that fail during startup: one whose output has no header, one that announces
// a 1 GiB message against a limit of 64 MiB, and one that leaves the start unfinished. After each,
// a typed key must still reach the buffer.
TEST(EditorLanguageServers, AFaultyServerNeverStopsTheEditor) {
    struct Case {
        std::vector<std::string> args;
        std::string failure;  // empty: the server stays starting
    } cases[] = {
        {{"garbage"}, "failed to initialize: Transport(\"message had no Content-Length header\")"},
        {{"huge"}, "failed to initialize: Transport(\"message of 1073741824 bytes is over the limit of 67108864 bytes\")"},
        {{"silent"}, ""},
    };
    for (const Case& c : cases) {
        ServedEditor s(c.args, "int a;\n");
        if (!c.failure.empty()) {
            ASSERT_TRUE(s.turns_until([&] { return !s.failure().empty(); })) << c.args[0];
            EXPECT_EQ(s.failure(), c.failure);
            // The status line carries the "lsp: " prefix; the log message starts at "cpp", because
            // the log entry names its source separately.
            EXPECT_EQ(s.editor->state->status_message, "lsp: cpp " + c.failure);
            EXPECT_TRUE(logged("cpp " + c.failure));
        } else {
            // Waits for the connection to be registered, then runs twenty more turns to show that
            // the editor neither blocks nor reports a failure while the server is still starting.
            ASSERT_TRUE(s.turns_until([&] { return s.manager().connections.contains(core::Language::Cpp); }));
            for (int turn = 0; turn < 20; ++turn) s.editor->turn();
            EXPECT_TRUE(s.editor->state->lsp->language_server_is_starting(s.editor->buffer()));
        }
        s.type("Ai\033");
        EXPECT_EQ(s.editor->text(), "int a;i\n") << c.args[0];
    }
}

TEST(EditorLanguageServers, AServerThatCrashesOrFloodsItsStandardError) {
    {
        ServedEditor s({"normal", std::string(kIncremental)}, "int a;\n");
        // The document must be open on the server before the crash request, which is asserted to
        // be sent.
        ASSERT_TRUE(s.turns_until([&] { return s.server_text() == "int a;\n"; }));
        // Takes the manager from the editor state because the fixture's own accessor returns it
        // const, and sending a request needs to change it.
        core::LspManager& manager = s.editor->state->lsp->manager();
        ASSERT_TRUE(core::send_document_request(manager, s.editor->buffer(), "test/crash", nullptr));
        ASSERT_TRUE(s.turns_until([&] { return !s.failure().empty(); }));
        EXPECT_EQ(s.editor->state->status_message, "lsp: cpp language server transport stopped");
        EXPECT_TRUE(logged("cpp language server transport stopped"));
        // Once the connection has failed, a request is refused with false and not queued.
        EXPECT_FALSE(core::send_document_request(manager, s.editor->buffer(), "test/echo", nullptr));
        s.type("Ai\033");
        EXPECT_EQ(s.editor->text(), "int a;i\n");
    }
    {
        // The key is typed without waiting for the server to be ready, and the server must still
        // end up with the edited text while its standard error is flooding.
        ServedEditor s({"stderr-flood", std::string(kIncremental)}, "int a;\n");
        s.type("Ai\033");
        EXPECT_TRUE(s.turns_until([&] { return s.server_text() == "int a;i\n"; })) << s.server_text();
        EXPECT_TRUE(s.turns_until([&] { return logged("cpp server: further standard error is not logged"); }));
    }
}

// Builds an LSP diagnostic of zero width, with start and end at the same position. Line and
// character count from 0; severity 1 is an error, 2 a warning and 4 a hint.
nlohmann::json diagnostic(std::uint32_t line, std::uint32_t character, int severity) {
    nlohmann::json at = {{"line", line}, {"character", character}};
    return {{"range", {{"start", at}, {"end", at}}}, {"message", "m"}, {"severity", severity}};
}

// Has the server publish `diagnostics` for the editor's buffer.
void publish(ServedEditor& s, nlohmann::json diagnostics) {
    // Uses the URI the manager opened the document under, so the diagnostics land on this buffer.
    // The document must be open already, or the lookup throws.
    const std::string uri = s.manager().documents.at(s.editor->buffer().id()).uri;
    nlohmann::json note = {{"jsonrpc", "2.0"},
                           {"method", "textDocument/publishDiagnostics"},
                           {"params", {{"uri", uri}, {"diagnostics", std::move(diagnostics)}}}};
    // A failed ASSERT returns from this helper only, not from the test that called it.
    ASSERT_TRUE(core::send_document_request(s.editor->state->lsp->manager(), s.editor->buffer(), "test/ask",
                                            nlohmann::json::array({note})));
}

// Takes the bottom row of the last drawn frame, so a turn must have drawn one before this is
// called.
std::string status_row(ServedEditor& s) { return s.editor->row(s.editor->terminal.last_frame()->height - 1); }

TEST(EditorLanguageServers, PublishedDiagnosticsShowInTheGutterAndStatusLineAndAreJumpedTo) {
    ServedEditor s({"normal", std::string(kIncremental)}, "int a;\nint b;\nint c;\n");
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); }));
    EXPECT_EQ(status_indicator_states(*s.editor->state, s.editor->buffer()).language_server, IndicatorState::Ready);
    publish(s, nlohmann::json::array({diagnostic(2, 4, 4), diagnostic(1, 0, 2), diagnostic(2, 0, 1)}));
    ASSERT_TRUE(s.turns_until([&] { return s.editor->row(1).find("\uEA6C") != std::string::npos; }))
        << s.editor->screen();
    EXPECT_EQ(s.editor->row(0).substr(0, 6), "    1 ");  // the fake's own error moved off line 1
    EXPECT_NE(s.editor->row(2).find("\uEA87 3 int c;"), std::string::npos) << s.editor->row(2);
    EXPECT_NE(status_row(s).find("\uEA87 1 \uEA6C 1  1:1"), std::string::npos) << status_row(s);

    // Lines are 7 bytes long, so the diagnostics sit at bytes 7 (second line), 14 (third line) and
    // 18 (third line, character 4). The jumps go in document order, include the hint, and wrap
    // from 18 back to 7.
    const std::uint64_t stops[] = {7, 14, 18, 7};
    for (std::uint64_t at : stops) {
        s.type("]d");
        EXPECT_EQ(focused_window(*s.editor->state).cursor.byte.value(), at);
    }
    s.type("[d");
    EXPECT_EQ(focused_window(*s.editor->state).cursor.byte.value(), 18u);  // wrapped round to the last one
}

TEST(EditorLanguageServers, AFloodOfDiagnosticsIsCountedAndDrawnForTheVisibleLines) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "int v;\n";
    ServedEditor s({"normal", std::string(kIncremental)}, text);
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); }));
    nlohmann::json flood = nlohmann::json::array();
    // Spreads 100,000 diagnostics over 200 lines, 500 to a line. Even indices are errors and odd
    // ones warnings, giving 50,000 of each; as 200 is even, the first line gets errors only.
    for (std::uint32_t i = 0; i < 100000; ++i) flood.push_back(diagnostic(i % 200, 0, i % 2 ? 2 : 1));
    publish(s, std::move(flood));
    // Ten megabytes of JSON each way: the sanitizer build needs far longer than the others.
    ASSERT_TRUE(s.turns_until([&] { return status_row(s).find("50000 \uEA6C 50000") != std::string::npos; },
                              std::chrono::seconds(240)))
        << status_row(s);
    EXPECT_NE(s.editor->row(0).find("\uEA87   1 int v;"), std::string::npos) << s.editor->row(0);
    // G lands on the empty line after the final newline, so whatever follows the original length
    // is exactly what was typed.
    s.type("Gi// end\033");
    EXPECT_EQ(s.editor->text().substr(text.size()), "// end");
}

// ":lsp restart" starts the server over: the document is opened again from version 1 and the
// diagnostics come back.
TEST(EditorLanguageServers, RestartStartsTheServerOverAndItsDiagnosticsComeBack) {
    ServedEditor s({"normal", std::string(kIncremental)}, "int a;\n");
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); }));
    // An edit brings the version to 2 first; otherwise a version of 1 after the restart would not
    // prove that the document was opened again.
    s.type("x");
    s.editor->turn();
    s.editor->clock.advance(core::kLspChangeHold);  // typing pauses: the edit goes
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); }));
    ASSERT_EQ(s.manager().documents.at(s.editor->buffer().id()).version, 2);
    s.type(":lsp restart\r");
    EXPECT_EQ(s.editor->state->status_message, "Restarting 1 language server");
    // Looks the document up with find because it may be absent while the server restarts. Matching
    // server text also proves that diagnostics arrived, since that text is read from a
    // diagnostic's message.
    ASSERT_TRUE(s.turns_until([&] {
        auto doc = s.manager().documents.find(s.editor->buffer().id());
        return doc != s.manager().documents.end() && doc->second.version == 1 && s.server_text() == s.editor->text();
    })) << s.failure();

    // No server is configured here, so the command must say that there is nothing to restart
    // instead of reporting a count of zero.
    Editor plain(startup_with("text\n"));
    plain.type(":lsp restart");
    plain.feed({KeyEvent::key(KeyCode::Enter)});
    EXPECT_EQ(plain.state->status_message, "No active language servers to restart");
}

}  // namespace
}  // namespace nembra::app

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "core/src/lsp/document_outline.hpp"
#include "core/src/lsp/document_requests.hpp"
#include "core/src/lsp/file_uri.hpp"
#include "core/src/lsp/inlay_hints.hpp"
#include "core/src/lsp/manager.hpp"
#include "core/src/lsp/wire_position.hpp"
#include "core/tests/lsp/lsp_test_support.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;
using testing::eventually;
using testing::fake_server;

constexpr std::string_view kIncremental = R"({"textDocumentSync":{"change":2,"save":{"includeText":true}}})";

// A manager with the fake server configured for C++, its log kept, over one C++ buffer.
struct Session {
    explicit Session(std::vector<std::string> args, std::string command = fake_server()) {
        buffers.reserve(8);  // tests hold references to the buffers they open
        LspServerMap servers{{Language::Cpp, LspServerConfig{std::move(command), std::move(args), "cpp", "cpp"}}};
        manager = new_lsp_manager(
            std::move(servers),
            [](const std::filesystem::path& p) { return p.extension() == ".cpp" ? Language::Cpp : Language::PlainText; },
            [this](LspLogLevel level, std::string text) { log.emplace_back(level, std::move(text)); });
    }
    ~Session() { shutdown_language_servers(manager); }
    Buffer& open(std::string_view text, std::string_view name = "main.cpp") {
        buffers.emplace_back(text);
        buffers.back().path = dir / name;
        return buffers.back();
    }
    // A turn: the pump, then the edits sent after the frame.
    void pump() { turn(std::chrono::steady_clock::now()); }
    void turn(std::chrono::steady_clock::time_point now) {
        lsp_connection_pump(manager, buffers, status);
        sync_lsp_documents(manager, buffers, now);
    }
    bool pump_until(const std::function<bool()>& done) {
        return eventually([&] {
            pump();
            return done();
        });
    }
    const LspConnectionState* state() const {
        auto it = manager.connections.find(Language::Cpp);
        return it == manager.connections.end() ? nullptr : &it->second;
    }
    std::string failure() const {
        auto* f = state() ? std::get_if<LspFailed>(state()) : nullptr;
        return f ? f->message : "";
    }
    // What the fake server holds for the buffer: it publishes its text as a diagnostic.
    std::string server_text(const Buffer& b) const {
        auto* list = buffer_diagnostics(manager, b.id());
        return list && !list->empty() ? list->front().message : "(nothing published)";
    }
    bool logged(std::string_view text) const {
        return std::any_of(log.begin(), log.end(), [&](const auto& e) { return e.second == text; });
    }

    nembra::testing::TempDir dir;
    LspManager manager;
    std::vector<Buffer> buffers;
    std::optional<std::string> status;
    std::vector<std::pair<LspLogLevel, std::string>> log;
};

TEST(LspManager, StartsInitializesAndKeepsTheServersTextInStep) {
    struct Case {
        std::string_view sync;
        std::string_view text;
    } cases[] = {
        {kIncremental, "int a;\r\nint b; // é😀\r\n"},  // CR LF and UTF-16 pairs
        {kIncremental, "int a;\n\fint b;\n"},            // a form feed: the protocol sees one line less
        {R"({"textDocumentSync":1})", "int a;\nint b;\n"},
    };
    for (const Case& c : cases) {
        Session s({"normal", std::string(c.sync)});
        Buffer& b = s.open(c.text);
        s.open("ignored", "notes.txt");
        ASSERT_TRUE(s.pump_until([&] { return s.server_text(b) == c.text; })) << s.failure();
        EXPECT_TRUE(s.logged("cpp ready"));
        const LspDocument& doc = s.manager.documents.at(b.id());
        EXPECT_EQ(doc.uri, file_uri_from_path(s.dir / "main.cpp"));
        EXPECT_EQ(s.manager.uri_buffers.at(doc.uri), b.id());

        // Three edits between two turns are one didChange.
        ByteOffset tail = b.line_to_byte(LineIndex{1}) + 3;
        b.replace_text_range(tail, tail, "😀x");
        b.replace_text_range(ByteOffset{0}, ByteOffset{3}, "");
        b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "long\r\nlong");
        const auto now = std::chrono::steady_clock::now();
        s.turn(now);
        s.turn(now + kLspChangeHold);  // the text stood still
        EXPECT_EQ(s.manager.documents.at(b.id()).version, 2);
        std::string expected = b.text().to_string();
        EXPECT_TRUE(s.pump_until([&] { return s.server_text(b) == expected; })) << c.text << " / " << s.server_text(b);
        EXPECT_EQ(s.manager.connections.size(), 1u);
    }
}

// A text over a MiB: one the server would copy whole for every change.
std::string large_text() {
    std::string text;
    while (text.size() <= (uint64_t{1} << 20)) text += "int a;\n";
    return text;
}

std::vector<std::string> read_lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
    return lines;
}

// A burst of keys on a large text costs its server one change, sent once typing pauses.
TEST(LspManager, ALargeDocumentsEditsReachTheServerOnceTypingPauses) {
    using namespace std::chrono_literals;
    nembra::testing::TempDir logs;
    const auto messages = logs.path() / "messages";
    Session s({"normal", std::string(kIncremental), "{}", "", messages.string()});
    Buffer& b = s.open(large_text());
    ASSERT_TRUE(s.pump_until([&] { return s.server_text(b) == b.text().to_string(); })) << s.failure();

    // Keys 30 ms apart, at both ends of the text.
    const auto t0 = std::chrono::steady_clock::now();
    b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "x");
    s.turn(t0);
    b.replace_text_range(b.end_byte(), b.end_byte(), "tail\n");
    s.turn(t0 + 30ms);
    b.replace_text_range(ByteOffset{7}, ByteOffset{10}, "");
    s.turn(t0 + 60ms);
    b.replace_text_range(ByteOffset{3}, ByteOffset{3}, "\r\n😀");
    const auto last = t0 + 90ms;
    s.turn(last);
    s.turn(last + kLspChangeHold - 1ms);
    EXPECT_EQ(s.manager.documents.at(b.id()).version, 1);
    EXPECT_EQ(lsp_held_changes_due(s.manager), last + kLspChangeHold);

    s.turn(last + kLspChangeHold);
    EXPECT_EQ(s.manager.documents.at(b.id()).version, 2);
    EXPECT_EQ(lsp_held_changes_due(s.manager), std::nullopt);
    const std::string expected = b.text().to_string();
    ASSERT_TRUE(s.pump_until([&] { return s.server_text(b) == expected; }));
    std::vector<json> changes;
    for (const std::string& line : read_lines(messages))
        if (json m = json::parse(line); m.value("method", "") == "textDocument/didChange") changes.push_back(m);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]["params"]["contentChanges"].size(), 4u);

    // Edits held for a server that is gone are due never: the loop would otherwise wake at once,
    // every turn, until one is ready again.
    b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "y");
    s.turn(last + 1s);
    ASSERT_TRUE(lsp_held_changes_due(s.manager));
    s.manager.connections.insert_or_assign(Language::Cpp, LspFailed{"gone"});
    EXPECT_EQ(lsp_held_changes_due(s.manager), std::nullopt);
}

// A small text's keys wait for a pause in typing as well, and so does a lone key after one.
TEST(LspManager, EditsReachTheServerOnceTypingPauses) {
    using namespace std::chrono_literals;
    Session s({"normal", std::string(kIncremental)});
    Buffer& b = s.open("int a;\nint b;\n");
    ASSERT_TRUE(s.pump_until([&] { return s.server_text(b) == b.text().to_string(); })) << s.failure();
    const auto version = [&] { return s.manager.documents.at(b.id()).version; };

    const auto t0 = std::chrono::steady_clock::now() + 1h;  // no turn of pump_until's reaches it
    b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "x");
    s.turn(t0);
    b.replace_text_range(b.end_byte(), b.end_byte(), "y");
    s.turn(t0 + 50ms);
    b.replace_text_range(ByteOffset{1}, ByteOffset{1}, "\r\n");
    s.turn(t0 + 100ms);
    s.turn(t0 + 100ms + kLspChangeHold - 1ms);
    EXPECT_EQ(version(), 1);
    EXPECT_EQ(lsp_held_changes_due(s.manager), t0 + 100ms + kLspChangeHold);
    s.turn(t0 + 100ms + kLspChangeHold);
    EXPECT_EQ(version(), 2);
    EXPECT_EQ(lsp_held_changes_due(s.manager), std::nullopt);
    const std::string expected = b.text().to_string();
    EXPECT_TRUE(s.pump_until([&] { return s.server_text(b) == expected; })) << s.server_text(b);

    b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "z");
    s.turn(t0 + 1s);
    EXPECT_EQ(version(), 2);
    s.turn(t0 + 1s + kLspChangeHold);
    EXPECT_EQ(version(), 3);
}

// A buffer saved under another name while its edits are held: the old document hears of them
// before its end, the new one opens with the text as it stands.
TEST(LspManager, AHeldChangeGoesBeforeTheDocumentCloses) {
    nembra::testing::TempDir logs;
    const auto messages = logs.path() / "messages";
    Session s({"normal", std::string(kIncremental), "{}", "", messages.string()});
    Buffer& b = s.open(large_text());
    ASSERT_TRUE(s.pump_until([&] { return s.server_text(b) == b.text().to_string(); })) << s.failure();
    const std::string old_uri = s.manager.documents.at(b.id()).uri;
    b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "x");
    s.pump();
    ASSERT_EQ(s.manager.documents.at(b.id()).version, 1);  // held
    b.path = s.dir / "renamed.cpp";
    notify_lsp_document_saved(s.manager, b);
    // The new document's didOpen, then its didSave (the server asks for saves).
    std::vector<json> seen;
    size_t opened = 0;
    ASSERT_TRUE(s.pump_until([&] {
        seen.clear();
        // The last line may be half written: the server appends a long one in pieces.
        for (const std::string& line : read_lines(messages)) {
            json m = json::parse(line, nullptr, false);
            if (m.is_discarded()) break;
            seen.push_back(std::move(m));
        }
        const auto is_new_open = [&](const json& m) {
            return m.value("method", "") == "textDocument/didOpen" && m["params"]["textDocument"]["uri"] != old_uri;
        };
        const auto open = std::ranges::find_if(seen, is_new_open);
        opened = static_cast<size_t>(open - seen.begin());
        return open != seen.end() && open + 1 != seen.end();
    }));
    ASSERT_GE(opened, 2u);
    const json& change = seen[opened - 2];
    EXPECT_EQ(change.value("method", ""), "textDocument/didChange");
    EXPECT_EQ(change["params"]["textDocument"]["uri"], old_uri);
    EXPECT_EQ(seen[opened - 1].value("method", ""), "textDocument/didClose");
    EXPECT_EQ(seen[opened]["params"]["textDocument"]["text"], b.text().to_string());
    const json& saved = seen[opened + 1];
    EXPECT_EQ(saved.value("method", ""), "textDocument/didSave");
    EXPECT_EQ(saved["params"]["textDocument"]["uri"], seen[opened]["params"]["textDocument"]["uri"]);
}

// Diagnostics published for a text the editor has since moved past (edits held for a pause, or
// made while the server worked) are moved through those edits, by the version they name or the
// last one sent; a version never sent is ignored, and where the server's lines are not the
// editor's they are dropped rather than misplaced.
TEST(LspManager, DiagnosticsOfAnOlderTextFollowTheEditsSinceIt) {
    using namespace std::chrono_literals;
    struct Case {
        std::string_view what;
        std::string_view text;
        std::optional<int> version;
        LspRange published;
        std::optional<LspRange> placed;  // none: not stored
    } cases[] = {
        {"the opened text", "int a;\nint b;\n", 1, {{1, Utf16Column{4}}, {1, Utf16Column{5}}},
         LspRange{{2, Utf16Column{6}}, {2, Utf16Column{7}}}},
        {"no version: the text last sent", "int a;\nint b;\n", std::nullopt, {{2, Utf16Column{4}}, {2, Utf16Column{5}}},
         LspRange{{2, Utf16Column{6}}, {2, Utf16Column{7}}}},
        {"inside a removed text", "int a;\nint b;\n", 1, {{0, Utf16Column{1}}, {0, Utf16Column{5}}},
         LspRange{{1, Utf16Column{0}}, {1, Utf16Column{2}}}},
        {"the text last sent, named", "int a;\nint b;\n", 2, {{1, Utf16Column{4}}, {1, Utf16Column{6}}},
         LspRange{{1, Utf16Column{1}}, {1, Utf16Column{3}}}},
        {"a version never sent", "int a;\nint b;\n", 9, {{1, Utf16Column{4}}, {1, Utf16Column{5}}}, std::nullopt},
        {"a break the server does not count", "int a;\n\fint b;\n", 1, {{1, Utf16Column{5}}, {1, Utf16Column{6}}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        Session s({"normal", std::string(kIncremental)});
        Buffer& b = s.open(c.text);
        ASSERT_TRUE(s.pump_until([&] { return s.server_text(b) == b.text().to_string(); })) << s.failure();
        // One edit sent (version 2), then two held: a line typed above, letters at a line's
        // start, the "int" of "int a;" removed.
        const auto t0 = std::chrono::steady_clock::now() + 1h;
        b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "x\n");
        s.turn(t0);
        s.turn(t0 + kLspChangeHold);
        ASSERT_EQ(s.manager.documents.at(b.id()).version, 2) << c.what;
        b.replace_text_range(b.line_to_byte(LineIndex{2}), b.line_to_byte(LineIndex{2}), "yy");
        b.replace_text_range(ByteOffset{2}, ByteOffset{5}, "");
        s.turn(t0 + kLspChangeHold + 50ms);
        ASSERT_EQ(s.manager.documents.at(b.id()).version, 2) << c.what;

        json params{{"uri", s.manager.documents.at(b.id()).uri},
                    {"diagnostics", json::array({{{"range", lsp_range_json(c.published)}, {"message", "published"}}})}};
        if (c.version) params["version"] = *c.version;
        auto* ready = std::get_if<LspReady>(&s.manager.connections.at(Language::Cpp));
        ASSERT_NE(ready, nullptr);
        PendingRequest ask = send_lsp_request(
            ready->client, "test/ask",
            json::array({{{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"}, {"params", params}}}));
        ASSERT_TRUE(s.pump_until([&] { return poll_lsp_response_value(ask).has_value(); })) << c.what;
        s.pump();  // the publication came before the answer
        const auto* list = buffer_diagnostics(s.manager, b.id());
        const bool stored = list && !list->empty() && list->front().message == "published";
        ASSERT_EQ(stored, c.placed.has_value()) << c.what;
        if (!stored) continue;
        EXPECT_EQ(list->front().range, *c.placed) << c.what;

        // And on through the edits that follow.
        b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "\n");
        s.pump();
        EXPECT_EQ(buffer_diagnostics(s.manager, b.id())->front().range.start.line, c.placed->start.line + 1) << c.what;
    }
}

// Whatever asks the server about a held document, or tells it of a save, sends the held change
// first, so that the answer is about the text as it stands.
TEST(LspManager, ARequestAboutAHeldDocumentFollowsItsChange) {
    using Ask = void (*)(LspManager&, std::span<const Buffer>, const Buffer&);
    struct Case {
        std::string_view method;
        Ask ask;
    } cases[] = {
        {"textDocument/hover", [](LspManager& m, std::span<const Buffer>, const Buffer& b) {
             EXPECT_TRUE(request_hover(m, b, {0, Utf16Column{0}}));
         }},
        {"textDocument/completion", [](LspManager& m, std::span<const Buffer>, const Buffer& b) {
             EXPECT_TRUE(request_completion(m, b, {0, Utf16Column{0}}));
         }},
        {"textDocument/definition", [](LspManager& m, std::span<const Buffer>, const Buffer& b) {
             EXPECT_TRUE(request_definition(m, b, {0, Utf16Column{0}}));
         }},
        {"textDocument/documentSymbol", [](LspManager& m, std::span<const Buffer>, const Buffer& b) {
             EXPECT_TRUE(request_document_symbols(m, b));
         }},
        {"textDocument/inlayHint", [](LspManager& m, std::span<const Buffer> all, const Buffer& b) {
             const auto now = std::chrono::steady_clock::now();
             request_inlay_hints(m, all, b.id(), true, now);
             request_inlay_hints(m, all, b.id(), true, now + kInlayHintFirstSettle);
         }},
        {"textDocument/didSave", [](LspManager& m, std::span<const Buffer>, const Buffer& b) {
             notify_lsp_document_saved(m, b);
         }},
    };
    for (const Case& c : cases) {
        nembra::testing::TempDir logs;
        const auto methods = logs.path() / "methods";
        Session s({"normal",
                   R"({"textDocumentSync":{"change":2,"save":{}},"documentSymbolProvider":true,"inlayHintProvider":true})",
                   "{}", methods.string()});
        Buffer& b = s.open(large_text());
        ASSERT_TRUE(s.pump_until([&] { return s.server_text(b) == b.text().to_string(); })) << s.failure();
        b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "x");
        s.pump();
        ASSERT_EQ(s.manager.documents.at(b.id()).version, 1) << c.method;  // held
        b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "y");  // and a key no turn has seen

        c.ask(s.manager, s.buffers, b);
        EXPECT_EQ(lsp_held_changes_due(s.manager), std::nullopt) << c.method;
        std::vector<std::string> seen;
        ASSERT_TRUE(s.pump_until([&] {
            seen = read_lines(methods);
            return std::ranges::find(seen, c.method) != seen.end();
        })) << c.method;
        const auto asked = std::ranges::find(seen, c.method) - seen.begin();
        const auto change = std::ranges::find(seen, "textDocument/didChange") - seen.begin();
        EXPECT_LT(change, asked) << c.method;
        const std::string expected = b.text().to_string();
        EXPECT_TRUE(s.pump_until([&] { return s.server_text(b) == expected; })) << c.method;
    }
}

// Diagnostics that come while the change is held stand on the lines the server means, also
// after a break of the editor's own typed during the hold.
TEST(LspManager, DiagnosticsOfAHeldDocumentLandOnTheServersLines) {
    Session s({"normal", std::string(kIncremental)});
    Buffer& b = s.open(large_text());
    ASSERT_TRUE(s.pump_until([&] { return s.server_text(b) == b.text().to_string(); })) << s.failure();
    b.replace_text_range(b.line_to_byte(LineIndex{10}), b.line_to_byte(LineIndex{10}), "\f");
    s.pump();
    ASSERT_EQ(s.manager.documents.at(b.id()).version, 1);  // held
    const auto at = [](uint32_t line) {
        const LspPosition position{line, Utf16Column{2}};
        return Diagnostic{{position, position}, 1, "m", {}, {}};
    };
    s.manager.diagnostics[b.id()] = {at(20), at(5)};
    // The protocol does not count the form feed: its line 20 is the editor's 21.
    EXPECT_EQ(diagnostic_start_lines(s.manager, b), (std::vector<uint64_t>{21, 5}));
    EXPECT_EQ(diagnostic_start_bytes(s.manager, b), (std::vector<uint64_t>{(b.line_to_byte(LineIndex{21}) + 2).value(), (b.line_to_byte(LineIndex{5}) + 2).value()}));
}

TEST(LspManager, SaveAndCloseReachTheServer) {
    Session s({"normal", std::string(kIncremental)});
    Buffer& b = s.open("int a;\n");
    ASSERT_TRUE(s.pump_until([&] { return s.server_text(b) == "int a;\n"; }));
    b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "x");
    notify_lsp_document_saved(s.manager, b);  // brings the server up to date first
    EXPECT_TRUE(s.pump_until([&] { return s.server_text(b) == "xint a;\n"; }));
    uint64_t revision = s.manager.diagnostics_revision;
    close_lsp_document(s.manager, b.id());
    EXPECT_FALSE(s.manager.documents.contains(b.id()));
    EXPECT_TRUE(s.manager.uri_buffers.empty());
    EXPECT_EQ(buffer_diagnostics(s.manager, b.id()), nullptr);
    EXPECT_GT(s.manager.diagnostics_revision, revision);
}

// A buffer saved under another name is a new document; one that leaves the list is closed.
TEST(LspManager, RenamedAndRemovedBuffersFollowOnTheServer) {
    Session s({"normal", std::string(kIncremental)});
    Buffer& b = s.open("int a;\n");
    ASSERT_TRUE(s.pump_until([&] { return s.server_text(b) == "int a;\n"; }));
    std::string old_uri = s.manager.documents.at(b.id()).uri;
    b.path = s.dir / "renamed.cpp";
    s.pump();
    const LspDocument& doc = s.manager.documents.at(b.id());
    EXPECT_EQ(doc.uri, file_uri_from_path(s.dir / "renamed.cpp"));
    EXPECT_EQ(doc.version, 1);
    EXPECT_FALSE(s.manager.uri_buffers.contains(old_uri));
    EXPECT_TRUE(s.pump_until([&] { return s.server_text(b) == "int a;\n"; }));

    // Closed as a buffer without a file opens: the list as long as before.
    Buffer& c = s.open("int c;\n", "other.cpp");
    ASSERT_TRUE(s.pump_until([&] { return s.server_text(c) == "int c;\n"; }));
    const BufferId closed = c.id();
    c = Buffer("no file\n");
    s.pump();
    EXPECT_FALSE(s.manager.documents.contains(closed));
    EXPECT_TRUE(s.manager.documents.contains(b.id()));
    s.buffers.pop_back();

    BufferId id = b.id();
    s.buffers.clear();
    s.pump();
    EXPECT_TRUE(s.manager.documents.empty());
    EXPECT_TRUE(s.manager.uri_buffers.empty());
    EXPECT_EQ(buffer_diagnostics(s.manager, id), nullptr);
}

TEST(LspManager, ServersThatFailToStartOrToInitialize) {
    {
        Session s({}, "nembra-no-such-language-server");
        s.open("");
        ASSERT_TRUE(s.pump_until([&] { return !s.failure().empty(); }));
        EXPECT_EQ(s.failure(), "failed to start nembra-no-such-language-server: \"nembra-no-such-language-server\" was not found on PATH; install it or configure an absolute command path");
        EXPECT_EQ(s.status, "lsp: failed to start nembra-no-such-language-server: \"nembra-no-such-language-server\" was not found on PATH; install it or configure an absolute command path for cpp");
        EXPECT_TRUE(s.logged("failed to start nembra-no-such-language-server: \"nembra-no-such-language-server\" was not found on PATH; install it or configure an absolute command path (cpp)"));
    }
    {
        // Found and executable, but no program the system can run: the start is refused on the
        // client's thread after the spawn has returned, and still reported as a failed start.
        nembra::testing::TempDir bin;
        const std::filesystem::path fake = bin / "not-a-server";
        std::ofstream(fake) << "not a program\n";
        std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
        Session s({}, fake.string());
        s.open("");
        ASSERT_TRUE(s.pump_until([&] { return !s.failure().empty(); }));
        EXPECT_TRUE(s.failure().starts_with("failed to start " + fake.string() + ": ")) << s.failure();
        EXPECT_TRUE(s.status && s.status->starts_with("lsp: failed to start ")) << s.status.value_or("");
    }
    {
        Session s({"garbage"});
        s.open("");
        std::string text = "failed to initialize: Transport(\"message had no Content-Length header\")";
        EXPECT_TRUE(s.pump_until([&] { return s.failure() == text; })) << s.failure();
        EXPECT_EQ(s.status, "lsp: cpp " + text);
    }
    {
        Session s({"silent"});  // never answers initialize: the editor goes on, the server stays starting
        Buffer& b = s.open("");
        ASSERT_TRUE(s.pump_until([&] { return s.state() != nullptr; }));  // its program is found
        for (int turn = 0; turn < 20; ++turn) s.pump();
        EXPECT_TRUE(std::holds_alternative<LspStarting>(*s.state()));
        EXPECT_TRUE(language_server_is_starting(s.manager, b));
        EXPECT_FALSE(s.status);
    }
}

TEST(LspManager, EveryConfiguredCommandIsProbedAtOnce) {
    Session s({}, "nembra-no-such-language-server");
    ASSERT_EQ(s.manager.probes.size(), 1u);
    auto& entry = s.manager.probes.at(Language::Cpp);
    // Nothing is started before a buffer of the language is open; the pump still takes in what
    // the probe reports, and the statuses show it.
    ASSERT_TRUE(s.pump_until([&] { return !entry.probe; }));
    EXPECT_TRUE(std::holds_alternative<ProbeFailed>(entry.status));
    EXPECT_EQ(s.state(), nullptr);
    const std::vector<LspServerStatus> statuses = collect_lsp_server_statuses(s.manager);
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].probe, entry.status);
    EXPECT_EQ(statuses[0].command, "nembra-no-such-language-server");
    EXPECT_EQ(statuses[0].connection, LspConnectionSummary::NotStarted);
    start_configured_server_probes(s.manager);
    EXPECT_TRUE(std::holds_alternative<ProbePending>(s.manager.probes.at(Language::Cpp).status));
}

// Standard error wakes nobody, and comes with nothing else the pump drains: a pump that found
// the queues empty must still take a line written later.
TEST(LspManager, StandardErrorWithNothingElseIsLoggedOnALaterTurn) {
    Session s({"normal", std::string(kIncremental)});
    Buffer& b = s.open("int a;\n");
    ASSERT_TRUE(s.pump_until([&] { return s.server_text(b) == "int a;\n"; }));
    for (int turn = 0; turn < 5; ++turn) s.pump();
    for (const char* line : {"first alone", "second alone"}) {
        send_lsp_notification(std::get<LspReady>(s.manager.connections.at(Language::Cpp)).client, "test/stderr", line);
        EXPECT_TRUE(s.pump_until([&] { return s.logged(std::string("cpp server: ") + line); })) << line;
    }
}

TEST(LspManager, AServerThatCrashesMidSession) {
    Session s({"normal", std::string(kIncremental)});
    Buffer& b = s.open("int a;\n");
    ASSERT_TRUE(s.pump_until([&] { return s.server_text(b) == "int a;\n"; }));
    (void)send_lsp_request(std::get<LspReady>(s.manager.connections.at(Language::Cpp)).client, "test/crash", nullptr);
    ASSERT_TRUE(s.pump_until([&] { return !s.failure().empty(); }));
    EXPECT_EQ(s.failure(), "language server transport stopped");
    EXPECT_EQ(s.status, "lsp: cpp language server transport stopped");
    EXPECT_TRUE(s.logged("cpp language server transport stopped"));
    EXPECT_TRUE(s.manager.documents.empty());
    EXPECT_EQ(buffer_diagnostics(s.manager, b.id()), nullptr);
    b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "x");  // typing goes on; nothing is restarted
    s.pump();
    EXPECT_EQ(s.failure(), "language server transport stopped");
}

// A connection broken by what the server wrote says why, also with no request waiting to hear it.
TEST(LspManager, ABrokenConnectionSaysWhy) {
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    struct Case {
        std::string what;
        std::string raw;
        std::string reason;
    } cases[] = {
        {"bad length", "Content-Length: x\r\n\r\n", "bad Content-Length header: \" x\""},
        {"over the limit", "Content-Length: 999999999999\r\n\r\n",
         "message of 999999999999 bytes is over the limit of 67108864 bytes"},
        {"invalid JSON", "Content-Length: 3\r\n\r\n{x}", "syntax error"},
        {"nesting", "Content-Length: " + std::to_string(deep.size()) + "\r\n\r\n" + deep, "recursion limit exceeded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s({"normal", std::string(kIncremental), json{{"textDocument/didOpen", {{{"raw", c.raw}}}}}.dump()});
        s.open("int a;\n");
        ASSERT_TRUE(s.pump_until([&] { return !s.failure().empty(); }));
        const std::string text = s.failure();
        EXPECT_TRUE(text.starts_with("language server transport stopped: ")) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(s.status, "lsp: cpp " + text);
        EXPECT_TRUE(s.logged("cpp " + text));
    }
}

// A restart forgets the documents and their diagnostics, ends the server and starts a new one
// that gets the documents again; a stopped language gets no server at all.
TEST(LspManager, RestartAndStop) {
    nembra::testing::TempDir logs;
    const std::string methods = (logs.path() / "methods").string();
    Session s({"normal", std::string(kIncremental), "{}", methods});
    Buffer& b = s.open("int a;\n");
    ASSERT_TRUE(s.pump_until([&] { return s.server_text(b) == "int a;\n"; }));
    EXPECT_EQ(restart_language_servers(s.manager), 1u);
    EXPECT_FALSE(s.state());
    EXPECT_TRUE(s.manager.documents.empty());
    EXPECT_EQ(buffer_diagnostics(s.manager, b.id()), nullptr);
    ASSERT_TRUE(s.pump_until([&] { return s.server_text(b) == "int a;\n"; })) << s.failure();
    // A second server heard of the document; the first was shut down (it may be ended before it
    // gets to log what it read last).
    const std::string methods_read = nembra::testing::read_file(methods);
    auto count = [&](std::string_view line) {
        std::size_t n = 0;
        for (std::size_t at = 0; (at = methods_read.find(line, at)) != std::string::npos; at += line.size()) ++n;
        return n;
    };
    EXPECT_EQ(count("initialize\n"), 2u) << methods_read;
    EXPECT_EQ(count("textDocument/didOpen\n"), 2u) << methods_read;
    EXPECT_EQ(s.manager.documents.at(b.id()).version, 1);

    // A failed connection counts and is closed; without a configuration it stays closed.
    s.manager.connections.insert_or_assign(Language::Rust, LspFailed{"gone"});
    EXPECT_EQ(restart_language_servers(s.manager), 2u);
    EXPECT_TRUE(s.manager.connections.empty());

    stop_language_server(s.manager, Language::Cpp);
    for (int turn = 0; turn < 20; ++turn) s.pump();
    EXPECT_FALSE(s.state());
    EXPECT_EQ(restart_language_servers(s.manager), 0u);
    restart_language_server(s.manager, Language::Cpp,
                            LspServerConfig{fake_server(), {"normal", std::string(kIncremental)}, "cpp", "cpp"});
    EXPECT_TRUE(s.pump_until([&] { return s.server_text(b) == "int a;\n"; })) << s.failure();
}

// A server slow to answer "shutdown" still gets to read "exit" and end by itself, when the editor
// quits (which waits for it) and when it is restarted (its thread waits for it meanwhile).
TEST(LspManager, ServersGetTimeToAnswerShutdownAndExit) {
    for (bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "quit" : ":lsp restart");
        nembra::testing::TempDir logs;
        const std::string methods = (logs.path() / "methods").string();
        Session s({"normal", std::string(kIncremental), R"({"shutdown":[{"result":null,"delay_ms":200}]})", methods});
        Buffer& b = s.open("int a;\n");
        ASSERT_TRUE(s.pump_until([&] { return s.server_text(b) == "int a;\n"; }));
        if (quit) {
            shutdown_language_servers(s.manager);
            EXPECT_NE(nembra::testing::read_file(methods).find("shutdown\nexit\n"), std::string::npos)
                << nembra::testing::read_file(methods);
        } else {
            EXPECT_EQ(restart_language_servers(s.manager), 1u);
            EXPECT_TRUE(eventually([&] {
                return nembra::testing::read_file(methods).find("shutdown\nexit\n") != std::string::npos;
            })) << nembra::testing::read_file(methods);
        }
    }
}

TEST(LspManager, StandardErrorIsLoggedWithACap) {
    Session s({"stderr-flood", std::string(kIncremental)});
    Buffer& b = s.open("int a;\n");
    ASSERT_TRUE(s.pump_until([&] { return s.server_text(b) == "int a;\n"; }));
    for (int turn = 0; turn < 50; ++turn) s.pump();
    size_t stderr_lines = std::count_if(s.log.begin(), s.log.end(), [](const auto& e) {
        return e.second.starts_with("cpp server: noise");
    });
    EXPECT_EQ(stderr_lines, kStderrLinesLogged);
    EXPECT_TRUE(s.logged("cpp server: further standard error is not logged"));
}

TEST(LspManager, DiagnosticJumpsAndProgress) {
    Session s({});
    Buffer& b = s.open("0123456789\n0123456789\n0123456789\n");
    auto at = [](uint32_t line, uint32_t col) {
        const LspPosition position{line, Utf16Column{col}};
        return Diagnostic{{position, position}, 1, "m", {}, {}};
    };
    s.manager.diagnostics[b.id()] = {at(0, 10), at(0, 10), at(2, 8)};  // bytes 10, 10, 30
    EXPECT_EQ(diagnostic_positions(s.manager, b, 30, true), 10u);
    EXPECT_EQ(diagnostic_positions(s.manager, b, 30, false), 10u);
    EXPECT_EQ(diagnostic_positions(s.manager, b, 5, true), 10u);
    EXPECT_EQ(diagnostic_positions(s.manager, b, 5, false), 30u);
    s.manager.diagnostics[b.id()] = {};
    EXPECT_EQ(diagnostic_positions(s.manager, b, 5, true), std::nullopt);

    EXPECT_EQ(lsp_initialize_params("file:///w").dump(),
              R"({"capabilities":{"textDocument":{"completion":{"completionItem":{"labelDetailsSupport":true}},)"
              R"("documentSymbol":{"dynamicRegistration":false,"hierarchicalDocumentSymbolSupport":true},)"
              R"("inlayHint":{"dynamicRegistration":false},"publishDiagnostics":{}},"window":{"workDoneProgress":true}},)"
              R"("processId":null,"rootUri":"file:///w"})");
}

TEST(LspWirePosition, OnlyLfCrAndCrLfBreakLines) {
    Buffer b("a\fb\r\nc\xe2\x80\xa8" "d😀e\n");
    // The protocol's lines: "a\fb", "c LS d😀e", "".
    struct Case {
        uint32_t line, character;
        uint64_t byte;
    } cases[] = {{0, 2, 2}, {0, 9, 3}, {1, 0, 5}, {1, 2, 9}, {1, 3, 10}, {1, 4, 10}, {1, 5, 14}, {7, 0, 16}};
    for (const Case& c : cases)
        EXPECT_EQ(lsp_wire_position_to_byte(b, {c.line, Utf16Column{c.character}}, false), c.byte) << c.line << ":" << c.character;
    EXPECT_TRUE(has_non_lsp_line_breaks(b.text()));
    EXPECT_FALSE(has_non_lsp_line_breaks(std::string_view("a\r\nb\rc\n")));
}

// Over a text of many chunks, with CR LF pairs and characters wherever the seams fall, the line
// starts found once give every position the byte a walk over the flat text gives.
TEST(LspWirePosition, LineStartsFoundOnceAgreeWithAWalkOverTheFlatText) {
    std::mt19937 rng(7);
    const char* pieces[] = {"a", "\r\n", "\r", "\n", "\f", "\xc3\xa9", "\xe2\x80\xa8", "\xf0\x9f\x98\x80", "xyz"};
    std::string flat;
    while (flat.size() < 200'000) flat += pieces[rng() % std::size(pieces)];
    const Buffer buffer(flat);
    // The protocol's line starts, byte by byte.
    std::vector<uint64_t> want{0};
    for (size_t i = 0; i < flat.size(); ++i)
        if (flat[i] == '\n' || (flat[i] == '\r' && (i + 1 == flat.size() || flat[i + 1] != '\n'))) want.push_back(i + 1);
    const std::vector<uint64_t> starts = lsp_wire_line_starts(buffer.text());
    ASSERT_EQ(starts, want);
    for (int n = 0; n < 2000; ++n) {
        const LspPosition at{static_cast<uint32_t>(rng() % (want.size() + 2)), Utf16Column{static_cast<uint32_t>(rng() % 8)}};
        uint64_t i = at.line < want.size() ? want[at.line] : want.back(), units = 0;
        while (i < flat.size() && flat[i] != '\n' && flat[i] != '\r') {
            const auto c = static_cast<unsigned char>(flat[i]);
            const size_t len = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
            if (units + (len == 4 ? 2 : 1) > at.character.value()) break;
            units += len == 4 ? 2 : 1;
            i += len;
        }
        ASSERT_EQ(lsp_wire_position_to_byte(buffer.text(), starts, at), i) << at.line << ":" << at.character.value();
    }
}

// The start lines of the diagnostics come from the editor's lines and the breaks of its own
// (those of the server's copy, brought past the changes not sent yet), not from a scan of the
// text: after random edits among breaks of every kind they are the lines a scan of the server's
// line starts gives, positions past the last line and column included.
TEST(LspWirePosition, DiagnosticStartLinesAgreeWithAScanOfTheServersLines) {
    std::mt19937 rng(11);
    const char* pieces[] = {"a", "\r\n", "\r", "\n", "\f", "\v", "\xc2\x85", "\xe2\x80\xa8", "\xf0\x9f\x98\x80", "xyz"};
    std::string flat;
    while (flat.size() < 3000) flat += pieces[rng() % std::size(pieces)];
    Buffer buffer(flat);
    LspManager manager;
    for (int step = 0; step < 60; ++step) {
        LspDocument& doc = manager.documents[buffer.id()];
        if (step % 3 == 0) {  // the server's copy, some edits behind
            doc.wire = wire_text_of(buffer.text());
            doc.synced_buffer_version = buffer.version();
        }
        for (int edit = 0; edit < 3; ++edit) {
            const uint64_t at = rng() % (buffer.len_bytes() + 1);
            const uint64_t end = std::min(buffer.len_bytes(), at + rng() % 4);
            if (!buffer.text().is_char_boundary(at) || !buffer.text().is_char_boundary(end)) continue;
            if (rng() % 3 == 0) buffer.replace_text_range(ByteOffset{at}, ByteOffset{end}, "");
            else buffer.replace_text_range(ByteOffset{at}, ByteOffset{at}, pieces[rng() % std::size(pieces)]);
        }
        if (step % 7 == 3) buffer.replace_text_range(ByteOffset{0}, ByteOffset{0}, "\f");
        std::vector<Diagnostic>& list = manager.diagnostics[buffer.id()];
        list.clear();
        const uint64_t wire_lines = lsp_wire_line_starts(buffer.text()).size();
        for (int n = 0; n < 40; ++n) {
            const LspPosition p{static_cast<uint32_t>(rng() % (wire_lines + 3)), Utf16Column{static_cast<uint32_t>(rng() % 9)}};
            list.push_back(Diagnostic{{p, p}, 1, "m", {}, {}});
        }
        const std::vector<uint64_t> starts = lsp_wire_line_starts(buffer.text());
        std::vector<uint64_t> want;
        for (const Diagnostic& d : list)
            want.push_back(buffer.byte_to_line(ByteOffset{lsp_wire_position_to_byte(buffer.text(), starts, d.range.start)}).value());
        ASSERT_FALSE(doc.wire.plain());
        ASSERT_EQ(diagnostic_start_lines(manager, buffer), want) << "step " << step;
    }
}

}  // namespace
}  // namespace nembra::core

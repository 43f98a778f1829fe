// The open files as the Copilot server sees them: which buffer stands for a file, what is sent
// when it changes, and which one has the focus.

#include <gtest/gtest.h>

#include <climits>

#include "app/src/copilot/copilot_messages.hpp"
#include "app/tests/copilot/copilot_fake.hpp"
#include "core/src/lsp/file_uri.hpp"

namespace nembra::app {
namespace {

using testing::FakeCopilot;
using testing::json;
using testing::pump_until;

struct Synced {
    FakeCopilot fake;
    CopilotClient client = start_copilot_server(fake.launch(), fake.dir.path());
    std::vector<core::Buffer> buffers;
    std::size_t seen = 0;  // messages of the server already looked at

    Synced() {
        EXPECT_TRUE(pump_until(client, buffers, core::BufferId{},
                               [&] { return testing::is_running(client) && !client.check_status_request; }));
        take();
    }
    ~Synced() { shutdown_copilot_server(std::move(client)); }

    core::Buffer& add(std::string_view text, std::optional<std::string> name) {
        core::Buffer b = core::buffer_from_text(text);
        if (name) b.path = fake.dir / *name;
        buffers.push_back(std::move(b));
        return buffers.back();
    }
    std::string uri(std::string_view name) const { return core::file_uri_from_path(fake.dir / name); }

    // One pump turn with the buffer at place `focused` of the list focused, then the document
    // messages it made the server receive ("textDocument/…", without the prefix), once the
    // server has them all: `expected` of them.
    std::vector<json> turn(std::size_t focused, std::size_t expected) {
        handle_copilot_messages(client, buffers, buffers.at(focused).id(), std::chrono::steady_clock::now());
        std::vector<json> out;
        EXPECT_TRUE(fake.eventually_received([&](const FakeCopilot& f) {
            out = documents_after(f.received(), seen);
            return out.size() >= expected;
        })) << "expected " << expected;
        // Nothing more arrives for this turn: a probe request comes back after everything it sent.
        probe();
        out = documents_after(fake.received(), seen);
        take();
        return out;
    }
    void probe() {
        auto& lsp = std::get<copilot_connection::Running>(client.connection).client;
        core::PendingRequest echo = core::send_lsp_request(lsp, "test/echo", nullptr);
        EXPECT_TRUE(core::testing::eventually([&] { return core::poll_lsp_response_value(echo).has_value(); }));
    }
    void take() { seen = fake.received().size(); }
    static std::vector<json> documents_after(const std::vector<json>& all, std::size_t from) {
        std::vector<json> out;
        for (std::size_t i = from; i < all.size(); ++i) {
            const std::string method = all[i].value("method", "");
            if (method.starts_with("textDocument/")) {
                json m = all[i]["params"];
                m["m"] = method.substr(13);
                out.push_back(std::move(m));
            }
        }
        return out;
    }
};

std::vector<std::string> kinds(const std::vector<json>& messages) {
    std::vector<std::string> out;
    for (const json& m : messages) out.push_back(m["m"]);
    return out;
}

TEST(CopilotDocuments, OnlyFilesAreOpenedAndTheFocusFollows) {
    Synced s;
    s.add("print(1)\n", "a.py").set_buffer_language(core::Language::Python);
    s.add("scratch\n", std::nullopt);
    s.add("scratch two\n", std::nullopt);

    auto sent = s.turn(0, 2);
    ASSERT_EQ(kinds(sent), (std::vector<std::string>{"didOpen", "didFocus"}));
    EXPECT_EQ(sent[0]["textDocument"],
              (json{{"languageId", "python"}, {"text", "print(1)\n"}, {"uri", s.uri("a.py")}, {"version", 1}}));
    EXPECT_EQ(sent[1], (json{{"m", "didFocus"}, {"textDocument", {{"uri", s.uri("a.py")}}}}));

    EXPECT_TRUE(s.turn(0, 0).empty()) << "nothing changed";
    sent = s.turn(1, 1);
    EXPECT_EQ(sent, (std::vector<json>{json{{"m", "didFocus"}}})) << "a scratch buffer takes the focus away";
    EXPECT_TRUE(s.turn(2, 0).empty()) << "from one scratch buffer to another";
    EXPECT_EQ(kinds(s.turn(0, 1)), std::vector<std::string>{"didFocus"});

    // A scratch buffer that gets a path is opened, as plain text.
    s.buffers[1].path = s.fake.dir / "b.txt";
    sent = s.turn(0, 1);
    ASSERT_EQ(kinds(sent), std::vector<std::string>{"didOpen"});
    EXPECT_EQ(sent[0]["textDocument"]["languageId"], "plaintext");
    EXPECT_EQ(sent[0]["textDocument"]["uri"], s.uri("b.txt"));
}

TEST(CopilotDocuments, OneBufferStandsForAFileAndClosingAnotherMovesNothing) {
    Synced s;
    s.add("first copy\n", "same.txt");
    s.add("other file\n", "other.txt");
    s.add("second copy\n", "same.txt");

    auto sent = s.turn(1, 3);
    std::map<std::string, std::string> opened;
    for (const json& m : sent)
        if (m["m"] == "didOpen") opened[m["textDocument"]["uri"]] = m["textDocument"]["text"];
    EXPECT_EQ(opened, (std::map<std::string, std::string>{{s.uri("same.txt"), "first copy\n"},
                                                          {s.uri("other.txt"), "other file\n"}}));

    // Focusing the second copy hands the file over to it.
    sent = s.turn(2, 3);
    ASSERT_EQ(kinds(sent), (std::vector<std::string>{"didClose", "didOpen", "didFocus"}));
    EXPECT_EQ(sent[1]["textDocument"]["text"], "second copy\n");
    EXPECT_TRUE(s.turn(2, 0).empty());

    // Closing the first buffer moves the others up the list; the server hears nothing of it,
    // since each document names its buffer by id.
    s.buffers.erase(s.buffers.begin());
    EXPECT_TRUE(s.turn(1, 0).empty());
    // Closing the only buffer of a file closes its document.
    s.buffers.erase(s.buffers.begin());
    EXPECT_EQ(s.turn(0, 1), (std::vector<json>{json{{"m", "didClose"}, {"textDocument", {{"uri", s.uri("other.txt")}}}}}));
}

TEST(CopilotDocuments, EditsGoOutAsTheLoggedChangesOrAsTheWholeText) {
    Synced s;
    core::Buffer& b = s.add("", "edits.txt");
    s.turn(0, 2);

    for (int i = 0; i < 30; ++i) s.buffers[0].replace_text_range(s.buffers[0].end_byte(), s.buffers[0].end_byte(), "x");
    auto sent = s.turn(0, 1);
    ASSERT_EQ(kinds(sent), std::vector<std::string>{"didChange"});
    EXPECT_EQ(sent[0]["textDocument"]["version"], 2);
    ASSERT_EQ(sent[0]["contentChanges"].size(), 30u);
    EXPECT_EQ(sent[0]["contentChanges"][29],
              (json{{"range", {{"end", {{"character", 29}, {"line", 0}}}, {"start", {{"character", 29}, {"line", 0}}}}},
                    {"text", "x"}}));

    // More changes than the log keeps: the whole text.
    for (int i = 0; i < 1100; ++i) s.buffers[0].replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "y");
    sent = s.turn(0, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["contentChanges"], json::array({{{"text", std::string(1100, 'y') + std::string(30, 'x')}}}));
    EXPECT_EQ(sent[0]["textDocument"]["version"], 3);

    // The version saturates instead of wrapping.
    s.client.documents.begin()->second.version = INT32_MAX;
    for (int round = 0; round < 2; ++round) {
        b.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "z");
        EXPECT_EQ(s.turn(0, 1).at(0)["textDocument"]["version"], INT32_MAX);
    }
}

}  // namespace
}  // namespace nembra::app

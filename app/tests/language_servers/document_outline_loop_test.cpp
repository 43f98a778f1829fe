// The server's document symbols through the real run loop against the fake server: asked for
// once the focused buffer settled, shown in the breadcrumbs and the outline pane in place of the
// syntax outline, asked again after typing (the request in flight cancelled), retried after a
// failure with a growing wait, and an empty answer falling back to the syntax outline.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/src/outline/outline_surface.hpp"
#include "app/src/services/language_servers.hpp"
#include "app/tests/language_servers/served_editor.hpp"
#include "core/src/lsp/document_outline.hpp"
#include "core/tests/compiled_queries.hpp"

namespace nembra::app {
namespace {

using json = nlohmann::json;
using P = core::DocumentOutlinePhase;

constexpr std::string_view kWithSymbols = R"({"textDocumentSync":{"change":2},"documentSymbolProvider":true})";
constexpr std::string_view kText = "class Box {\n  int x;\n};\n";

json range(std::uint32_t l0, std::uint32_t c0, std::uint32_t l1, std::uint32_t c1) {
    return {{"start", {{"line", l0}, {"character", c0}}}, {"end", {{"line", l1}, {"character", c1}}}};
}
// Names the syntax outline would not give, so the test sees whose symbols are shown.
json server_symbols() {
    return json::array({{{"name", "ServerBox"}, {"kind", 5}, {"range", range(0, 0, 2, 2)},
                         {"selectionRange", range(0, 6, 0, 9)},
                         {"children", json::array({{{"name", "server_x"}, {"kind", 8}, {"range", range(1, 2, 1, 8)},
                                                    {"selectionRange", range(1, 6, 1, 7)}}})}}});
}

struct OutlineServed {
    ServedEditor s;
    explicit OutlineServed(const json& script)
        : s({"normal", std::string(kWithSymbols), script.dump(), "{dir}/methods.log"}, kText) {
        EXPECT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); })) << s.failure();
    }
    core::DocumentOutlineStatus status() { return s.editor->state->lsp->document_outline_status(s.editor->buffer()); }
    std::size_t asked(std::string_view method) {
        std::ifstream in(s.dir.path() / "methods.log");
        std::size_t n = 0;
        for (std::string line; std::getline(in, line);) n += line == method;
        return n;
    }
    bool settles_to(P phase) {
        return s.turns_until([&] { return status().phase == phase; }, std::chrono::seconds(10));
    }
    void wait(int ms) {
        s.editor->clock.advance(std::chrono::milliseconds(ms));
        s.editor->turn();
    }
};

TEST(EditorDocumentOutline, AskedOnceSettledAndShownInPlaceOfTheSyntaxOutline) {
    OutlineServed o(json{{"textDocument/documentSymbol", json::array({{{"result", server_symbols()}}})}});
    EXPECT_EQ(o.status().phase, P::Refreshing);
    o.wait(700);
    EXPECT_EQ(o.asked("textDocument/documentSymbol"), 0u) << "the first request waits 750 ms";
    o.wait(100);
    ASSERT_TRUE(o.settles_to(P::Current));
    EXPECT_EQ(o.asked("textDocument/documentSymbol"), 1u);
    ASSERT_EQ(o.status().symbols.size(), 1u);

    o.s.type("jw");  // onto the field
    o.s.editor->turn();
    EXPECT_NE(o.s.editor->row(0).find("ServerBox"), std::string::npos) << o.s.editor->screen();
    EXPECT_NE(o.s.editor->row(0).find("server_x"), std::string::npos) << o.s.editor->row(0);
    o.s.type(" o");
    ASSERT_EQ(o.s.editor->state->mode, Mode::Outline);
    o.s.editor->turn();
    EXPECT_NE(o.s.editor->screen().find("ServerBox"), std::string::npos) << o.s.editor->screen();
    o.s.type("\033");
}

// A server may list its symbols out of document order: the header row still shows the one at the
// cursor, found item by item in such a list.
TEST(EditorDocumentOutline, SymbolsOutOfOrderStillShowTheOneAtTheCursor) {
    const json later_first = json::array(
        {{{"name", "Later"}, {"kind", 12}, {"range", range(1, 0, 2, 2)}, {"selectionRange", range(1, 2, 1, 5)}},
         {{"name", "Earlier"}, {"kind", 5}, {"range", range(0, 0, 0, 11)}, {"selectionRange", range(0, 6, 0, 9)}}});
    OutlineServed o(json{{"textDocument/documentSymbol", json::array({{{"result", later_first}}})}});
    o.wait(800);
    ASSERT_TRUE(o.settles_to(P::Current));
    ASSERT_EQ(o.status().symbols.size(), 2u);
    EXPECT_FALSE(o.status().symbols_ordered);
    o.s.editor->turn();
    EXPECT_NE(o.s.editor->row(0).find("Earlier"), std::string::npos) << o.s.editor->row(0);
    o.s.type("j");
    o.s.editor->turn();
    EXPECT_NE(o.s.editor->row(0).find("Later"), std::string::npos) << o.s.editor->row(0);
}

TEST(EditorDocumentOutline, TypingCancelsTheRequestInFlightAndAsksAgainOnceSettled) {
    // The first answer is held until the next change, which then makes it stale.
    OutlineServed o(json{{"textDocument/documentSymbol",
                      json::array({{{"result", server_symbols()}, {"hold", true}}, {{"result", server_symbols()}}})}});
    o.wait(800);
    ASSERT_TRUE(o.s.turns_until([&] { return o.asked("textDocument/documentSymbol") == 1; }));
    o.s.type("Oint y;\033");
    ASSERT_TRUE(o.s.turns_until([&] { return o.asked("$/cancelRequest") >= 1; }));
    EXPECT_EQ(o.status().phase, P::Refreshing);
    o.wait(100);
    EXPECT_EQ(o.asked("textDocument/documentSymbol"), 1u) << "asked again only 250 ms after the last change";
    o.wait(200);
    ASSERT_TRUE(o.settles_to(P::Current));
    EXPECT_EQ(o.asked("textDocument/documentSymbol"), 2u);
}

TEST(EditorDocumentOutline, FailuresAreRetriedAndAnEmptyAnswerFallsBackToTheSyntaxOutline) {
    nembra::testing::compile_queries({core::Language::Cpp});
    // Unscripted, the fake server answers every request with an error.
    OutlineServed failing(json::object());
    failing.wait(800);
    ASSERT_TRUE(failing.s.turns_until([&] { return failing.asked("textDocument/documentSymbol") == 1; }));
    failing.s.turns_until([&] { return !failing.s.manager().pending_outline_request; });
    EXPECT_EQ(failing.status().phase, P::Refreshing);
    failing.wait(300);
    EXPECT_TRUE(failing.s.turns_until([&] { return failing.asked("textDocument/documentSymbol") == 2; }));
    // Then each wait doubles: 0.5, 1, 2 and 4 s in the next ten seconds, not one every 250 ms.
    for (int step = 0; step < 100; ++step) {
        failing.wait(100);
        failing.s.turns_until([&] { return !failing.s.manager().pending_outline_request; });
    }
    EXPECT_EQ(failing.asked("textDocument/documentSymbol"), 6u);

    OutlineServed empty(json{{"textDocument/documentSymbol", json::array({{{"result", nullptr}}})}});
    empty.wait(800);
    ASSERT_TRUE(empty.settles_to(P::Current));
    EXPECT_TRUE(empty.status().symbols.empty());
    auto items = outline_items_of(*empty.s.editor->state, *empty.s.editor->state, empty.s.editor->buffer());
    ASSERT_TRUE(items);
    EXPECT_EQ(items->items.front().name, "Box") << "the syntax outline's";
}

}  // namespace
}  // namespace nembra::app

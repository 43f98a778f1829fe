// The completion menu: its candidates from the buffers and the language server, ranked and
// de-duplicated; its keys in Insert mode; and through the real run loop against the fake server,
// a reply about text that has changed since it was asked for, and a server that dies while the
// menu waits for it.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/src/completion/completion_menu.hpp"
#include "app/src/modes/insert.hpp"
#include "app/tests/language_servers/served_editor.hpp"
#include "core/src/markdown/projection.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

std::vector<std::string> labels(const CompletionMenu& menu) {
    std::vector<std::string> out;
    for (const CompletionCandidate& c : menu.candidates) out.push_back(c.label);
    return out;
}

CompletionContext words_only() { return CompletionContext{"/", nullptr, false, false, true}; }

TEST(CompletionMenu, BufferWordsAreRankedByBufferAndCaseAndOfferedOnce) {
    std::vector<core::Buffer> buffers;
    buffers.push_back(core::buffer_from_text("foo Foobar Fo fob_2\nFo"));
    buffers.push_back(core::buffer_from_text("Fox foo fo\n"));
    auto menu = start_completion(buffers, buffers[0], buffers[0].len_bytes(), words_only());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->prefix, "Fo");
    // Fo itself is not longer than the prefix; the exact-case match sorts before foo, and the
    // other buffer's words come after, foo only once.
    EXPECT_EQ(labels(*menu), (std::vector<std::string>{"Foobar", "foo", "fob_2", "Fox"}));
    // After white space there is no word to complete, and nothing else answers.
    buffers[0].replace_text_range(buffers[0].end_byte(), buffers[0].end_byte(), " ");
    EXPECT_FALSE(start_completion(buffers, buffers[0], buffers[0].len_bytes(), words_only()));
}

TEST(CompletionMenu, LanguageServerItemsWinOverWordsAndKeepTheSelection) {
    std::vector<core::Buffer> buffers;
    buffers.push_back(core::buffer_from_text("member_one member_two\nmem"));
    auto menu = start_completion(buffers, buffers[0], buffers[0].len_bytes(), words_only());
    ASSERT_TRUE(menu);
    menu->selected = 1;  // member_two
    core::LspCompletionResponse reply;
    reply.items = {{"member_two", std::nullopt, "int (int a)", std::nullopt, std::nullopt, 2},
                   {"member_one", std::nullopt, "void S::member_one<a->b>(x)", std::nullopt, std::nullopt, 2},
                   {"member_one", std::nullopt, "other", std::nullopt, "  in   S ", 5}};
    merge_completion_candidates(*menu, map_lsp_completion_items(reply, menu->prefix_start, menu->cursor));
    ASSERT_EQ(menu->candidates.size(), 3u);
    for (const CompletionCandidate& c : menu->candidates)
        EXPECT_EQ(c.source, CompletionSource::LanguageServer) << c.label;
    EXPECT_EQ(menu->candidates[menu->selected].label, "member_two");  // the same text and range
    EXPECT_EQ(menu->candidates[0].detail, std::nullopt);              // "int (int a)" has no label in it
    EXPECT_EQ(menu->candidates[1].detail, "(x)");
    EXPECT_EQ(menu->candidates[2].description, "in S");

    core::Cursor cursor{buffers[0].end_byte(), core::GraphemeColumn{0}};
    accept_completion(*menu, buffers[0], cursor);
    EXPECT_EQ(core::fmt_buffer_text(buffers[0]), "member_one member_two\nmember_two");
    EXPECT_EQ(cursor.byte.value(), buffers[0].len_bytes());
}

TEST(CompletionMenu, NothingToOfferSaysWhetherTheServerIsStillStarting) {
    EXPECT_EQ(no_completion_status(true, true), "LSP is still initializing; no local completion candidates");
    EXPECT_EQ(no_completion_status(false, true), "No completion candidates");
    EXPECT_EQ(no_completion_status(true, false), "No completion candidates");
}

TEST(CompletionMenu, KeysWhileTheMenuIsOpen) {
    struct Case {
        KeyEvent key;
        std::string text;  // after the key
        bool menu_open;
        Mode mode;
        std::size_t selected;
    } cases[] = {
        {KeyEvent::key(KeyCode::Down), "ab ab", true, Mode::Insert, 1},
        {KeyEvent::chr(U'n', modifier::Control), "ab ab", true, Mode::Insert, 1},
        {KeyEvent::key(KeyCode::Up), "ab ab", true, Mode::Insert, 0},
        {KeyEvent::chr(U' ', modifier::Control), "ab ab", true, Mode::Insert, 0},
        {KeyEvent::key(KeyCode::Enter), "ab abc", false, Mode::Insert, 0},
        {KeyEvent::key(KeyCode::Tab), "ab abc", false, Mode::Insert, 0},
        {KeyEvent::key(KeyCode::Esc), "ab ab", false, Mode::Insert, 0},
        {KeyEvent::chr(U'n'), "ab abn", false, Mode::Insert, 0},
    };
    for (const Case& c : cases) {
        std::vector<core::Buffer> buffers;
        buffers.push_back(core::buffer_from_text("abc abd\nab ab"));
        core::Buffer& buffer = buffers[0];
        core::Cursor cursor{buffer.end_byte(), core::GraphemeColumn{0}};
        std::optional<CompletionMenu> menu = start_completion(buffers, buffers[0], cursor.byte.value(), words_only());
        ASSERT_TRUE(menu);
        Mode mode = Mode::Insert;
        BlockInsertState block;
        EXPECT_EQ(insert_mode_handle_key_with_menu(c.key, mode, buffer, cursor, block, menu, {}),
                  InsertKeyOutcome{});
        EXPECT_EQ(buffer.line_text(core::LineIndex{1}), c.text);
        EXPECT_EQ(menu.has_value(), c.menu_open);
        EXPECT_EQ(mode, c.mode);
        if (menu) {
            EXPECT_EQ(menu->selected, c.selected);
        }
    }
}

nlohmann::json items(std::vector<std::string> names) {
    nlohmann::json list = nlohmann::json::array();
    for (const std::string& n : names) list.push_back({{"label", n}, {"kind", 5}});
    return {{"isIncomplete", false}, {"items", list}};
}

std::string script(nlohmann::json replies) { return nlohmann::json{{"textDocument/completion", replies}}.dump(); }

const CompletionMenu* menu_of(ServedEditor& s) {
    return s.editor->state->completion->menu ? &*s.editor->state->completion->menu : nullptr;
}

TEST(CompletionInTheEditor, ServerItemsAreOfferedAndAccepted) {
    ServedEditor s({"normal", std::string(kIncremental),
                    script(nlohmann::json::array({{{"result", items({"member_one", "member_two"})}}}))},
                   "struct S { int member_one; };\nS s;\n");
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); }));
    s.type("GOs.");
    s.ctrl_space();
    ASSERT_TRUE(s.turns_until([&] { return menu_of(s) && menu_of(s)->candidates.size() == 2; }));
    EXPECT_NE(s.editor->screen().find("member_two"), std::string::npos) << s.editor->screen();
    s.key(KeyEvent::key(KeyCode::Down));
    s.key(KeyEvent::key(KeyCode::Enter));
    EXPECT_EQ(s.editor->buffer().line_text(core::LineIndex{2}), "s.member_two");
    EXPECT_EQ(s.editor->state->mode, Mode::Insert);
    EXPECT_FALSE(menu_of(s));
}

TEST(CompletionInTheEditor, AReplyAboutChangedTextIsDropped) {
    // The first reply is held back until the text has changed; the second is about the text the
    // user then asks about.
    ServedEditor s({"normal", std::string(kIncremental),
                    script(nlohmann::json::array(
                        {{{"hold", true}, {"result", items({"stale_item"})}}, {{"result", items({"fresh_item"})}}}))},
                   "int a;\n");
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); }));
    s.type("GO");
    s.ctrl_space();
    ASSERT_TRUE(menu_of(s) && menu_of(s)->lsp_request);
    s.editor->turn();
    EXPECT_NE(s.editor->row(3).find("completing"), std::string::npos) << s.editor->screen();
    // The text changes under the open menu (as another window's edit would change it).
    s.editor->buffer().replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "x");
    s.editor->turn();
    s.editor->clock.advance(core::kLspChangeHold);  // the edit goes once the text stands still
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); }));
    EXPECT_FALSE(menu_of(s));
    for (int turn = 0; turn < 20; ++turn) s.editor->turn();
    EXPECT_EQ(s.editor->text(), "xint a;\n\n");
    // Asked again, the answer is about the text as it is.
    s.ctrl_space();
    ASSERT_TRUE(s.turns_until([&] { return menu_of(s) && !menu_of(s)->candidates.empty(); }));
    EXPECT_EQ(labels(*menu_of(s)), std::vector<std::string>{"fresh_item"});
}

TEST(CompletionInTheEditor, AServerThatDiesWhileTheMenuWaitsClosesIt) {
    ServedEditor s({"normal", std::string(kIncremental), script(nlohmann::json::array({{{"crash", true}}}))},
                   "int a;\n");
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); }));
    s.type("GO");
    s.ctrl_space();
    ASSERT_TRUE(menu_of(s));
    ASSERT_TRUE(s.turns_until([&] { return !menu_of(s); }));
    EXPECT_TRUE(s.turns_until([&] { return !s.failure().empty(); }));
    EXPECT_EQ(s.editor->state->mode, Mode::Insert);
    s.type("b\033");
    EXPECT_EQ(s.editor->text(), "int a;\nb\n");
    EXPECT_EQ(s.editor->screen().find("completing"), std::string::npos);
}

}  // namespace
}  // namespace nembra::app

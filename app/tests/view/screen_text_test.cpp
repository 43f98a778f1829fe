// Text as the terminal shows it after a real flush: wide graphemes whole on every surface with
// what follows them in place, nothing stale after a change, and bidi controls and other hidden
// format characters from file text, file names and messages shown as substitutes that take
// one cell in the layout, the cursor placement and the mouse.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/src/explorer/workspaces_view.hpp"
#include "app/src/explorer/workspaces_view_render.hpp"
#include "app/src/outline/breadcrumb_bar.hpp"
#include "app/src/outline/outline_view.hpp"
#include "app/src/picker/live_grep.hpp"
#include "app/src/questions/dialog.hpp"
#include "app/src/spelling/spelling_review.hpp"
#include "app/src/spelling/spelling_review_view.hpp"
#include "app/src/state/persisted_path.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/view/picker_panel.hpp"
#include "app/src/view/theme.hpp"
#include "app/tests/flushed_screen.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "app/tests/spelling/manual_spell_checker.hpp"
#include "core/src/breadcrumbs.hpp"
#include "core/src/motion.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

using nembra::testing::FlushedScreen;

constexpr std::uint16_t kWidth = 70, kHeight = 16;

bool shows(const FlushedScreen& screen, std::string_view text) {
    for (std::uint16_t y = 0; y < kHeight; ++y)
        if (screen.row(y).find(text) != std::string::npos) return true;
    return false;
}

core::OutlineItem symbol(std::string name, std::uint64_t start, std::vector<core::OutlineItem> children = {}) {
    core::OutlineItem item;
    item.name = std::move(name);
    item.kind = core::SymbolKind::Class;
    item.start = item.selection = start;
    item.end = start + 10;
    item.children = std::move(children);
    return item;
}

void draw_workspaces(tui::Frame& frame, const Theme& theme, const std::string& name) {
    state::WorkspaceCatalog catalog{1, "a", {{"a", name, state::persisted_path_from_path("/r/a")}}};
    auto view = open_workspaces_view(catalog, "/r/a");
    render_workspaces_view(view, frame, {0, 0, kWidth, kHeight}, theme, std::nullopt);
}

struct Surface {
    const char* name;
    std::function<void(tui::Frame&, const Theme&)> draw;
    const char* shown;  // what a terminal row must show, wide graphemes and what follows
};

// Each surface draws a name with wide graphemes the way it draws its own rows.
TEST(WideText, EverySurfaceShowsWideGraphemesWholeWithTheTextAfterThemInPlace) {
    const std::vector<Surface> surfaces = {
        {"draw_text", [](tui::Frame& f, const Theme&) { draw_text(f, 2, 1, kWidth, "ab日本語cd|", {}); }, "ab日本語cd|"},
        {"picker row with a match and a mark",
         [](tui::Frame& f, const Theme& t) {
             const std::vector<std::uint32_t> matches{4, 5};
             draw_picker_text(f, 0, 0, kWidth, "cafe\u0301日本x|", {}, t.highlight_foreground, matches, t.separator, false, 0);
         },
         "cafe\u0301日本x|"},
        {"grep list",
         [](tui::Frame& f, const Theme& t) {
             LiveGrep grep = new_live_grep("/p", {});
             core::picker_append_grep_batch(
                 grep.picker, {make_grep_row(core::GrepMatch{"/p/wide_日本.txt", "中文 text", 1, 0, 6}, grep.root)});
             render_live_grep(f, {0, 0, kWidth, kHeight}, grep, t, 4);
         },
         "wide_日本.txt:1"},
        {"spelling review",
         [](tui::Frame& f, const Theme& t) {
             ManualSpellChecker m;
             core::Buffer text = core::buffer_from_text("日本語 here\n");
             m.report(text, {{"日本語", 0, 9}});
             std::vector<const core::Buffer*> buffers{&text};
             render_spelling_picker(f, {0, 0, kWidth, kHeight}, open_spelling_review(m.checker, buffers, ""), t, 450, true);
         },
         "日本語  x1  "},
        {"workspaces view", [](tui::Frame& f, const Theme& t) { draw_workspaces(f, t, "日本語"); }, "* 日本語 — /r/a"},
        {"outline pane",
         [](tui::Frame& f, const Theme& t) {
             OutlineView view;
             view.items = {symbol("日本語", 0), symbol("next", 20)};
             resize_outline_view(view, {0, 0, kWidth, kHeight});
             render_outline_popup(f, {0, 0, kWidth, kHeight}, view, t, true);
         },
         "日本語"},
        {"breadcrumbs",
         [](tui::Frame& f, const Theme& t) {
             const std::vector<core::OutlineItem> items{symbol("日本語", 0, {symbol("x", 2)})};
             const core::Rect bar{0, 3, kWidth, 1};
             render_breadcrumb_bar(f, bar, core::build_breadcrumbs({bar, "f", items, core::outline_path_to_offset(items, 3), true}), t);
         },
         "f > 日本語 > x"},
    };
    const Theme theme = build_theme(ThemeId::CatppuccinMocha);
    for (const Surface& s : surfaces) {
        SCOPED_TRACE(s.name);
        FlushedScreen screen(kWidth, kHeight);
        tui::Frame frame = tui::new_frame(kWidth, kHeight);
        s.draw(frame, theme);
        screen.show(frame);
        EXPECT_TRUE(shows(screen, s.shown));
    }
}

// A dialog's border stays in its column beside wide text, and over wide text drawn under it.
TEST(WideText, DialogBordersStayInTheirColumns) {
    const Theme theme = build_theme(ThemeId::Terminal);
    FlushedScreen screen(kWidth, kHeight);
    tui::Frame frame = tui::new_frame(kWidth, kHeight);
    for (std::uint16_t y = 0; y < kHeight; ++y) {
        std::string wide;
        for (int i = 0; i < 35; ++i) wide += "漢";
        draw_text(frame, 0, y, kWidth, wide, {});  // a pane of wide text under the dialog
    }
    const Dialog dialog{std::nullopt, "日本", {"ファイル 日本語.txt を開く"}, {{"y", "Yes"}, {"Esc", "Cancel"}}};
    draw_dialog(frame, {0, 0, kWidth, kHeight}, dialog, theme);
    screen.show(frame);
    const core::Rect box = centered_dialog_rect({0, 0, kWidth, kHeight}, dialog);
    const auto right = static_cast<std::uint16_t>(box.x + box.width - 1);
    for (std::uint16_t y = box.y; y < box.y + box.height; ++y) {
        SCOPED_TRACE(screen.row(y));
        const std::string_view edge = y == box.y ? "╮" : y + 1 == box.y + box.height ? "╯" : "│";
        EXPECT_EQ(screen.at(box.x, y).symbol, y == box.y ? "╭" : y + 1 == box.y + box.height ? "╰" : "│");
        EXPECT_EQ(screen.at(right, y).symbol, edge);
    }
    EXPECT_TRUE(shows(screen, "ファイル 日本語.txt を開く"));
}

// Text that changes leaves nothing of the old text on the terminal.
TEST(WideText, ChangedTextLeavesNoStaleCells) {
    const Theme theme = build_theme(ThemeId::Terminal);
    FlushedScreen screen(kWidth, kHeight);
    const std::vector<std::string> names = {"日本語", "ab", "e\u0301日", "\u0301x", "日本語"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        tui::Frame frame = tui::new_frame(kWidth, kHeight);
        draw_workspaces(frame, theme, name);
        screen.show(frame);
        // Only the text of this frame: the fresh frame, flushed on its own, shows the same.
        FlushedScreen fresh(kWidth, kHeight);
        fresh.show(frame);
        for (std::uint16_t y = 0; y < kHeight; ++y) EXPECT_EQ(screen.row(y), fresh.row(y)) << y;
    }
}

// Bidi controls and the other hidden format characters, from file text, a file name and a
// message, reach the terminal only as substitutes; each takes one cell for the cursor and the
// mouse too.
TEST(FormatCharacters, ShowAsSubstitutesFromTextNamesAndMessages) {
    RunLoopStartup startup = startup_with("a\u202eb\u2066c\u200fd\n");
    startup.buffer.path = platform::text_path("/tmp/x\u2067y.txt");
    Editor editor(std::move(startup), {60, 10});
    editor.turn();
    FlushedScreen screen(60, 10);
    screen.show(*editor.terminal.last_frame());  // fails on any format character that arrives raw
    EXPECT_TRUE(screen.row(0).find("a\uFFFDb\uFFFDc\uFFFDd") != std::string::npos) << screen.row(0);
    bool name_shown = false;
    for (std::uint16_t y = 0; y < 10; ++y) name_shown |= screen.row(y).find("x\uFFFDy.txt") != std::string::npos;
    EXPECT_TRUE(name_shown) << screen.row(8);

    // The cursor on the last letter stands where a line of plain letters puts it.
    Editor plain(startup_with("abcdefg\n"), {60, 10});
    editor.type("$");
    plain.type("$");
    editor.turn();  // the frame of a turn is drawn before its keys
    plain.turn();
    ASSERT_TRUE(editor.terminal.last_cursor() && plain.terminal.last_cursor());
    EXPECT_EQ(editor.terminal.last_cursor()->x, plain.terminal.last_cursor()->x);
    // A click on the substitute after b puts the cursor there: grapheme 3.
    const std::uint16_t text_x = plain.terminal.last_cursor()->x - 6;
    editor.feed({tui::MouseEvent{tui::MouseEventKind::Down, tui::MouseButton::Left,
                                 static_cast<std::uint16_t>(text_x + 3), 0, 0},
                 tui::MouseEvent{tui::MouseEventKind::Up, tui::MouseButton::Left,
                                 static_cast<std::uint16_t>(text_x + 3), 0, 0}});
    EXPECT_EQ(core::cursor_line_col(editor.focused().cursor, editor.buffer()).col, core::GraphemeColumn{3});

    std::vector<tui::InputEvent> command;
    for (char32_t c : std::u32string_view(U":no\u202ecmd")) command.emplace_back(KeyEvent::chr(c));
    command.emplace_back(KeyEvent::key(KeyCode::Enter));
    editor.feed(std::move(command));
    screen.show(*editor.terminal.last_frame());
    EXPECT_TRUE(screen.row(9).find("no\uFFFDcmd") != std::string::npos) << screen.row(9);
}

// Joiners, selectors and marks that belong to the text around them are drawn as they are.
TEST(FormatCharacters, JoinersInsideWordsAndEmojiStayText) {
    Editor editor("\U0001F469\u200D\U0001F4BB|\u0915\u094D\u200C\u0937|\u2764\uFE0F|\n");
    editor.turn();
    FlushedScreen screen(40, 10);
    screen.show(*editor.terminal.last_frame());
    EXPECT_NE(screen.bytes().find("\U0001F469\u200D\U0001F4BB"), std::string::npos);
    EXPECT_NE(screen.bytes().find("\u094D\u200C"), std::string::npos);
    EXPECT_NE(screen.bytes().find("\u2764\uFE0F"), std::string::npos);
    EXPECT_EQ(screen.bytes().find("\uFFFD"), std::string::npos);
}

}  // namespace
}  // namespace nembra::app

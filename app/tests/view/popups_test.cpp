/*
 * Checks the popups drawn over the editor: lists anchored at the cursor, the style of their
 * selected row, and the command completions above the command line. The tests draw into a blank
 * frame with a small fixed theme, then compare text and cell colours at exact positions. Where
 * nothing should be drawn, the frame must equal a new one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/src/view/popups.hpp"
#include "tui/tests/frame_text.hpp"

namespace nembra::app {
namespace {

using nembra::testing::row_text;

// The panel and selection backgrounds differ, so a cell's background tells whether its row is
// selected. No default colours are set, which the contrast test relies on for its first check.
Theme popup_theme() {
    Theme t;
    t.panel_foreground = tui::Color::rgb(200, 200, 200);
    t.panel_background = tui::Color::rgb(20, 20, 20);
    t.selection_background = tui::Color::rgb(40, 40, 90);
    t.separator = tui::Color::indexed(8);
    return t;
}

std::vector<std::string> numbered(int n) {
    std::vector<std::string> items;
    for (int i = 1; i <= n; ++i) items.push_back("item" + std::to_string(i));
    return items;
}

TEST(CursorPopups, TheRoomAroundTheCursorDecidesTheSideAndTheRows) {
    const Theme t = popup_theme();
    struct Case {
        const char* name;
        std::uint16_t area_height, cursor_y;
        int items;
        int top;  // the top border's row, -1 for nothing drawn
        int rows;
    };
    // A box needs its items plus two border rows. With the cursor on row 6 of 10, only 3 rows
    // remain below, so a box of 5 goes above and starts at row 6 - 5 = 1. With 12 items and the
    // cursor on row 4, the 5 rows below beat the 4 above and hold 3 items.
    const Case cases[] = {
        {"the whole list fits below", 10, 2, 3, 3, 3},
        {"on the last row it opens above", 10, 9, 3, 4, 3},
        {"short below, roomy above", 10, 6, 3, 1, 3},
        {"neither side holds it: the roomier one, below, shrunk", 10, 4, 12, 5, 3},
        {"neither side holds it: the roomier one, above, shrunk", 10, 5, 12, 0, 3},
        {"no side holds a border and a row", 3, 1, 3, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto items = numbered(c.items);
        tui::Frame f = tui::new_frame(30, c.area_height);
        draw_cursor_popup_list(f, Rect{0, 0, 30, c.area_height}, 2, c.cursor_y, items, false, 0, t);
        if (c.top < 0) {
            EXPECT_EQ(f, tui::new_frame(30, c.area_height));
            continue;
        }
        const auto top = static_cast<std::uint16_t>(c.top);
        EXPECT_EQ(row_text(f, top, 2, 2), "╭─");
        for (int i = 0; i < c.rows; ++i)
            EXPECT_EQ(row_text(f, static_cast<std::uint16_t>(top + 1 + i), 2, 8), "│ " + items[i] + " ");
        EXPECT_EQ(row_text(f, static_cast<std::uint16_t>(top + 1 + c.rows), 2, 2), "╰─");
        EXPECT_EQ(row_text(f, c.cursor_y, 2, 9), "         ") << "the cursor's row stays clear";
    }
}

TEST(CursorPopups, ScrollsToTheSelectionAndShiftsLeftAtTheEdge) {
    const Theme t = popup_theme();
    const auto items = numbered(12);
    tui::Frame f = tui::new_frame(20, 20);
    std::vector<CompletionMenuRow> rows;
    for (const std::string& s : items) rows.push_back(CompletionMenuRow{3, "B", s, {}, {}, {}});
    // Eight items show at most, although more rows are free below. Index 9 is the last of them, so
    // the window starts at index 9 - 8 + 1 = 2, which is item3.
    ASSERT_TRUE(draw_completion_menu(f, Rect{0, 0, 20, 20}, 15, 0, rows, 9, t));
    // Box width: 1 + 6 + 2 + 4 = 13, shifted so that it ends at the right edge.
    EXPECT_EQ(row_text(f, 1, 7), "╭───────────╮");
    EXPECT_EQ(row_text(f, 2, 7), "│ B item3   │");
    EXPECT_EQ(row_text(f, 9, 7), "│ B item10  │");
    EXPECT_EQ(tui::cell_at(f, 10, 9).style.bg, t.selection_background);
    EXPECT_EQ(tui::cell_at(f, 10, 8).style.bg, t.panel_background);

    // A long label is cut at the border; the list popup never passes 64 columns.
    tui::Frame wide = tui::new_frame(100, 5);
    // The box covers columns 0 to 63, so its right border is at 63 and column 64 stays blank.
    draw_cursor_popup_list(wide, Rect{0, 0, 100, 5}, 0, 0, std::vector<std::string>{std::string(90, 'x')}, false, 0, t);
    EXPECT_EQ(tui::cell_at(wide, 63, 2).symbol, "│");
    EXPECT_EQ(tui::cell_at(wide, 64, 2).symbol, " ");
}

TEST(CursorPopups, SelectedRowReadsOnTheSelection) {
    Theme t = popup_theme();
    EXPECT_EQ(popup_selected_style(t).fg, t.panel_foreground);  // no default colours
    t.default_colors = {tui::Color::rgb(250, 250, 250), tui::Color::rgb(0, 0, 0)};
    // The panel text (200) almost vanishes on a selection of 190, so the style takes black from
    // the default colours.
    t.selection_background = tui::Color::rgb(190, 190, 190);  // poor contrast with the panel text
    EXPECT_EQ(popup_selected_style(t).fg, tui::Color::rgb(0, 0, 0));
    // The panel text is kept once it contrasts enough, even though the default 250 would contrast
    // more.
    t.selection_background = tui::Color::rgb(10, 10, 60);
    EXPECT_EQ(popup_selected_style(t).fg, t.panel_foreground);
}

TEST(ExCommandPopup, FiltersByPrefixAndScrollsToTheChoice) {
    const Theme t = popup_theme();
    std::vector<ExCommandCompletion> table{{"w", "Write buffer"}, {"q", "Quit"}};
    for (int i = 0; i < 12; ++i) table.push_back({"syntax l" + std::to_string(i), "Use L" + std::to_string(i)});
    const KeyHintMap none;
    tui::Frame f = tui::new_frame(40, 12);
    // Two borders and the bottom row, left for the command line, take 3 of the 12 rows.
    draw_ex_command_completions(f, Rect{0, 0, 40, 12}, CommandLineState{':', "sy", {}, 0}, table, none, t);
    // 9 rows fit in 12; no key hints: the description two blanks after the longest name.
    EXPECT_EQ(row_text(f, 0, 0, 1), "╭");
    EXPECT_EQ(row_text(f, 1, 0, 26), "│ syntax l0   Use L0  │   ");
    EXPECT_EQ(row_text(f, 10, 0, 1), "╰");
    EXPECT_EQ(row_text(f, 11), std::string(40, ' '));

    tui::Frame g = tui::new_frame(40, 12);
    const KeyHintMap hints{{"syntax l11", "C-x"}};
    // Filtering uses "sy", not the completed text: "syntax l11" alone would leave a single entry
    // on row 1. With all 12 matches kept, choice 11 scrolls the list to l3 to l11 and lands on row
    // 9.
    draw_ex_command_completions(g, Rect{0, 0, 40, 12}, CommandLineState{':', "syntax l11", "sy", 11}, table, hints, t);
    EXPECT_EQ(row_text(g, 9, 0, 31), "│ syntax l11  C-x  Use L11 │   ");
    EXPECT_EQ(tui::cell_at(g, 3, 9).style.bg, t.selection_background);

    tui::Frame h = tui::new_frame(40, 12);
    // A prefix without matches and a search prompt both leave the frame untouched.
    draw_ex_command_completions(h, Rect{0, 0, 40, 12}, CommandLineState{':', "zz", {}, 0}, table, none, t);
    draw_ex_command_completions(h, Rect{0, 0, 40, 12}, CommandLineState{'/', "", {}, 0}, table, none, t);
    EXPECT_EQ(h, tui::new_frame(40, 12));
}

}  // namespace
}  // namespace nembra::app

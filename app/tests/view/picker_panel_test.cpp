/*
 * Checks the pieces the pickers share: panel and preview geometry, query editing, row and status
 * drawing, and the common list keys. The geometry and query tests call plain functions with tables
 * of inputs. The drawing tests paint into a one-row frame and read back its text and cell styles.
 * The key test drives a single picker through a long sequence, so its checks depend on the
 * position and query left by the presses before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/src/view/picker_panel.hpp"
#include "app/src/view/theme.hpp"
#include "tui/tests/frame_text.hpp"

namespace nembra::app {
namespace {

using tui::KeyCode;
using tui::KeyEvent;
namespace modifier = tui::modifier;

TEST(PickerPanel, PanelHeightsFollowTheTerminal) {
    struct Case {
        std::uint16_t rows;
        std::uint16_t list_panel, list_rows, bottom_panel;
    };
    // The list panel takes a quarter of the rows and the bottom panel a third, with floors of 5
    // and 7, and neither passes the terminal's height. For 40 rows that is 10 and 13; for 15 rows
    // both floors apply. List rows are the panel height less 3, stopping at 0.
    for (const Case& c : std::vector<Case>{{20, 5, 2, 7}, {40, 10, 7, 13}, {3, 3, 0, 3}, {30, 7, 4, 10},
                                           {15, 5, 2, 7}, {5, 5, 2, 5}}) {
        const Rect area{0, 0, 80, c.rows};
        EXPECT_EQ(list_panel_height(area), c.list_panel) << c.rows;
        EXPECT_EQ(list_panel_rows(area), c.list_rows) << c.rows;
        const Rect bottom = picker_panel_area(area);
        EXPECT_EQ(bottom.height, c.bottom_panel) << c.rows;
        EXPECT_EQ(bottom.y + bottom.height, c.rows) << "the panel ends on the last row";
    }
}

TEST(PickerPanel, ListAndPreviewSplit) {
    // Width 59 is the last stacked width. Of the 10 rows the list takes 4, row 4 stays between the
    // parts, and the preview starts at row 5.
    const auto stacked = split_picker_preview_layout(Rect{0, 0, 59, 10}, 450);
    EXPECT_FALSE(stacked.side_by_side);
    EXPECT_EQ(stacked.list, (Rect{0, 0, 59, 4}));
    EXPECT_EQ(stacked.preview, (Rect{0, 5, 59, 5}));
    EXPECT_FALSE(stacked.footer);

    // From 60 columns the parts sit side by side: 27 + 1 + 32 = 60. The footer takes the last row,
    // which leaves 9 for both.
    const auto side = split_picker_preview_layout(Rect{0, 0, 60, 10}, 450);
    EXPECT_TRUE(side.side_by_side);
    EXPECT_EQ(side.list, (Rect{0, 0, 27, 9}));
    EXPECT_EQ(side.preview, (Rect{28, 0, 32, 9}));
    EXPECT_EQ(side.footer, (Rect{0, 9, 60, 1}));

    // Extreme ratios stop at the minimums: the preview keeps 20 columns (100 - 1 - 20 = 79) and
    // the list keeps 24.
    EXPECT_EQ(split_picker_preview_layout(Rect{0, 0, 100, 20}, 1000).list.width, 79);
    EXPECT_EQ(split_picker_preview_layout(Rect{0, 0, 100, 20}, 0).list.width, 24);
    // With only 3 rows the list takes them all, and the preview is an empty rectangle just below
    // it, at row 3 + 3 = 6.
    const auto tiny = split_picker_preview_layout(Rect{2, 3, 30, 3}, 450);
    EXPECT_EQ(tiny.list, (Rect{2, 3, 30, 3}));
    EXPECT_EQ(tiny.preview, (Rect{2, 6, 30, 0}));

    EXPECT_EQ(picker_page_rows(Rect{0, 0, 2, 30}), 0);
    EXPECT_EQ(picker_page_rows(Rect{0, 0, 80, 3}), 0);
    // 30 rows: a 10-row panel, 8 inner rows, one footer row, one for the query.
    EXPECT_EQ(picker_page_rows(Rect{0, 0, 80, 30}), 6);
}

TEST(PickerPanel, QueryWordDeletion) {
    struct Case {
        std::string query, expected;
    };
    // Trailing blanks go together with the word before them. A slash ends a word and is kept,
    // while a dot is part of the word. The last case needs whole characters removed, since ß is
    // two bytes.
    for (const Case& c : std::vector<Case>{{"foo bar", "foo "},
                                           {"foo bar ", "foo "},
                                           {"foo ", ""},
                                           {"foo/bar", "foo/"},
                                           {"foo.bar", ""},
                                           {"", ""},
                                           {"über straße", "über "}}) {
        EXPECT_EQ(delete_query_word(c.query), c.expected) << c.query;
    }
}

TEST(PickerPanel, BufferCyclingWraps) {
    EXPECT_EQ(cycle_buffer_index(3, 2, 1), 0u);
    EXPECT_EQ(cycle_buffer_index(3, 0, -1), 2u);
    EXPECT_EQ(cycle_buffer_index(3, 1, 1), 2u);
    // An empty list, or a current index that is not below the count, gives no result instead of a
    // wrapped index.
    EXPECT_FALSE(cycle_buffer_index(0, 0, 1));
    EXPECT_FALSE(cycle_buffer_index(3, 3, 1));
}

using nembra::testing::row_text;

TEST(PickerPanel, RowTextsTakeTheirDisplayWidthWithMatchesColoured) {
    tui::Frame frame = tui::new_frame(7, 1);
    const tui::Color match = tui::Color::rgb(1, 2, 3), dim = tui::Color::rgb(4, 5, 6);
    // Positions count characters: é is two (its mark is character 1), b is character 3.
    const std::vector<std::uint32_t> positions = {1, 3};
    // The width of 6 is used up by é (1), 日 (2), b, c and d, so the text stops before e and column
    // 6 stays blank.
    draw_picker_text(frame, 0, 0, 6, "e\u0301日bcdef", tui::Style{}, match, positions, dim, true, 4);
    EXPECT_EQ(row_text(frame), "e\u0301日bcd ");
    EXPECT_EQ(tui::cell_at(frame, 0, 0).style.fg, match);
    EXPECT_EQ(tui::cell_at(frame, 1, 0).style.fg, std::nullopt);
    EXPECT_EQ(tui::cell_at(frame, 3, 0).style.fg, match);
    EXPECT_EQ(tui::cell_at(frame, 4, 0).style.fg, dim);
}

TEST(PickerPanel, SearchStatusIsRightAlignedAndCutAtTheRow) {
    const Theme theme = build_theme(ThemeId::CatppuccinMocha);
    tui::Frame frame = tui::new_frame(20, 1);
    // The status text is 18 columns wide, so in 20 columns it leaves one blank on each side.
    draw_search_status(frame, 0, 0, 20, core::SearchDone{3}, theme);
    EXPECT_EQ(row_text(frame), " ✓ done · 3 skipped ");
    EXPECT_EQ(tui::cell_at(frame, 19, 0).symbol, " ") << "one column stays free";

    tui::Frame narrow = tui::new_frame(10, 1);
    draw_search_status(narrow, 0, 0, 10, core::SearchFailed{"cannot search /x: denied"}, theme);
    EXPECT_EQ(row_text(narrow), "✗ cannot s");

    tui::Frame idle = tui::new_frame(10, 1);
    draw_search_status(idle, 0, 0, 10, core::SearchIdle{}, theme);
    EXPECT_EQ(idle, tui::new_frame(10, 1));
}

TEST(PickerPanel, CommonListKeys) {
    auto picker = core::new_picker<std::string>({"alpha", "beta", "gamma", "delta"},
                                                [](const std::string& s) { return std::string_view(s); });
    auto press = [&](KeyEvent key, std::size_t page = 2) { return apply_list_key(picker, key, page); };
    // A press at the top still reports Moved, although the position does not change.
    EXPECT_EQ(press(KeyEvent::key(KeyCode::Up)), ListKey::Moved);
    EXPECT_EQ(picker.selected_position(), 0u) << "moves never wrap";
    press(KeyEvent::key(KeyCode::PageDown));
    EXPECT_EQ(picker.selected_position(), 2u);
    press(KeyEvent::key(KeyCode::PageDown));
    EXPECT_EQ(picker.selected_position(), 3u);
    press(KeyEvent::chr(U'k', modifier::Control));
    EXPECT_EQ(picker.selected_position(), 2u);
    press(KeyEvent::key(KeyCode::Home));
    press(KeyEvent::chr(U'n', modifier::Control));
    EXPECT_EQ(picker.selected_position(), 1u);
    press(KeyEvent::key(KeyCode::PageUp, 0), 0);
    EXPECT_EQ(picker.selected_position(), 0u) << "a page of 0 still moves one row";

    // Starting from the last row makes the jump back to row 0 on the next edit visible.
    press(KeyEvent::key(KeyCode::End));
    EXPECT_EQ(press(KeyEvent::chr(U'A', modifier::Shift)), ListKey::QueryEdited);
    EXPECT_EQ(picker.query(), "A");
    EXPECT_EQ(picker.selected_position(), 0u) << "every query edit selects the first row";
    EXPECT_EQ(press(KeyEvent::chr(U'x', modifier::Control)), ListKey::NotHandled);
    EXPECT_EQ(press(KeyEvent::chr(U'x', modifier::Alt)), ListKey::NotHandled);
    EXPECT_EQ(picker.query(), "A");
    for (char32_t c : std::u32string(U" be")) press(KeyEvent::chr(c));
    EXPECT_EQ(picker.query(), "A be");
    press(KeyEvent::key(KeyCode::Backspace, modifier::Control));
    EXPECT_EQ(picker.query(), "A ");
    // Ctrl-H deletes a word, as Ctrl-Backspace does: removing one character would leave "A" here.
    press(KeyEvent::chr(U'h', modifier::Control));
    EXPECT_EQ(picker.query(), "");
    press(KeyEvent::key(KeyCode::Backspace));
    EXPECT_EQ(picker.query(), "");
    EXPECT_EQ(press(KeyEvent::key(KeyCode::Left)), ListKey::NotHandled);
    EXPECT_EQ(press(KeyEvent::chr(U'w', modifier::Control)), ListKey::NotHandled) << "Ctrl-W is not a query key";
    EXPECT_EQ(press(KeyEvent::key(KeyCode::Enter)), ListKey::Enter);
    EXPECT_EQ(press(KeyEvent::key(KeyCode::Esc)), ListKey::Esc);
}

}  // namespace
}  // namespace nembra::app

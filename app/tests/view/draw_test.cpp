/*
 * Checks text wrapping, clipped drawing, borders, dialogs and key hint bars by drawing into small
 * in-memory frames. The drawing tests compare whole rows as text, or read single cells where
 * colour or an empty half matters. The dialog tests share one question and pass the same area to
 * drawing, slot layout and hit testing, because all three have to arrive at the same columns.
 * Start columns are inclusive and end columns exclusive throughout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/src/questions/dialog.hpp"
#include "app/src/view/draw.hpp"
#include "tui/tests/frame_text.hpp"

namespace nembra::app {
namespace {

using nembra::testing::frame_rows;

using Lines = std::vector<std::string>;

TEST(WrapText, Table) {
    struct Case {
        std::string text;
        uint16_t width;
        Lines expected;
    };
    // An empty line is kept as a row, but a line of blanks between others disappears, and text of
    // blanks alone gives one empty row. Width 0 gives no rows. A word longer than the width is
    // cut, and its rest shares a row with what follows: "cdefg h" at 4 becomes "cdef" and "g h".
    // At width 5 only two wide characters fit, leaving the fifth column unused.
    const Case cases[] = {
        {"a\n\nb", 10, {"a", "", "b"}},
        {"a\n   \nb", 10, {"a", "b"}},
        {"   ", 10, {""}},
        {"anything", 0, {}},
        {"hello world", 5, {"hello", "world"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"ab abcdefgh cd", 4, {"ab", "abcd", "efgh", "cd"}},
        {"ab cdefg h", 4, {"ab", "cdef", "g h"}},
        {"  lead   and\ttrail  ", 20, {"lead and trail"}},
        // Widths are columns: a wide grapheme takes two and is never cut.
        {"日本語 テキスト", 6, {"日本語", "テキス", "ト"}},
        {"日本語 テキスト", 5, {"日本", "語", "テキ", "スト"}},
        {"x\r\ny", 5, {"x", "y"}},
        {"end\n", 5, {"end", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(wrap_text_to_width(c.text, c.width), c.expected) << c.text;
}

TEST(DrawText, StopsBeforeMaxXAndNeverWraps) {
    // Drawing starts at column 1 and the limit 5 is exclusive, so columns 1 to 4 take "abcd" and
    // the rest is dropped.
    tui::Frame f = tui::new_frame(6, 1);
    draw_text(f, 1, 0, 5, "abcdef", {});
    EXPECT_EQ(frame_rows(f), Lines{" abcd "});
    // Starting at the limit itself draws nothing.
    draw_text(f, 5, 0, 5, "zz", {});
    EXPECT_EQ(frame_rows(f), Lines{" abcd "});
    // A grapheme takes its display width; a wide one's right half is left empty, and one that
    // does not fit whole is not drawn.
    draw_text(f, 0, 0, 5, "e\u0301日x日", {});
    // The accented e takes column 0, the wide character 1 and 2, and x column 3. The second wide
    // one would need 4 and 5, so it is left out and the d from the first draw stays in column 4.
    EXPECT_EQ(frame_rows(f), Lines{"e\u0301日xd "});
    EXPECT_EQ(tui::cell_at(f, 2, 0).symbol, "");
    // The result is the column after the drawn text: two narrow characters and a wide one end at
    // 4.
    EXPECT_EQ(draw_text(f, 0, 0, 6, "ab日", {}), 4);
}

TEST(RoundedBorder, SizesTwoAndUp) {
    tui::Frame f = tui::new_frame(5, 4);
    draw_rounded_border(f, Rect{0, 0, 5, 4}, {});
    EXPECT_EQ(frame_rows(f), (Lines{"╭───╮", "│   │", "│   │", "╰───╯"}));
    tui::Frame g = tui::new_frame(3, 3);
    // One column cannot hold both corners, so nothing is drawn; two by two is the smallest box and
    // consists of corners only.
    draw_rounded_border(g, Rect{0, 0, 1, 3}, {});
    EXPECT_EQ(frame_rows(g), (Lines{"   ", "   ", "   "}));
    draw_rounded_border(g, Rect{0, 0, 2, 2}, {});
    EXPECT_EQ(frame_rows(g), (Lines{"╭╮ ", "╰╯ ", "   "}));
}

// The dialog starts with an empty hint list, which the call fills with the three keys.
Dialog quit_dialog() {
    return dialog_with_hints(Dialog{std::nullopt, "Unsaved changes", {"notes.txt has unsaved changes."}, {}},
                             {new_key_hint("s", "Save & quit"), new_key_hint("d", "Discard & quit"),
                              new_key_hint("Esc", "Cancel")});
}

TEST(Dialog, SnapshotOfTheQuitQuestion) {
    Theme theme = build_theme(ThemeId::CatppuccinMocha);
    tui::Frame f = tui::new_frame(50, 9);
    // The hints need 16 + 19 + 13 = 48 columns, but border and padding leave 44 of the box's 48.
    // The last label therefore loses four columns and reads "Can".
    draw_dialog(f, Rect{0, 0, 50, 9}, quit_dialog(), theme);
    // The bar (48 columns) makes the box as wide as the area allows; packed without gaps
    // it is cut at the text area's right edge.
    EXPECT_EQ(frame_rows(f), (Lines{
                              "                                                  ",
                              "                                                  ",
                              " ╭────────────── Unsaved changes ───────────────╮ ",
                              " │ notes.txt has unsaved changes.               │ ",
                              " │                                              │ ",
                              " │  s  Save & quit  d  Discard & quit  Esc  Can │ ",
                              " ╰──────────────────────────────────────────────╯ ",
                              "                                                  ",
                              "                                                  ",
                          }));
}

TEST(Dialog, HitTestAgreesWithWhatIsDrawn) {
    Theme theme = build_theme(ThemeId::EverforestDarkHard);
    const Rect area{0, 0, 100, 12};  // wide enough for one-column gaps
    Dialog d = quit_dialog();
    // A badge naming two keys; a click on it must give the first, as checked further down.
    d.hints.push_back(new_key_hint("n / Esc", "No"));
    tui::Frame f = tui::new_frame(area.width, area.height);
    draw_dialog(f, area, d, theme);
    const auto slots = dialog_hint_slots(area, d);
    ASSERT_EQ(slots.size(), 4u);
    for (const auto& s : slots) {
        // The badge is drawn in the accent colour exactly on the slot's columns.
        EXPECT_EQ(tui::cell_at(f, s.key_start, s.row).style.bg, theme.mode_normal);
        ASSERT_GT(s.label_end, s.label_start);
        EXPECT_EQ(tui::cell_at(f, s.label_start, s.row).style.bg, theme.selection_background);
        auto key = dialog_hint_key_at(area, d, s.key_start, s.row);
        ASSERT_TRUE(key);
        // The label's end is exclusive, so its last column is one before it. A click there must
        // give the same key as one on the badge.
        auto on_chip = dialog_hint_key_at(area, d, static_cast<uint16_t>(s.label_end - 1), s.row);
        EXPECT_EQ(on_chip, key);
    }
    // Badge text is turned into a key event: a single letter becomes that character, while Esc
    // becomes the named key and not its letters.
    EXPECT_EQ(dialog_hint_key_at(area, d, slots[0].key_start, slots[0].row), tui::KeyEvent::chr('s'));
    EXPECT_EQ(dialog_hint_key_at(area, d, slots[2].key_start, slots[2].row), tui::KeyEvent::key(tui::KeyCode::Esc));
    EXPECT_EQ(dialog_hint_key_at(area, d, slots[3].key_start, slots[3].row), tui::KeyEvent::chr('n'));
    EXPECT_EQ(dialog_hint_key_at(area, d, slots[0].label_end, slots[0].row), std::nullopt);  // the gap
    EXPECT_EQ(dialog_hint_key_at(area, d, slots[0].key_start, slots[0].row + 1), std::nullopt);
}

TEST(Dialog, SmallAreas) {
    Dialog d = quit_dialog();
    // Two rows are too few for a border with a row inside, so the box gets height 0 and drawing
    // must leave the frame blank.
    EXPECT_EQ(centered_dialog_rect(Rect{0, 0, 40, 2}, d).height, 0);
    tui::Frame f = tui::new_frame(40, 2);
    draw_dialog(f, Rect{0, 0, 40, 2}, d, build_theme(ThemeId::Terminal));
    EXPECT_EQ(frame_rows(f), Lines(2, std::string(40, ' ')));

    // Five rows: a box of three, one inner row: the body line wins, no bar.
    EXPECT_EQ(centered_dialog_rect(Rect{0, 0, 60, 5}, d).height, 3);
    EXPECT_TRUE(dialog_hint_slots(Rect{0, 0, 60, 5}, d).empty());
    // The box of three is centred on rows 1 to 3, so its only inner row is 2.
    EXPECT_EQ(dialog_body_bottom(Rect{0, 0, 60, 5}, d), 2);
    // With no body line to claim it, the same single row goes to the hint bar and all three hints
    // return.
    Dialog no_body = d;
    no_body.body.clear();
    EXPECT_EQ(dialog_hint_slots(Rect{0, 0, 60, 5}, no_body).size(), 3u);
}

TEST(KeyHints, PackWithoutGapsThenCutAtTheEdge) {
    std::vector<KeyHint> hints = {new_key_hint("a", "One"), new_key_hint("b", "Two"), new_key_hint("c", "")};
    // Needs 3+5 + 3+5 + 3 = 19 columns and 2 gaps.
    auto roomy = layout_key_hints(Rect{0, 0, 21, 1}, hints);
    ASSERT_EQ(roomy.size(), 3u);
    EXPECT_EQ(roomy[1].key_start, 9);
    // One column short of the 21 needed, so the gaps are dropped and the second badge starts right
    // after the first hint's eight columns.
    auto tight = layout_key_hints(Rect{0, 0, 20, 1}, hints);
    EXPECT_EQ(tight[1].key_start, 8);
    // The first hint fills columns 0 to 7. The second badge would end at 11 and is cut at 10, and
    // the third would start beyond the edge, so it gets no slot.
    auto cut = layout_key_hints(Rect{0, 0, 10, 1}, hints);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[1].key_end, 10);
    EXPECT_EQ(cut[1].label_end, 10);  // no room left for its chip
    EXPECT_TRUE(layout_key_hints(Rect{0, 0, 0, 1}, hints).empty());
}

TEST(KeyHints, BadgeTextUsesPanelBackgroundWithoutPaletteColours) {
    Theme theme = build_theme(ThemeId::Terminal);
    tui::Frame f = tui::new_frame(20, 1);
    draw_key_hint_bar(f, Rect{0, 0, 20, 1}, {new_key_hint("y", "Apply")}, 0, theme);
    // Laying out the same area again tells where the bar was drawn. The first label column is
    // padding, so the checks below step one further to reach the letter A.
    auto slots = layout_key_hints(Rect{0, 0, 20, 1}, {new_key_hint("y", "Apply")});
    EXPECT_EQ(tui::cell_at(f, slots[0].key_start, 0).style.fg, theme.panel_background);
    EXPECT_EQ(tui::cell_at(f, slots[0].label_start + 1, 0).style.fg, theme.highlight_foreground);
    EXPECT_TRUE(tui::cell_at(f, slots[0].label_start + 1, 0).style.bold);
}

}  // namespace
}  // namespace nembra::app

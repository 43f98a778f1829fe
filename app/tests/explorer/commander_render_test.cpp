/*
 * Checks how the commander draws itself and maps clicks, with pane states filled by hand instead
 * of listed from disk. Sizes, split positions and key hints are compared as plain return values,
 * while scrollbars and panes are drawn into a tui::Frame and read back cell by cell. The mouse
 * test goes the other way, from a screen position to the focused side and its cursor.
 */
#include "app/src/explorer/commander_render.hpp"

#include <gtest/gtest.h>

#include "app/src/explorer/explorer_layout.hpp"

namespace nembra::app {
namespace {

// Joins the symbols of row y from column from up to, but not including, to. A to of 0 stands for
// the frame's width, so the defaults read the full row.
std::string row_text(const tui::Frame& frame, std::uint16_t y, std::uint16_t from = 0, std::uint16_t to = 0) {
    std::string out;
    for (std::uint16_t x = from; x < (to ? to : frame.width); ++x) out += tui::cell_at(frame, x, y).symbol;
    return out;
}

TEST(CommanderRender, SizeTexts) {
    // One decimal appears from 1024 up: 1536 / 1024 gives 1.5K. The unit changes at the exact
    // power, so 1048575 still rounds to 1024.0K, and 5 GiB stays in M as 5 * 1024 = 5120.0M.
    const std::pair<std::uint64_t, std::string_view> cases[] = {
        {0, "0B"}, {1023, "1023B"}, {1024, "1.0K"}, {1536, "1.5K"}, {1048575, "1024.0K"}, {1048576, "1.0M"},
        {5ull * 1073741824ull, "5120.0M"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(format_size(bytes), text) << bytes;
}

TEST(CommanderRender, SplitLayoutAndItsRatioSteps) {
    struct Case {
        std::uint16_t width, ratio, split;
    };
    // 80 * 500 / 1000 gives 40. The limits are 2 and width - 3: ratio 0 gives 2, width 10 at ratio
    // 1000 gives 7, and 12 * 80 / 1000 is below 1, so it is raised to 2. Both sides include the
    // split column, which leaves them at least 3 wide.
    for (const Case& c : {Case{80, 500, 40}, Case{80, 0, 2}, Case{10, 1000, 7}, Case{12, 80, 2}}) {
        const ExplorerSplitLayout layout = explorer_preview_split_layout(core::Rect{0, 0, c.width, 20}, c.ratio);
        EXPECT_EQ(layout.split, c.split) << c.width << " " << c.ratio;
        EXPECT_EQ(layout.first.width, c.split + 1);
        EXPECT_EQ(layout.second.x, c.split);
        EXPECT_EQ(layout.second.width, c.width - c.split);
    }
    const ExplorerSplitLayout narrow = explorer_preview_split_layout(core::Rect{0, 0, 4, 20}, 500);
    EXPECT_FALSE(narrow.two_columns);
    EXPECT_EQ(narrow.first.width, 4);
    EXPECT_EQ(narrow.second.width, 0);

    std::uint16_t ratio = 1000;
    EXPECT_EQ(adjust_explorer_preview_split(ratio, core::Rect{0, 0, 80, 20}, core::Direction::Right), std::nullopt);
    ratio = 500;
    // One step is 50 ratio units, and 80 * 450 / 1000 gives 36.
    EXPECT_EQ(adjust_explorer_preview_split(ratio, core::Rect{0, 0, 80, 20}, core::Direction::Left), 36);
    EXPECT_EQ(ratio, 450);
    EXPECT_EQ(adjust_explorer_preview_split(ratio, core::Rect{0, 0, 4, 20}, core::Direction::Left), std::nullopt);
    // A step that does not move the drawn split is undone.
    ratio = 0;
    // Ratio 50 of width 12 still lands on the minimum split of 2, so the ratio goes back to 0.
    EXPECT_EQ(adjust_explorer_preview_split(ratio, core::Rect{0, 0, 12, 20}, core::Direction::Right), std::nullopt);
    EXPECT_EQ(ratio, 0);
}

TEST(CommanderRender, KeyHintsNarrowFromTheMatchHintToKeysAlone) {
    auto keys = [](const std::vector<KeyHint>& hints) {
        std::string out;
        for (const KeyHint& h : hints) out += h.key + (h.label.empty() ? "" : ":" + h.label) + " ";
        return out;
    };
    EXPECT_EQ(keys(commander_key_hints(200, false)), "F4:Open F5:Copy =:Match F6:Rename F7:Create F8:Delete ");
    EXPECT_EQ(keys(commander_key_hints(200, true)), "F4:Open F6:Rename F7:Create F8:Delete ");
    EXPECT_EQ(keys(commander_key_hints(55, false)), "F4:Open F5:Copy F6:Rename F7:Create F8:Delete ");
    EXPECT_EQ(keys(commander_key_hints(20, false)), "F4 F5 F6 F7 F8 ");
}

TEST(CommanderRender, ScrollbarThumb) {
    const Theme theme;
    tui::Frame frame = tui::new_frame(10, 23);
    render_pane_scrollbar(frame, core::Rect{0, 0, 10, 23}, 100, 80, true, theme);
    std::string column;
    for (std::uint16_t y = 2; y < 22; ++y) column += tui::cell_at(frame, 9, y).symbol == "█" ? '#' : '.';
    // Rows 2 to 21 form a 20-row track. With 100 entries and 20 rows the thumb is 20 * 20 / 100 =
    // 4 rows long, and it starts at 80 * 20 / 100 = 16.
    EXPECT_EQ(column, "................####");
    tui::Frame fits = tui::new_frame(10, 23);
    render_pane_scrollbar(fits, core::Rect{0, 0, 10, 23}, 20, 0, true, theme);
    EXPECT_EQ(tui::cell_at(fits, 9, 2).symbol, " ");
}

TEST(CommanderRender, PaneEmptyStatesAndNotice) {
    const Theme theme;
    DirectoryPane pane;
    pane.directory = "/somewhere";
    tui::Frame frame = tui::new_frame(40, 8);
    render_directory_pane(frame, core::Rect{0, 0, 40, 8}, pane, true, theme);
    EXPECT_NE(row_text(frame, 1).find("/somewhere"), std::string::npos);
    EXPECT_NE(row_text(frame, 4).find("(empty directory)"), std::string::npos);
    pane.notice = "Could not read directory: denied";
    frame = tui::new_frame(40, 8);
    render_directory_pane(frame, core::Rect{0, 0, 40, 8}, pane, true, theme);
    EXPECT_NE(row_text(frame, 1).find("E: Could not read directory: denied"), std::string::npos);
    EXPECT_NE(row_text(frame, 4).find("(directory unavailable)"), std::string::npos);
}

TEST(CommanderRender, ALongNameStopsBeforeItsSize) {
    const Theme theme;
    DirectoryPane pane;
    pane.directory = "/d";
    pane.entries.push_back(DirectoryEntry{"a-name-long-enough-to-reach-the-size", "/d/a", false, false, ""});
    pane.file_sizes = {1536};
    tui::Frame frame = tui::new_frame(30, 5);
    render_directory_pane(frame, core::Rect{0, 0, 30, 5}, pane, true, theme);
    // Columns 3 to 28 leave out the right edge. The leading space in the expected text shows that
    // the name was cut before the size.
    const std::string row = row_text(frame, 2, 3, 29);
    EXPECT_TRUE(row.ends_with(" 1.5K")) << row;
}

TEST(CommanderRender, MouseClicksPickThePaneUnderThem) {
    ExplorerState state;
    for (DirectoryPane* pane : {&state.left, &state.right})
        for (const char* name : {"a", "b", "c"}) pane->entries.push_back(DirectoryEntry{name, name, false, false, name});
    const core::Rect area{0, 0, 80, 20};
    auto click = [&](std::uint16_t column, std::uint16_t row) {
        return commander_handle_mouse(state, area, tui::MouseEvent{tui::MouseEventKind::Down, tui::MouseButton::Left, column, row});
    };
    EXPECT_TRUE(click(40, 4));  // the divider belongs to the left pane
    EXPECT_EQ(state.focused, CommanderSide::Left);
    // The first entry is on row 3, so row 4 is index 1 and row 5 below is index 2.
    EXPECT_EQ(state.left.cursor, 1u);
    EXPECT_TRUE(click(50, 5));
    EXPECT_EQ(state.focused, CommanderSide::Right);
    EXPECT_EQ(state.right.cursor, 2u);
    state.pending_prefix = 'd';
    EXPECT_TRUE(click(10, 19));  // the footer: no cursor moves, the first key is dropped
    EXPECT_EQ(state.pending_prefix, std::nullopt);
    EXPECT_EQ(state.focused, CommanderSide::Right);
    EXPECT_FALSE(click(10, 25));
}

}  // namespace
}  // namespace nembra::app

#include <gtest/gtest.h>

#include <map>

#include "app/src/view/viewport.hpp"

namespace nembra::app {
namespace {

// Row counts per line; lines not listed have one row.
VisualRowCount rows(std::map<std::uint64_t, std::uint64_t> counts) {
    return [counts](std::uint64_t line, std::uint64_t at_most) {
        const auto it = counts.find(line);
        return std::min(it == counts.end() ? std::uint64_t{1} : it->second, at_most);
    };
}

TEST(Viewport, OneRowWindow) {
    const VisualRowCount one = rows({});
    Viewport vp{0, 0};
    center_view_on_cursor(vp, 7, 0, 1, 20, one);
    EXPECT_EQ(vp, (Viewport{7, 0}));
    vp = {0, 0};
    keep_cursor_row_visible(vp, 3, 0, 1, one);
    EXPECT_EQ(vp, (Viewport{3, 0}));
}

TEST(Viewport, CentringPlacesTheCursorInTheUpperMiddleAndFillsToTheEnd) {
    const VisualRowCount one = rows({});
    struct Case {
        std::uint64_t cursor_line;
        std::uint64_t height;
        std::uint64_t lines;
        Viewport expected;
    };
    const Case cases[] = {
        {50, 10, 100, {46, 0}},  // the cursor on the fifth row
        {50, 9, 100, {46, 0}},
        {18, 10, 20, {10, 0}},   // near the end: the last line sits on the last row
        {2, 10, 20, {0, 0}},     // near the start
        {99, 10, 5, {0, 0}},     // cursor past the end is clamped; short buffer starts at 0
    };
    for (const Case& c : cases) {
        Viewport vp{0, 0};
        center_view_on_cursor(vp, c.cursor_line, 0, c.height, c.lines, one);
        EXPECT_EQ(vp, c.expected) << c.cursor_line << " in " << c.height;
    }
    Viewport untouched{3, 1};
    center_view_on_cursor(untouched, 5, 0, 0, 20, one);
    center_view_on_cursor(untouched, 5, 0, 10, 0, one);
    EXPECT_EQ(untouched, (Viewport{3, 1}));
}

TEST(Viewport, CentringCountsWrappedRows) {
    // line 5 has 4 rows; cursor on line 6, window of 5 rows: 2 rows above the cursor row
    Viewport vp;
    center_view_on_cursor(vp, 6, 0, 5, 30, rows({{5, 4}}));
    EXPECT_EQ(vp, (Viewport{5, 2}));
}

TEST(Viewport, KeepVisibleScrollsByTheLeast) {
    // a soft-wrapped line of 5 rows, cursor on its fourth row, window of 3 rows at its top
    Viewport vp{4, 0};
    keep_cursor_row_visible(vp, 4, 3, 3, rows({{4, 5}}));
    EXPECT_EQ(vp, (Viewport{4, 1}));

    // a top row beyond the top line's rows is clamped
    vp = {0, 7};
    keep_cursor_row_visible(vp, 0, 1, 5, rows({{0, 2}}));
    EXPECT_EQ(vp, (Viewport{0, 1}));

    // cursor above the top: it becomes the top row
    vp = {10, 0};
    keep_cursor_row_visible(vp, 8, 2, 5, rows({{8, 3}}));
    EXPECT_EQ(vp, (Viewport{8, 2}));

    // cursor below the view, lines of two rows: the cursor row becomes the bottom row
    vp = {0, 0};
    keep_cursor_row_visible(vp, 5, 1, 4, rows({{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}));
    EXPECT_EQ(vp, (Viewport{4, 0}));

    // visible: unchanged
    vp = {0, 0};
    keep_cursor_row_visible(vp, 3, 0, 4, rows({}));
    EXPECT_EQ(vp, (Viewport{0, 0}));
}

TEST(Viewport, RecentreOnlyWhenTheCursorLeftTheView) {
    const VisualRowCount one = rows({});
    Viewport vp{10, 0};
    scroll_view_to_cursor_row(vp, 15, 0, 10, 100, one);
    EXPECT_EQ(vp, (Viewport{10, 0}));
    scroll_view_to_cursor_row(vp, 40, 0, 10, 100, one);
    EXPECT_EQ(vp, (Viewport{36, 0}));
}

TEST(Viewport, LinePolicyForUnwrappedWindows) {
    struct Case {
        Viewport start;
        std::uint64_t cursor_line;
        std::uint64_t height;
        std::uint64_t lines;
        Viewport expected;
    };
    const Case cases[] = {
        {{10, 0}, 15, 10, 100, {10, 0}},  // visible
        {{10, 0}, 40, 10, 100, {36, 0}},  // below: centred
        {{10, 0}, 3, 10, 100, {0, 0}},    // above: centred, not below 0
        {{10, 2}, 15, 10, 100, {11, 0}},  // a stale top row forces the centring
        {{0, 0}, 98, 10, 100, {90, 0}},   // the end fills the window
    };
    for (const Case& c : cases) {
        Viewport vp = c.start;
        keep_cursor_line_visible(vp, c.cursor_line, c.height, c.lines);
        EXPECT_EQ(vp, c.expected) << c.cursor_line;
    }
}

TEST(Viewport, WheelAndHorizontalScroll) {
    Viewport vp{5, 2};
    scroll_viewport_down(vp, 3, 100);
    EXPECT_EQ(vp, (Viewport{8, 0}));
    scroll_viewport_down(vp, 500, 100);
    EXPECT_EQ(vp, (Viewport{99, 0}));
    Viewport empty{0, 0};
    scroll_viewport_down(empty, 3, 0);
    EXPECT_EQ(empty, (Viewport{0, 0}));

    std::uint64_t left = 0;
    scroll_to_show_column(left, 100, 1, 80);
    EXPECT_EQ(left, 21u);
    scroll_to_show_column(left, 10, 1, 80);
    EXPECT_EQ(left, 10u);
    scroll_to_show_column(left, 50, 1, 80);
    EXPECT_EQ(left, 10u);
    scroll_to_show_column(left, 7, 2, 1);  // a cell wider than the text area
    EXPECT_EQ(left, 7u);
    scroll_to_show_column(left, 500, 1, 0);
    EXPECT_EQ(left, 7u);
}

TEST(Viewport, WindowFieldsCarryTheViewport) {
    core::Window w = core::make_window(core::BufferId{1});
    set_viewport(w, {12, 3});
    EXPECT_EQ(w.viewport_scroll_top, core::LineIndex{12});
    EXPECT_EQ(w.viewport_scroll_top_visual_row, 3u);
    EXPECT_EQ(viewport_of(w), (Viewport{12, 3}));
}

}  // namespace
}  // namespace nembra::app

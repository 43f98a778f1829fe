/*
 * Checks how the pointer, the wheel and page scrolling move a pane's view and cursor, and how
 * dragged separators resize windows. A case builds a buffer, a window and a pane context, calls
 * the function under test and reads the result back from the window or the layout. Scrollbar cases
 * share a ScrollbarState, which holds the drag in progress and a row count cache for each window
 * id; asking for the geometry refreshes that cache, and presses and drags take the geometry as an
 * argument. The cache cases compare a long-lived state with a new one that had time to count every
 * line.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "app/src/view/pane_geometry.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "app/tests/numbered_lines.hpp"

namespace nembra::app {
namespace {

using testing::numbered_lines;

// The 4 is the tab width. The click and one-row cases rely on it, since a tab's width decides
// which columns it covers and whether a line still fits.
PaneContext pane_of(const core::Buffer& buffer, Rect rect, bool soft_wrap = false, Mode mode = Mode::Normal) {
    return PaneContext{buffer, rect, soft_wrap, mode, 4, {}, {}};
}

TEST(ScrollbarGeometry, HundredLinesInATwentyRowPane) {
    core::Buffer buffer(numbered_lines(100));
    core::Window window = core::make_window(buffer.id());
    window.viewport_scroll_top = core::LineIndex{40};
    ScrollbarState state;
    // The column is the pane's last, 10 + 30 - 1 = 39. A thumb for 20 visible rows of 100 is 20 *
    // 20 / 100 = 4 rows high, which leaves 16 rows of travel for 80 rows of scrolling. A view at
    // row 40 puts the thumb 40 * 16 / 80 = 8 rows below the pane's top at row 2.
    const auto g = pane_scrollbar_geometry(state, window, pane_of(buffer, Rect{10, 2, 30, 20}));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->column, 39);
    EXPECT_EQ(g->total_rows, 100u);
    EXPECT_EQ(g->thumb_size, 4);
    EXPECT_EQ(g->travel, 16u);
    EXPECT_EQ(g->max_scroll, 80u);
    EXPECT_EQ(g->thumb_top, 2 + 8);

    // Twenty rows fill the pane exactly, so nothing scrolls and there is no geometry. The state
    // and window were just used with the hundred-line buffer, whose counts must not answer for
    // this one.
    core::Buffer small(numbered_lines(20));
    EXPECT_FALSE(pane_scrollbar_geometry(state, window, pane_of(small, Rect{10, 2, 30, 20})));
    // A pane without rows has no track, even though the text is longer than the pane.
    EXPECT_FALSE(pane_scrollbar_geometry(state, window, pane_of(buffer, Rect{10, 2, 30, 0})));
}

TEST(ScrollbarGeometry, PressesAndDragsMoveTheView) {
    core::Buffer buffer(numbered_lines(100));
    core::Window window = core::make_window(buffer.id());
    ScrollbarState state;
    const PaneContext pane = pane_of(buffer, Rect{0, 0, 30, 20});
    auto g = pane_scrollbar_geometry(state, window, pane);
    ASSERT_TRUE(g);
    EXPECT_FALSE(press_scrollbar(state, window, *g, 20));  // below the track
    // A refused press must leave no drag behind, or the next pointer movement would scroll the
    // view.
    EXPECT_FALSE(state.drag);

    // Below the thumb: the thumb's middle goes under the pointer at once.
    ASSERT_TRUE(press_scrollbar(state, window, *g, 10));
    ASSERT_TRUE(state.drag);
    // Half of the four-row thumb is 2, so a press on row 10 puts the thumb's top on row 8.
    EXPECT_EQ(state.drag->grab, 2);
    EXPECT_EQ(window.viewport_scroll_top, core::LineIndex{40});  // (10 - 2) * 80 / 16
    // Dragging keeps the grab; the bottom of the track shows the last rows.
    EXPECT_TRUE(scrollbar_drag_to_offset(state, window, *g, 19));
    // Pointer row 19 less the grab of 2 is 17, past the travel of 16, so it is held at 16 and
    // gives the largest scroll, 80. The geometry was taken before the view moved and still serves,
    // because the travel and the largest scroll depend on the text and the pane, not on the scroll
    // position.
    EXPECT_EQ(window.viewport_scroll_top, core::LineIndex{80});
    // The result tells whether the view moved: row 30 is held at the same end of the travel, so
    // the top line stays at 80 and the drag reports false.
    EXPECT_FALSE(scrollbar_drag_to_offset(state, window, *g, 30));
    // Row 0 less the grab would be -2; it must be held at 0 rather than wrap to a huge unsigned
    // row.
    EXPECT_TRUE(scrollbar_drag_to_offset(state, window, *g, 0));
    EXPECT_EQ(window.viewport_scroll_top, core::LineIndex{0});

    // A press on the thumb keeps the pressed offset: no jump.
    g = pane_scrollbar_geometry(state, window, pane);
    // With the view at the top the thumb covers rows 0 to 3, so row 1 lies on it and the grab is
    // 1, not the middle.
    ASSERT_TRUE(press_scrollbar(state, window, *g, 1));
    EXPECT_EQ(state.drag->grab, 1);
    EXPECT_EQ(window.viewport_scroll_top, core::LineIndex{0});

    // A drag belonging to another window is ignored.
    core::Window other = core::make_window(buffer.id());
    // Both windows show the same buffer, so it is the window id stored in the drag that has to
    // differ.
    EXPECT_FALSE(scrollbar_drag_to_offset(state, other, *g, 15));
}

TEST(ScrollbarGeometry, WrappedRowsAndTheRowOfATopLine) {
    // Text width 30 - 6 - 1 = 23: each 50-character line has 3 rows; 10 lines, 30 rows.
    std::string text;
    // The last line gets no break. A break there would add an empty eleventh line and make the
    // total 31 rows instead of 30.
    for (int k = 0; k < 10; ++k) text += std::string(50, 'a' + k) + (k < 9 ? "\n" : "");
    core::Buffer buffer(text);
    core::Window window = core::make_window(buffer.id());
    ScrollbarState state;
    const PaneContext pane = pane_of(buffer, Rect{0, 0, 30, 10}, true);
    auto g = pane_scrollbar_geometry(state, window, pane);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->total_rows, 30u);
    // The drag is set by hand with a grab of 0, so the pointer's row is the thumb's top and the
    // mapping from track to text is tested alone. The thumb is 10 * 10 / 30 rounded up, 4 rows.
    state.drag = ScrollbarDrag{window.id, 0};
    // Travel 10 - 4 = 6 over 20 rows: pointer row 3 maps to row 10, line 3 row 1.
    EXPECT_TRUE(scrollbar_drag_to_offset(state, window, *g, 3));
    EXPECT_EQ(window.viewport_scroll_top, core::LineIndex{3});
    EXPECT_EQ(window.viewport_scroll_top_visual_row, 1u);
}

TEST(RowCountCache, OneEditUpdatesToTheSameCountsAsARebuild) {
    // A fixed seed makes the generator give the same numbers on each run, so a failing step can be
    // repeated.
    std::mt19937 random(7);
    std::string text;
    for (int k = 0; k < 40; ++k) text += std::string(random() % 70, 'x') + "\n";
    core::Buffer buffer(text);
    core::Window window = core::make_window(buffer.id());
    ScrollbarState incremental;
    for (int step = 0; step < 60; ++step) {
        const PaneContext pane = pane_of(buffer, Rect{0, 0, 30, 5}, true);
        // Bringing the cache up to date here leaves exactly one edit between it and the refresh
        // after the switch, the case in which counts can be updated in place.
        pane_scrollbar_geometry(incremental, window, pane);
        // The remainder is taken by the length plus one so that the end of the buffer can be drawn
        // too, which makes appending one of the edits.
        const core::ByteOffset at = buffer.floor_char_boundary(core::ByteOffset{random() % (buffer.len_bytes() + 1)});
        // The three edits differ in what they do to the lines: text without a break can change one
        // line's rows, text between two breaks adds lines, and a deletion of up to 59 bytes can
        // join lines. A length of zero is possible, so an edit may also change no text.
        switch (random() % 3) {
            case 0: buffer.replace_text_range(at, at, std::string(random() % 40, 'y')); break;
            case 1: buffer.replace_text_range(at, at, "\n" + std::string(random() % 30, 'z') + "\n"); break;
            default: buffer.replace_text_range(at, std::min(buffer.end_byte(), at + random() % 60), ""); break;
        }
        // A new state has no earlier counts to adjust, so its numbers come from the text as it
        // stands after the edit.
        ScrollbarState fresh;
        const auto a = pane_scrollbar_geometry(incremental, window, pane_of(buffer, Rect{0, 0, 30, 5}, true));
        const auto b = pane_scrollbar_geometry(fresh, window, pane_of(buffer, Rect{0, 0, 30, 5}, true));
        ASSERT_EQ(a, b) << "step " << step;
        // Each prefix is compared as well as the total, because two wrong line counts could cancel
        // out in the sum.
        for (std::uint64_t line = 0; line < buffer.len_lines(); ++line)
            ASSERT_EQ(incremental.rows.at(window.id).rows_before(line), fresh.rows.at(window.id).rows_before(line)) << step << " " << line;
    }
}

TEST(RowCountCache, UnwrappedLinesAreOneRowEachAcrossSwitchesOfWrapping) {
    std::string text;
    for (int k = 0; k < 200; ++k) text += std::string(k % 70, 'x') + "\n";
    core::Buffer buffer(text);
    core::Window window = core::make_window(buffer.id());
    const Rect rect{0, 0, 30, 5};
    ScrollbarState state;
    // An hour is far more than the count takes, so one refresh counts the whole text and the
    // checks don't depend on the machine's speed.
    state.slice_budget = std::chrono::hours(1);
    // Wrapping goes off, on and off again on one state, so counts made for one setting must not be
    // reused for the other.
    for (bool wrap : {false, true, false}) {
        // The inserted break moves every line down by one, so the cache meets an edit and a change
        // of wrapping in the same refresh.
        buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "\n");
        const auto g = pane_scrollbar_geometry(state, window, pane_of(buffer, rect, wrap));
        ScrollbarState fresh;
        fresh.slice_budget = std::chrono::hours(1);
        ASSERT_EQ(g, pane_scrollbar_geometry(fresh, window, pane_of(buffer, rect, wrap))) << wrap;
        const RowCountCache& rows = state.rows.at(window.id);
        for (std::uint64_t line : {0u, 37u, 150u})
            ASSERT_EQ(rows.rows_before(line), fresh.rows.at(window.id).rows_before(line)) << wrap << " " << line;
        // Every row of every line leads back to its line, across the blocks of the prefix sums.
        for (std::uint64_t line = 0; line < buffer.len_lines(); ++line) {
            // The first and the last row of a line must both map back to it, which catches an
            // error of one at either end. For the last line the check asks for the rows before
            // len_lines(), one past the final index; that has to be accepted and gives the total.
            const std::uint64_t first = rows.rows_before(line);
            ASSERT_EQ(rows.rows_before(line + 1), first + rows.rows_of(line)) << line;
            ASSERT_EQ(rows.line_at_row(first), line) << wrap << " " << line;
            ASSERT_EQ(rows.line_at_row(first + rows.rows_of(line) - 1), line) << wrap << " " << line;
        }
        if (!wrap) {
            EXPECT_EQ(rows.total(), buffer.len_lines());
            EXPECT_EQ(rows.rows_before(37), 37u);
            EXPECT_EQ(rows.line_at_row(50), 50u);
            // A row far beyond the text is held at the last line instead of running past the
            // counts.
            EXPECT_EQ(rows.line_at_row(1u << 20), buffer.len_lines() - 1);
        }
    }
}

// With no time to spare, a new key counts only the lines on screen (the rest stay one row each)
// and each later refresh counts more, edits in between, until the totals are exact.
TEST(RowCountCache, LinesOffScreenAreCountedASliceAtATime) {
    std::string text;
    for (int k = 0; k < 3000; ++k) text += std::string(k % 90, 'x') + "\n";
    core::Buffer buffer(text);
    core::Window window = core::make_window(buffer.id());
    // The view starts in the middle of the text, so the lines on screen are not simply the first
    // ones a count from the top would reach.
    window.viewport_scroll_top = core::LineIndex{1500};
    ScrollbarState lazy;
    lazy.slice_budget = std::chrono::nanoseconds(0);
    const Rect rect{0, 0, 30, 5};
    pane_scrollbar_geometry(lazy, window, pane_of(buffer, rect, true));
    // Without this check the case could pass with a cache that ignores the budget and counts
    // everything at once.
    ASSERT_GT(lazy.rows.at(window.id).uncounted(), 0u);
    ScrollbarState exact;
    exact.slice_budget = std::chrono::hours(1);
    pane_scrollbar_geometry(exact, window, pane_of(buffer, rect, true));
    EXPECT_EQ(exact.rows.at(window.id).uncounted(), 0u);
    for (std::uint64_t line = 1500; line < 1505; ++line) EXPECT_EQ(lazy.rows.at(window.id).rows_of(line), exact.rows.at(window.id).rows_of(line));
    // The new line goes in above the view while much of the text is uncounted. Lines already
    // counted must keep their counts one place further down, and the new line of 100 characters
    // still has to be counted.
    buffer.replace_text_range(buffer.line_to_byte(core::LineIndex{10}), buffer.line_to_byte(core::LineIndex{10}), std::string(100, 'y') + "\n");
    // Quiet turns count the rest a slice at a time.
    lazy.slice_budget = std::chrono::milliseconds(1);
    // How much a turn counts depends on the clock, so the loop runs until nothing is left. The
    // limit of 100 turns makes a cache that stops making progress fail the next check instead of
    // hanging.
    for (int turn = 0; turn < 100 && lazy.rows.at(window.id).uncounted() > 0; ++turn)
        pane_scrollbar_geometry(lazy, window, pane_of(buffer, rect, true));
    EXPECT_EQ(lazy.rows.at(window.id).uncounted(), 0u);
    ScrollbarState fresh;
    fresh.slice_budget = std::chrono::hours(1);
    EXPECT_EQ(pane_scrollbar_geometry(lazy, window, pane_of(buffer, rect, true)),
              pane_scrollbar_geometry(fresh, window, pane_of(buffer, rect, true)));
    for (std::uint64_t line = 0; line < buffer.len_lines(); line += 7)
        ASSERT_EQ(lazy.rows.at(window.id).rows_before(line), fresh.rows.at(window.id).rows_before(line)) << line;
}

// A wider pane (the gutter lost a digit) keeps the lines it counted at one row and counts only
// the others again, to the counts a fresh cache finds at that width.
TEST(RowCountCache, AWiderPaneRecountsOnlyTheLinesOfMoreThanOneRow) {
    std::string text;
    for (int k = 0; k < 3000; ++k) text += std::string(k % 60, 'x') + "\n";
    core::Buffer buffer(text);
    core::Window window = core::make_window(buffer.id());
    ScrollbarState state;
    state.slice_budget = std::chrono::hours(1);
    pane_scrollbar_geometry(state, window, pane_of(buffer, Rect{0, 0, 30, 5}, true));
    // The reference reads the cache entry of this window, so the checks after each later refresh
    // see the new counts through it.
    const RowCountCache& rows = state.rows.at(window.id);
    ASSERT_EQ(rows.uncounted(), 0u);
    // With 3001 lines the gutter takes 9 columns and the text 20. Lengths run from 0 to 59, so the
    // 39 lengths from 21 up need more than one row: 1950 lines in all.
    std::uint64_t taller = 0;
    for (std::uint64_t line = 0; line < buffer.len_lines(); ++line) taller += rows.rows_of(line) > 1 ? 1 : 0;
    // With no time to count lines off screen, what the wider pane gave up stays uncounted and can
    // be measured. In 30 text columns the lines of one row still fit, so at most the taller ones
    // may be pending.
    state.slice_budget = std::chrono::nanoseconds(0);
    pane_scrollbar_geometry(state, window, pane_of(buffer, Rect{0, 0, 40, 5}, true));
    EXPECT_GT(rows.uncounted(), 0u);
    EXPECT_LE(rows.uncounted(), taller);
    state.slice_budget = std::chrono::hours(1);
    ScrollbarState fresh;
    fresh.slice_budget = std::chrono::hours(1);
    EXPECT_EQ(pane_scrollbar_geometry(state, window, pane_of(buffer, Rect{0, 0, 40, 5}, true)),
              pane_scrollbar_geometry(fresh, window, pane_of(buffer, Rect{0, 0, 40, 5}, true)));
    for (std::uint64_t line = 0; line < buffer.len_lines(); line += 7)
        ASSERT_EQ(rows.rows_before(line), fresh.rows.at(window.id).rows_before(line)) << line;
}

// A run of lines read in order says what `fits_one_row` says of each line: short and long
// lines, tabs that make a short line too wide, CR LF endings, a last line without a break, and
// a text long enough that lines cross the rope's chunks.
TEST(LineLayoutMapper, OneRowRunsAgreeWithEachLinesOwnAnswer) {
    std::mt19937 random(3);
    const auto random_text = [&](int lines, bool final_break) {
        std::string text;
        for (int k = 0; k < lines; ++k) {
            // One line in four has 18 to 27 characters, close to the text width, where an error of
            // one column shows; the others have 0 to 29.
            const std::size_t n = random() % 4 == 0 ? 18 + random() % 10 : random() % 30;
            for (std::size_t i = 0; i < n; ++i) text += random() % 9 == 0 ? '\t' : static_cast<char>('a' + random() % 26);
            if (k + 1 < lines || final_break) text += random() % 5 == 0 ? "\r\n" : "\n";
        }
        return text;
    };
    // A text of one to three lines leaves 30 - 6 - 1 = 23 text columns, so the runs of 22 and 23
    // characters test the edge of the width. The random texts have more lines and a wider gutter,
    // and so a narrower text.
    for (const std::string& text : {std::string(), std::string("\n"), std::string(22, 'x'), std::string(23, 'x'),
                                    std::string(22, 'x') + "\r\n" + std::string(21, 'y') + "\r",
                                    random_text(40, true), random_text(40, false), random_text(20000, true)}) {
        core::Buffer buffer(text);
        const PaneContext pane = pane_of(buffer, Rect{0, 0, 30, 5}, true);
        const LineLayoutMapper mapper(pane);
        const std::uint64_t lines = buffer.len_lines();
        std::vector<bool> fits(lines);
        // The answer for each line on its own is the reference from which every expected run below
        // is built.
        for (std::uint64_t l = 0; l < lines; ++l)
            fits[l] = fits_one_row(buffer, content_range(buffer, core::LineIndex{l}), mapper.text_width(), pane.tab_width, {});
        // Random steps of 1 to 50 lines start runs on lines that fit as well as on lines that
        // don't, where the run is 0.
        for (std::uint64_t start = 0; start < lines; start += 1 + random() % 50) {
            // A run can end at the limit, at a line that doesn't fit or at the end of the text.
            // Limits of 1 and 7 bring out the first end; 100000 exceeds the lines of every text
            // here and leaves the other two.
            for (const std::uint64_t most : {std::uint64_t{1}, std::uint64_t{7}, std::uint64_t{100000}}) {
                std::uint64_t expected = 0;
                while (expected < most && start + expected < lines && fits[start + expected]) ++expected;
                ASSERT_EQ(mapper.one_row_run(core::LineIndex{start}, most), expected) << text.size() << " from " << start << " most " << most;
            }
        }
    }
}

// Two windows on one wrapped buffer, drawn in turn at different widths, each keep the counts of
// the lines they showed: one's frame never throws away what the other counted.
TEST(RowCountCache, EachWindowKeepsItsCountsAcrossTheOthersFrames) {
    std::string text;
    for (int k = 0; k < 400; ++k) text += std::string(k % 90, 'x') + "\n";
    core::Buffer buffer(text);
    core::Window left = core::make_window(buffer.id());
    core::Window right = core::make_window(buffer.id());
    ScrollbarState state;
    state.slice_budget = std::chrono::nanoseconds(0);  // only the lines on screen are counted
    const Rect left_rect{0, 0, 30, 5}, right_rect{31, 0, 50, 5};
    const std::uint64_t lines = buffer.len_lines();
    for (std::uint64_t frame = 0; frame < 4; ++frame) {
        // The windows show different lines in each frame, left 100 to 104 and right 150 to 154 in
        // the second, so neither can profit from the other's counts.
        left.viewport_scroll_top = core::LineIndex{100 * frame};
        right.viewport_scroll_top = core::LineIndex{100 * frame + 50};
        const auto l = pane_scrollbar_geometry(state, left, pane_of(buffer, left_rect, true));
        const auto r = pane_scrollbar_geometry(state, right, pane_of(buffer, right_rect, true));
        ASSERT_TRUE(l && r);
        // Each frame adds the five lines on screen to those already counted. The text has 401
        // lines, so after the third frame 401 - 15 = 386 are left; a cache thrown away by the
        // other window would show 396.
        EXPECT_EQ(state.rows.at(left.id).uncounted(), lines - 5 * (frame + 1)) << frame;
        EXPECT_EQ(state.rows.at(right.id).uncounted(), lines - 5 * (frame + 1)) << frame;
        // The counts kept are the window's own width's.
        ScrollbarState fresh;
        fresh.slice_budget = std::chrono::hours(1);
        ASSERT_TRUE(pane_scrollbar_geometry(fresh, left, pane_of(buffer, left_rect, true)));
        for (std::uint64_t f = 0; f <= frame; ++f)
            for (std::uint64_t line = 100 * f; line < 100 * f + 5; ++line)
                ASSERT_EQ(state.rows.at(left.id).rows_of(line), fresh.rows.at(left.id).rows_of(line)) << line;
    }
}

TEST(Divider, DragStopsAtMinimumsAndDoesNotSaveUpRefusedMovement) {
    core::Layout layout = core::Layout::split(core::SplitDirection::Vertical,
                                              {core::Layout::leaf(core::make_window(core::BufferId{1})),
                                               core::Layout::leaf(core::make_window(core::BufferId{1}))},
                                              {1, 1});
    const Rect area{0, 0, 41, 10};
    // The sizes are worked out anew from the layout on each call, because the layout is what a
    // drag changes. Of 41 columns one goes to the separator, and equal weights share the other 40.
    auto sizes = [&] {
        auto rects = core::layout_leaf_rects(layout, area);
        return std::pair{rects[0].second.width, rects[1].second.width};
    };
    EXPECT_EQ(sizes(), (std::pair<std::uint16_t, std::uint16_t>{20, 20}));
    auto hit = core::separator_at_point(layout, area, 20, 4);
    ASSERT_TRUE(hit);
    DividerDrag drag = start_divider_drag(*hit, 20, 4);
    EXPECT_TRUE(drag_pane_divider(drag, layout, area, 25, 4));
    EXPECT_EQ(sizes(), (std::pair<std::uint16_t, std::uint16_t>{25, 15}));
    EXPECT_EQ(drag.last, 25);
    // Far to the right: the right window keeps its minimum width.
    EXPECT_TRUE(drag_pane_divider(drag, layout, area, 60, 4));
    EXPECT_EQ(sizes().second, core::kMinWindowColumns);
    const std::uint16_t stop = drag.last;
    // The drag remembers where the separator stopped, not the pointer's column 60. The area starts
    // at column 0, so the separator's column equals the left window's width.
    EXPECT_EQ(stop, 40 - core::kMinWindowColumns);
    // Coming back, movement starts at the separator, not where the pointer went.
    EXPECT_FALSE(drag_pane_divider(drag, layout, area, stop, 4));
    EXPECT_TRUE(drag_pane_divider(drag, layout, area, stop - 1, 4));
    EXPECT_EQ(sizes().second, core::kMinWindowColumns + 1);
}

TEST(Divider, StackedWindowsDragAlongRows) {
    core::Layout layout = core::Layout::split(core::SplitDirection::Horizontal,
                                              {core::Layout::leaf(core::make_window(core::BufferId{1})),
                                               core::Layout::leaf(core::make_window(core::BufferId{1}))},
                                              {1, 1});
    // Of 21 rows the separator takes row 10, with 10 rows above and 10 below; moving it to row 7
    // leaves 7 rows above.
    const Rect area{0, 0, 40, 21};
    auto hit = core::separator_at_point(layout, area, 3, 10);
    ASSERT_TRUE(hit);
    DividerDrag drag = start_divider_drag(*hit, 3, 10);
    EXPECT_FALSE(drag_pane_divider(drag, layout, area, 30, 10));  // sideways moves nothing
    EXPECT_TRUE(drag_pane_divider(drag, layout, area, 3, 7));
    EXPECT_EQ(core::layout_leaf_rects(layout, area)[0].second.height, 7);
}

TEST(Click, TwoPaneHitTestsAndCursorPlacement) {
    core::Buffer buffer("alpha\nbe\tta\n\xe4\xb8\xad\xe6\x96\x87 wide\nlast");
    const Rect left{0, 0, 30, 10}, right{31, 0, 30, 10};
    const std::vector<Rect> panes{left, right};
    EXPECT_EQ(pane_at_point(panes, 5, 3), 0u);
    EXPECT_EQ(pane_at_point(panes, 30, 3), std::nullopt);  // the separator column
    EXPECT_EQ(pane_at_point(panes, 31, 0), 1u);
    // Point 40, 2 lies in pane 1, columns 31 to 60. It counts when that pane is the one given, and
    // not when another pane is given, the flag is set or the mode is Command.
    EXPECT_TRUE(hit_test_focused_rect(Mode::Insert, false, panes, 1, 40, 2));
    EXPECT_FALSE(hit_test_focused_rect(Mode::Normal, false, panes, 0, 40, 2));
    EXPECT_FALSE(hit_test_focused_rect(Mode::Normal, true, panes, 1, 40, 2));
    EXPECT_FALSE(hit_test_focused_rect(Mode::Command, false, panes, 1, 40, 2));

    struct Case {
        const char* what;
        Mode mode;
        std::uint16_t column;
        std::uint16_t row;
        // The expected value is a byte offset. The lines start at bytes 0, 6, 12 and 24, and each
        // of the two wide characters takes three bytes, so the right half of the second one must
        // give its first byte, 15.
        std::uint64_t expected;
    };
    // Gutter 6 columns: text starts at x + 6.
    const Case cases[] = {
        {"a character", Mode::Normal, 31 + 6 + 2, 0, 2},
        {"the gutter", Mode::Normal, 31 + 2, 1, 6},
        {"inside a tab", Mode::Normal, 31 + 6 + 3, 1, 8},
        {"right half of a wide character", Mode::Normal, 31 + 6 + 3, 2, 15},
        {"past a short line, Normal", Mode::Normal, 31 + 6 + 20, 0, 4},
        {"past a short line, Insert", Mode::Insert, 31 + 6 + 20, 0, 5},
        {"below the last line", Mode::Normal, 31 + 6 + 1, 9, 25},
    };
    for (const Case& c : cases) {
        // Each case gets a new window, so a cursor left by one click cannot make the next one look
        // right.
        core::Window window = core::make_window(buffer.id());
        // Past the end of "alpha", Normal mode stops on the last character, byte 4, while Insert
        // mode may stand after it, byte 5. Below the text the last line is used: column 1 of
        // "last" is byte 25.
        EXPECT_TRUE(click_to_cursor(window, pane_of(buffer, right, false, c.mode), c.column, c.row)) << c.what;
        EXPECT_EQ(window.cursor.byte.value(), c.expected) << c.what;
    }
    core::Window window = core::make_window(buffer.id());
    EXPECT_FALSE(click_to_cursor(window, pane_of(buffer, right), 5, 0));  // outside the pane
}

TEST(Click, ScrolledAndWrappedViews) {
    core::Buffer buffer(std::string(50, 'a') + "\n" + std::string(10, 'b'));
    {
        // Wrapped at 23 columns: the second row of line 0 starts at byte 23.
        core::Window window = core::make_window(buffer.id());
        ASSERT_TRUE(click_to_cursor(window, pane_of(buffer, Rect{0, 0, 30, 10}, true), 6 + 4, 1));
        // Column 4 of the second row is byte 23 + 4 = 27; the 6 in the click is the gutter.
        EXPECT_EQ(window.cursor.byte.value(), 27u);
        // From a top visual row of 2, screen row 1 is line 1.
        window.viewport_scroll_top_visual_row = 2;
        ASSERT_TRUE(click_to_cursor(window, pane_of(buffer, Rect{0, 0, 30, 10}, true), 6 + 4, 1));
        EXPECT_EQ(window.cursor.byte.value(), 55u);
    }
    {
        core::Window window = core::make_window(buffer.id());
        window.viewport_scroll_left = 20;
        ASSERT_TRUE(click_to_cursor(window, pane_of(buffer, Rect{0, 0, 30, 10}, false), 6 + 4, 0));
        // Without wrapping, the columns scrolled off on the left are added to the column clicked:
        // 20 + 4 = 24.
        EXPECT_EQ(window.cursor.byte.value(), 24u);
    }
}

TEST(Wheel, NotchesMoveCursorAndViewKeepingTheScreenRow) {
    core::Buffer buffer(numbered_lines(100));
    core::Window window = core::make_window(buffer.id());
    window.viewport_scroll_top = core::LineIndex{10};
    window.cursor.byte = buffer.line_to_byte(core::LineIndex{14}) + 3;
    WheelColumnMemory memory;
    const PaneContext pane = pane_of(buffer, Rect{0, 0, 40, 20}, true);
    for (int notch = 0; notch < 3; ++notch) ASSERT_TRUE(wheel_scroll_rows(memory, window, pane, true, 3));
    EXPECT_EQ(window.viewport_scroll_top, core::LineIndex{19});
    EXPECT_EQ(buffer.byte_to_line(window.cursor.byte).value(), 23u);
    EXPECT_EQ(buffer.byte_to_line_col(window.cursor.byte).second.value(), 3u);
    ASSERT_TRUE(wheel_scroll_rows(memory, window, pane, false, 3));
    EXPECT_EQ(window.viewport_scroll_top, core::LineIndex{16});
    EXPECT_EQ(buffer.byte_to_line(window.cursor.byte).value(), 20u);

    // At the end of the buffer nothing moves.
    window.cursor.byte = buffer.line_to_byte(core::LineIndex{99});
    window.viewport_scroll_top = core::LineIndex{90};
    // The view could still move down, but a cursor on the last line cannot follow, so the whole
    // step is refused and the top line stays.
    EXPECT_FALSE(wheel_scroll_rows(memory, window, pane, true, 3));
    EXPECT_EQ(window.viewport_scroll_top, core::LineIndex{90});
}

TEST(Wheel, KeepsItsColumnAcrossShorterRows) {
    core::Buffer buffer("0123456789\nab\n0123456789\n0123456789");
    core::Window window = core::make_window(buffer.id());
    window.cursor.byte = core::ByteOffset{8};
    // One memory serves successive notches. The second one returns to column 8, which the cursor
    // at byte 12 no longer shows.
    WheelColumnMemory memory;
    const PaneContext pane = pane_of(buffer, Rect{0, 0, 40, 2}, true);
    ASSERT_TRUE(wheel_scroll_rows(memory, window, pane, true, 1));
    EXPECT_EQ(window.cursor.byte.value(), 12u);  // the last grapheme of "ab"
    ASSERT_TRUE(wheel_scroll_rows(memory, window, pane, true, 1));
    EXPECT_EQ(window.cursor.byte.value(), 14u + 8);
    // A cursor moved meanwhile forgets the column.
    window.cursor.byte = core::ByteOffset{14 + 2};
    ASSERT_TRUE(wheel_scroll_rows(memory, window, pane, true, 1));
    EXPECT_EQ(window.cursor.byte.value(), 25u + 2);
}

TEST(PageScroll, LinesAndRows) {
    core::Buffer buffer(numbered_lines(30));
    core::Window window = core::make_window(buffer.id());
    window.viewport_scroll_top = core::LineIndex{25};
    window.cursor.byte = buffer.line_to_byte(core::LineIndex{26});
    EXPECT_EQ(scroll_window_by_lines(window, pane_of(buffer, Rect{0, 0, 40, 10}), true, 10), 4u);
    EXPECT_EQ(window.viewport_scroll_top, core::LineIndex{29});
    EXPECT_EQ(buffer.byte_to_line(window.cursor.byte).value(), 29u);
    EXPECT_EQ(scroll_window_by_lines(window, pane_of(buffer, Rect{0, 0, 40, 10}), false, 40), 29u);
    EXPECT_EQ(window.viewport_scroll_top, core::LineIndex{0});
    EXPECT_EQ(buffer.byte_to_line(window.cursor.byte).value(), 0u);
    // Half a page of a one-row pane is one row.
    EXPECT_EQ(scroll_window_by_lines(window, pane_of(buffer, Rect{0, 0, 40, 1}, true), true, 1), 1u);
    EXPECT_EQ(window.viewport_scroll_top, core::LineIndex{1});
}

}  // namespace
}  // namespace nembra::app

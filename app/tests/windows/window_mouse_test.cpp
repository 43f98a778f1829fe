/*
 * Feeds mouse events straight into the pane handler and checks what they do to focus, cursor,
 * mode, window widths and scroll positions. Most tests start from two side-by-side windows over
 * one buffer, with the left one focused, and pick screen cells that fall on text, separator or
 * scrollbar. Separator and scrollbar drags span several events: a press stores the drag in the
 * state, later drag events act on it, and a release or end_mouse_drags ends it. Several tests also
 * follow view_detached_by_mouse, which some gestures set and others clear.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/src/windows/window_actions.hpp"
#include "app/src/windows/window_mouse.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "app/tests/numbered_lines.hpp"
#include "core/src/lsp/command.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

using tui::MouseButton;
using tui::MouseEvent;
using tui::MouseEventKind;

using testing::numbered_lines;

// Columns and rows count from 0 over the whole screen, not within a pane: row 3 is the fourth
// screen row.
MouseEvent press(std::uint16_t column, std::uint16_t row) {
    return MouseEvent{MouseEventKind::Down, MouseButton::Left, column, row, 0};
}
// Wheel events carry the left button too; the kind is what sets them apart here.
MouseEvent event(MouseEventKind kind, std::uint16_t column, std::uint16_t row) {
    return MouseEvent{kind, MouseButton::Left, column, row, 0};
}

// Two side-by-side windows of 40 columns over a buffer of 100 lines unless given; the screen is
// 81 x 21, so the editor area is 20 rows. Text starts after the 8-column gutter (3 digits + 5).
struct TwoPanes {
    // Declared before `state`, whose initialiser reads it.
    Editor editor;
    RunLoopState& state = *editor.state;
    explicit TwoPanes(std::string_view text = numbered_lines(100)) : editor(startup_with(text), {81, 21}) {
        editor.ex("vsp");
        // `vsp` leaves the focus on the new right window; the tests expect to begin in the left
        // one.
        state.focused_leaf = 0;
        // With wrapping on, the horizontal wheel does not scroll, which the horizontal wheel test
        // checks at its end.
        state.soft_wrap = false;
    }
    core::Window& leaf(std::size_t k) { return editor.window(k); }
    std::uint16_t width(std::size_t k) { return pane_rects(state)[k].width; }
};

constexpr std::uint16_t kGutter = 8;
// The left pane covers columns 0 to 39 and the separator column 40, so the right pane runs from 41
// to 80.
constexpr std::uint16_t kRight = 41;  // x of the right pane

TEST(PaneMouse, ClickFocusesAPaneAndPlacesTheCursor) {
    TwoPanes p;
    handle_pane_mouse(p.state, p.state, p.state, press(kRight + kGutter + 2, 3), false);
    EXPECT_EQ(p.state.focused_leaf, 1u);
    EXPECT_EQ(p.leaf(1).cursor.byte, p.state.buffers[0].line_to_byte(core::LineIndex{3}) + 2);
    // Overlays and the command line keep clicks from the panes.
    handle_pane_mouse(p.state, p.state, p.state, press(kGutter + 1, 1), true);
    // The cell lies in the left pane, so a click that got through would have moved the focus to 0.
    EXPECT_EQ(p.state.focused_leaf, 1u);
    p.editor.type(":");
    ASSERT_EQ(p.state.mode, Mode::Command);
    handle_pane_mouse(p.state, p.state, p.state, press(kGutter + 1, 1), false);
    EXPECT_EQ(p.state.focused_leaf, 1u);
}

TEST(PaneMouse, ClickIntoAnotherPaneEndsInsertAndVisualModes) {
    {
        TwoPanes p;
        // Starts away from column 0, so that the step left on leaving Insert shows up as 3
        // becoming 2.
        p.leaf(0).cursor.byte = core::ByteOffset{3};
        p.editor.type("i");
        ASSERT_EQ(p.state.mode, Mode::Insert);
        // Insert has to end before the focus moves; otherwise the step left would hit the right
        // window's cursor.
        handle_pane_mouse(p.state, p.state, p.state, press(kRight + kGutter + 1, 0), false);
        EXPECT_EQ(p.state.mode, Mode::Normal);
        EXPECT_EQ(p.leaf(0).cursor.byte.value(), 2u);  // Esc stepped left in the old window
        EXPECT_EQ(p.state.focused_leaf, 1u);
    }
    {
        TwoPanes p;
        p.editor.type("i");
        handle_pane_mouse(p.state, p.state, p.state, press(kGutter + 6, 0), false);  // same pane: Insert goes on
        EXPECT_EQ(p.state.mode, Mode::Insert);
        EXPECT_EQ(p.leaf(0).cursor.byte.value(), 6u);  // the end of "line 0"
    }
    // Both clicks land on row 2, at column 50 in the other pane or 9 in the same one. Only the
    // change of pane ends the selection.
    for (bool other : {true, false}) {
        TwoPanes p;
        p.editor.type("V");
        ASSERT_EQ(p.state.mode, Mode::VisualLine);
        handle_pane_mouse(p.state, p.state, p.state, press((other ? kRight : 0) + kGutter + 1, 2), false);
        EXPECT_EQ(p.state.mode, other ? Mode::Normal : Mode::VisualLine);
    }
}

TEST(PaneMouse, SeparatorDragResizesWithinMinimumsUntilRelease) {
    TwoPanes p;
    // Column 40 belongs to neither pane, so the press starts a drag and leaves the focus alone.
    handle_pane_mouse(p.state, p.state, p.state, press(40, 5), false);
    ASSERT_TRUE(p.state.divider_drag);
    EXPECT_EQ(p.state.focused_leaf, 0u);
    handle_pane_mouse(p.state, p.state, p.state, event(MouseEventKind::Drag, 30, 5), false);
    // The separator follows the pointer: at column 30 the left pane keeps columns 0 to 29, which
    // makes 30.
    EXPECT_EQ(p.width(0), 30);
    handle_pane_mouse(p.state, p.state, p.state, event(MouseEventKind::Drag, 0, 5), false);
    // Column 0 would leave the pane no width, so it stops at the minimum.
    EXPECT_EQ(p.width(0), core::kMinWindowColumns);
    handle_pane_mouse(p.state, p.state, p.state, event(MouseEventKind::Up, 0, 5), false);
    EXPECT_FALSE(p.state.divider_drag);
    // A drag event without a stored drag changes nothing, so the width stays where the release
    // left it.
    handle_pane_mouse(p.state, p.state, p.state, event(MouseEventKind::Drag, 50, 5), false);
    EXPECT_EQ(p.width(0), core::kMinWindowColumns);
}

TEST(PaneMouse, ScrollbarOfTheFocusedPaneDetachesTheView) {
    TwoPanes p;
    // The focused pane's last column: a press below the thumb jumps there.
    handle_pane_mouse(p.state, p.state, p.state, press(39, 15), false);
    ASSERT_TRUE(p.state.scrollbar->drag);
    EXPECT_TRUE(p.state.view_detached_by_mouse);
    // Row 15 of 20 lies well down a buffer of 100 lines. The test asks for a top line past 50
    // rather than an exact figure, which leaves room for the thumb's size.
    EXPECT_GT(p.leaf(0).viewport_scroll_top, core::LineIndex{50});
    handle_pane_mouse(p.state, p.state, p.state, event(MouseEventKind::Drag, 39, 0), false);
    EXPECT_EQ(p.leaf(0).viewport_scroll_top, core::LineIndex{0});
    // Returns true because the scrollbar drag was still running; no release event had come.
    EXPECT_TRUE(end_mouse_drags(p.state));
    // The same column of the unfocused pane is an ordinary click.
    handle_pane_mouse(p.state, p.state, p.state, press(80, 2), false);
    // Column 80 is the right pane's last one. The bar reacts in the focused pane alone, so here
    // the press moves the focus and also reattaches the view.
    EXPECT_EQ(p.state.focused_leaf, 1u);
    EXPECT_FALSE(p.state.view_detached_by_mouse);
    EXPECT_EQ(p.leaf(0).viewport_scroll_top, core::LineIndex{0});
}

TEST(PaneMouse, WheelScrollsOnlyTheFocusedPane) {
    TwoPanes p;
    // The pointer is over the unfocused right pane: neither its scroll position nor the focus may
    // change.
    handle_pane_mouse(p.state, p.state, p.state, event(MouseEventKind::ScrollDown, kRight + 10, 5), false);
    EXPECT_EQ(p.leaf(1).viewport_scroll_top, core::LineIndex{0});
    EXPECT_EQ(p.state.focused_leaf, 0u);
    // Set by hand to show that a vertical wheel step clears it, whereas the horizontal wheel sets
    // it.
    p.state.view_detached_by_mouse = true;
    handle_pane_mouse(p.state, p.state, p.state, event(MouseEventKind::ScrollDown, 10, 5), false);
    handle_pane_mouse(p.state, p.state, p.state, event(MouseEventKind::ScrollDown, 10, 5), false);
    EXPECT_EQ(p.leaf(0).viewport_scroll_top, core::LineIndex{6});
    EXPECT_EQ(p.state.buffers[0].byte_to_line(p.leaf(0).cursor.byte).value(), 6u);
    EXPECT_FALSE(p.state.view_detached_by_mouse);
    handle_pane_mouse(p.state, p.state, p.state, event(MouseEventKind::ScrollUp, 10, 5), false);
    EXPECT_EQ(p.leaf(0).viewport_scroll_top, core::LineIndex{3});
}

TEST(PaneMouse, HorizontalWheelKeepsTheCursorInView) {
    // Two lines need a one-digit line number, so the gutter is 1 + 5 = 6 columns here, not
    // kGutter.
    TwoPanes p(std::string(80, 'x') + "\nshort");
    // Text width 40 - 6 - 1 = 33. The cursor at column 10: to the right at most to 10.
    p.leaf(0).cursor.byte = core::ByteOffset{10};
    for (int k = 0; k < 3; ++k)
        handle_pane_mouse(p.state, p.state, p.state, event(MouseEventKind::ScrollRight, 5, 0), false);
    // Three columns a step: 3 x 3 = 9, still below the limit of 10.
    EXPECT_EQ(p.leaf(0).viewport_scroll_left, 9u);
    EXPECT_TRUE(p.state.view_detached_by_mouse);
    handle_pane_mouse(p.state, p.state, p.state, event(MouseEventKind::ScrollRight, 5, 0), false);
    // 9 + 3 would be 12, which puts the cursor off the left side, so the scroll stops at 10.
    EXPECT_EQ(p.leaf(0).viewport_scroll_left, 10u);
    handle_pane_mouse(p.state, p.state, p.state, event(MouseEventKind::ScrollLeft, 5, 0), false);
    EXPECT_EQ(p.leaf(0).viewport_scroll_left, 7u);
    // The cursor at column 70: to the left at least to 70 + 1 - 33 = 38.
    p.leaf(0).cursor.byte = core::ByteOffset{70};
    p.leaf(0).viewport_scroll_left = 40;
    handle_pane_mouse(p.state, p.state, p.state, event(MouseEventKind::ScrollLeft, 5, 0), false);
    // 40 - 3 would be 37, one column too far to the left for the cursor at 70, so it is held at
    // 38.
    EXPECT_EQ(p.leaf(0).viewport_scroll_left, 38u);
    p.state.soft_wrap = true;
    p.leaf(0).viewport_scroll_left = 2;
    handle_pane_mouse(p.state, p.state, p.state, event(MouseEventKind::ScrollLeft, 5, 0), false);
    EXPECT_EQ(p.leaf(0).viewport_scroll_left, 2u);
}

TEST(PaneMouse, ResizeRecordsTheSizeAndReattachesTheView) {
    TwoPanes p;
    p.state.view_detached_by_mouse = true;
    handle_terminal_resize(p.state, p.state, tui::ResizeEvent{120, 40});
    EXPECT_EQ(p.state.screen_size, (platform::ConsoleSize{120, 40}));
    EXPECT_FALSE(p.state.view_detached_by_mouse);
    // One row of the 40 is not part of the editor area, just as 21 rows gave 20. The new size
    // therefore reaches the pane layout at once.
    EXPECT_EQ(pane_rects(p.state)[1].height, 39);
}

}  // namespace
}  // namespace nembra::app

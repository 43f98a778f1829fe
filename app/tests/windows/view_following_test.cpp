#include <gtest/gtest.h>

#include <string>

#include "app/src/editor/view_state.hpp"
#include "app/src/explorer/workspaces_view.hpp"
#include "app/src/view/pane_marks.hpp"
#include "app/src/view/pane_render.hpp"
#include "app/src/view/viewport.hpp"
#include "app/src/windows/view_following.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "app/tests/numbered_lines.hpp"

namespace nembra::app {
namespace {

using testing::numbered_lines;

// The editor on `text`, its focused pane measured as `pane`.
struct Shown {
    Editor editor;
    RunLoopState& state = *editor.state;
    Shown(std::string_view text, Rect pane, bool soft_wrap) : editor(text) {
        state.focused_pane_rect = pane;
        state.soft_wrap = soft_wrap;
    }
};

core::Window& window(RunLoopState& state) { return focused_window(state); }

void put_cursor_on_line(RunLoopState& state, std::uint64_t line) {
    window(state).cursor.byte = state.buffers[0].line_to_byte(core::LineIndex{line});
}

TEST(ViewFollowing, WholeLinePlacementsByRequest) {
    struct Case {
        const char* what;
        std::uint16_t height;
        std::uint64_t top;
        std::uint64_t cursor_line;
        ViewRequest request;
        std::uint64_t expected_top;
    };
    const Case cases[] = {
        {"cursor on the last visible line", 21, 10, 30, ViewRequest::None, 10},
        {"one line further down", 21, 10, 31, ViewRequest::None, 11},
        {"cursor above the view", 21, 10, 4, ViewRequest::None, 4},
        {"far below: least scroll", 21, 0, 500, ViewRequest::None, 480},
        {"centre on line 100", 21, 0, 100, ViewRequest::Centre, 90},
        {"centre near the end", 21, 0, 995, ViewRequest::Centre, 979},
        {"centre near the start", 21, 50, 3, ViewRequest::Centre, 0},
        {"centre in a one-row pane", 1, 0, 40, ViewRequest::Centre, 40},
        {"centre in a two-row pane", 2, 0, 40, ViewRequest::Centre, 40},
        {"search hit on screen", 21, 10, 25, ViewRequest::CentreIfOffscreen, 10},
        {"search hit off screen", 21, 10, 200, ViewRequest::CentreIfOffscreen, 190},
        {"zero-height pane", 0, 10, 500, ViewRequest::Centre, 10},
    };
    for (const Case& c : cases) {
        Shown shown(numbered_lines(1000), Rect{0, 0, 80, c.height}, false);
        RunLoopState& state = shown.state;
        window(state).viewport_scroll_top = core::LineIndex{c.top};
        window(state).viewport_scroll_top_visual_row = 3;
        put_cursor_on_line(state, c.cursor_line);
        state.view_request = c.request;
        follow_cursor_view(state, state, state);
        EXPECT_EQ(window(state).viewport_scroll_top, core::LineIndex{c.expected_top}) << c.what;
        EXPECT_EQ(window(state).viewport_scroll_top_visual_row, 0u) << c.what;
        EXPECT_EQ(state.view_request, ViewRequest::None) << c.what;
    }
}

TEST(ViewFollowing, DetachedViewAndGitHunksKeepTheViewAndTheRequest) {
    for (bool detached : {true, false}) {
        Shown shown(numbered_lines(100), Rect{0, 0, 80, 10}, true);
        RunLoopState& state = shown.state;
        put_cursor_on_line(state, 80);
        window(state).viewport_scroll_left = 7;
        state.view_request = ViewRequest::Centre;
        if (detached)
            state.view_detached_by_mouse = true;
        else
            state.mode = Mode::GitHunks;
        follow_cursor_view(state, state, state);
        EXPECT_EQ(window(state).viewport_scroll_top, core::LineIndex{0});
        EXPECT_EQ(state.view_request, ViewRequest::Centre);
        // Soft wrap still resets the left column while detached.
        EXPECT_EQ(window(state).viewport_scroll_left, detached ? 0u : 7u);
    }
}

TEST(ViewFollowing, OnlyTheFocusedWindowFollows) {
    Shown shown(numbered_lines(100), Rect{0, 0, 80, 10}, false);
    RunLoopState& state = shown.state;
    shown.editor.ex("sp");
    ASSERT_EQ(core::leaf_count(state.layout), 2u);
    shown.editor.window(1).cursor.byte = state.buffers[0].line_to_byte(core::LineIndex{90});
    state.focused_leaf = 0;
    state.focused_pane_rect = Rect{0, 0, 80, 10};
    put_cursor_on_line(state, 50);
    follow_cursor_view(state, state, state);
    auto leaves = core::layout_leaves(state.layout);
    EXPECT_EQ(leaves[0]->viewport_scroll_top, core::LineIndex{41});
    EXPECT_EQ(leaves[1]->viewport_scroll_top, core::LineIndex{0});
}

TEST(ViewFollowing, SubstitutePreviewTargetsTheFirstMatchLine) {
    Shown shown(numbered_lines(300), Rect{0, 0, 80, 10}, false);
    RunLoopState& state = shown.state;
    state.substitute_preview_lines = {{120, "x"}, {150, "y"}};
    state.view_request = ViewRequest::Centre;  // a live preview follows with the least scroll
    follow_cursor_view(state, state, state);
    EXPECT_EQ(window(state).viewport_scroll_top, core::LineIndex{111});
}

TEST(ViewFollowing, WrappedRowsCountTowardsTheView) {
    // Text width: 30 columns - gutter 6 - 1 = 23; a 60-character line takes 3 rows.
    std::string text = std::string(60, 'a') + "\n" + std::string(60, 'b') + "\nshort\nend";
    const Rect pane{0, 0, 30, 4};
    {
        // The cursor on row 2 of line 1: rows 0-2 of line 0, rows 0-2 of line 1: top moves down.
        Shown shown(text, pane, true);
        RunLoopState& state = shown.state;
        window(state).cursor.byte = state.buffers[0].line_to_byte(core::LineIndex{1}) + 50;
        follow_cursor_view(state, state, state);
        EXPECT_EQ(window(state).viewport_scroll_top, core::LineIndex{0});
        EXPECT_EQ(window(state).viewport_scroll_top_visual_row, 2u);
    }
    {
        // Above the view, on the second row of line 0.
        Shown shown(text, pane, true);
        RunLoopState& state = shown.state;
        window(state).viewport_scroll_top = core::LineIndex{2};
        window(state).cursor.byte = core::ByteOffset{30};
        follow_cursor_view(state, state, state);
        EXPECT_EQ(window(state).viewport_scroll_top, core::LineIndex{0});
        EXPECT_EQ(window(state).viewport_scroll_top_visual_row, 1u);
    }
    {
        // Centring the last line fills the pane up to the buffer's end.
        Shown shown(text, pane, true);
        RunLoopState& state = shown.state;
        put_cursor_on_line(state, 3);
        state.view_request = ViewRequest::Centre;
        follow_cursor_view(state, state, state);
        EXPECT_EQ(window(state).viewport_scroll_top, core::LineIndex{1});
        EXPECT_EQ(window(state).viewport_scroll_top_visual_row, 1u);
    }
}

TEST(ViewFollowing, AShortLineFollowsTheRowItsCursorIsDrawnOn) {
    // Text width 23 (30 - gutter 6 - 1), two rows: line 0 takes the first, so the cursor's line
    // shows whole only while the cursor is on its first row.
    struct Case {
        const char* what;
        std::string line;
        std::uint64_t cursor_column;  // bytes into the line
        std::uint64_t expected_top;
        std::uint64_t expected_top_row;
    };
    const Case cases[] = {
        // Three tabs of 8 columns and two letters in 5 bytes: "b" is on the second row.
        {"tabs wrap a short line", "\t\t\tab", 4, 1, 0},
        {"the cursor before the tabs", "\t\t\tab", 0, 0, 0},
        {"a plain line, cursor past its end", "int x = 1;", 10, 0, 0},
    };
    for (const Case& c : cases) {
        Shown shown("top\n" + c.line + "\nend\nend", Rect{0, 0, 30, 2}, true);
        RunLoopState& state = shown.state;
        state.settings.tab_width = 8;
        window(state).cursor.byte = state.buffers[0].line_to_byte(core::LineIndex{1}) + c.cursor_column;
        follow_cursor_view(state, state, state);
        EXPECT_EQ(window(state).viewport_scroll_top, core::LineIndex{c.expected_top}) << c.what;
        EXPECT_EQ(window(state).viewport_scroll_top_visual_row, c.expected_top_row) << c.what;
    }
}

TEST(ViewFollowing, HorizontalScrollShowsTheWholeCursorCell) {
    // 9 lines: gutter 6, text width 40 - 6 - 1 = 33. 10 lines: gutter 7, text width 32.
    struct Case {
        const char* what;
        int lines;
        std::string first_line;
        std::uint64_t cursor_byte;
        std::uint64_t left;
        std::uint64_t expected_left;
    };
    const std::string wide = std::string(32, 'x') + "\xe4\xb8\xad" + "tail";  // U+4E2D at column 32
    const Case cases[] = {
        {"double-width cell at the right edge", 9, wide, 32, 0, 1},
        {"the same cell with a narrower text area", 10, wide, 32, 0, 2},
        {"the cursor left of the view", 9, std::string(50, 'y'), 5, 20, 5},
        {"the cursor inside the view", 9, std::string(50, 'y'), 25, 20, 20},
        // A line that fits the text area is shown from its start, the cursor in view either way.
        {"a short line after a long one", 9, "short", 4, 3, 0},
        {"a line one column too wide for its end", 9, std::string(33, 'y'), 32, 5, 5},
    };
    for (const Case& c : cases) {
        std::string text = c.first_line;
        for (int k = 1; k < c.lines; ++k) text += "\nz";
        Shown shown(text, Rect{0, 0, 40, 5}, false);
        RunLoopState& state = shown.state;
        window(state).cursor.byte = core::ByteOffset{c.cursor_byte};
        window(state).viewport_scroll_left = c.left;
        follow_cursor_view(state, state, state);
        EXPECT_EQ(window(state).viewport_scroll_left, c.expected_left) << c.what;
    }
}

TEST(ViewFollowing, ACellWiderThanTheTextAreaPutsTheLeftColumnAtTheCell) {
    // A tab of width 8 in a 2-column text area (width 9 - gutter 6 - 1).
    Shown shown("ab\tc", Rect{0, 0, 9, 3}, false);
    RunLoopState& state = shown.state;
    state.settings.tab_width = 8;
    window(state).cursor.byte = core::ByteOffset{2};
    follow_cursor_view(state, state, state);
    EXPECT_EQ(window(state).viewport_scroll_left, 2u);
}


// The pane drawn as a frame draws it, which keeps where its lines were placed.
void draw_focused_pane(RunLoopState& state) {
    core::Window& w = window(state);
    const Rect rect = state.focused_pane_rect;
    PaneInputs in{state.theme};
    in.soft_wrap = state.soft_wrap;
    in.tab_width = tab_width_of(state);
    tui::Frame frame = tui::new_frame(rect.x + rect.width, rect.y + rect.height);
    render_buffer_pane((*state.pane_render_caches)[w.id], state.table_geometry, frame, rect, state.buffers[0], w, in);
}

// After a drawn frame, a move that stays within the rows that frame placed keeps the view without
// counting rows again; every move ends where counting from the top line ends.
TEST(ViewFollowing, AfterADrawnFrameTheViewMovesAsCountingMovesIt) {
    // Text width 23 (30 - gutter 6 - 1): line 0 takes 3 rows, line 2 two, line 5 four.
    const std::string text = std::string(60, 'a') + "\nb\n" + std::string(30, 'c') + "\nd\ne\n" +
                             std::string(90, 'f') + "\ng\nh\ni\nj";
    const Rect pane{0, 0, 30, 10};
    struct Case {
        const char* what;
        std::uint64_t top, top_row;
        std::uint64_t line, column;  // where the cursor goes
        bool edit;                   // line 1 grows to three rows after the frame
        bool stays;
    };
    const Case cases[] = {
        {"down within the view", 0, 0, 3, 0, false, true},
        {"onto the last row of the pane", 0, 0, 5, 30, false, true},
        {"onto the row past the pane's foot", 0, 0, 5, 50, false, false},
        {"onto a line below the pane", 0, 0, 7, 0, false, false},
        {"onto the shown row of a top line scrolled by rows", 0, 2, 0, 50, false, true},
        {"onto the hidden row of that top line", 0, 1, 0, 5, false, false},
        {"a top row past the top line's rows", 2, 5, 3, 0, false, false},
        {"above the view", 3, 0, 1, 0, false, false},
        {"onto a wrapped line's second row", 1, 0, 2, 25, false, true},
        {"onto a row an edit above pushed out", 0, 0, 5, 30, true, false},
    };
    for (const Case& c : cases) {
        Shown drawn(text, pane, true), counted(text, pane, true);
        for (RunLoopState* state : {&drawn.state, &counted.state}) {
            window(*state).viewport_scroll_top = core::LineIndex{c.top};
            window(*state).viewport_scroll_top_visual_row = c.top_row;
            put_cursor_on_line(*state, c.top);
        }
        draw_focused_pane(drawn.state);
        for (RunLoopState* state : {&drawn.state, &counted.state}) {
            if (c.edit) state->buffers[0].replace_text_range(state->buffers[0].line_to_byte(core::LineIndex{1}), state->buffers[0].line_to_byte(core::LineIndex{1}), std::string(60, 'x'));
            window(*state).cursor.byte = state->buffers[0].line_to_byte(core::LineIndex{c.line}) + c.column;
            follow_cursor_view(*state, *state, *state);
        }
        EXPECT_EQ(viewport_of(window(drawn.state)), viewport_of(window(counted.state))) << c.what;
        EXPECT_EQ(viewport_of(window(drawn.state)) == (Viewport{c.top, c.top_row}), c.stays) << c.what;
    }
}

}  // namespace
}  // namespace nembra::app

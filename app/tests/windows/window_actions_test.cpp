/*
 * Drives a headless editor with Ex commands and key strings, then checks the window layout, the
 * focused leaf and the status line. Focus and resize requests that no window of the editor can
 * answer go to a CompanionPanes object; a recorder stands in for it here, so a test can tell a
 * move inside the editor from one handed to the terminal. Grid and Single plug the recorder into
 * the state after the editor is built, so it has to be created before them. The later tests cover
 * opening splits with and without a file, and closing windows down to the last one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/src/editor/companion_panes.hpp"
#include "app/src/windows/window_actions.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/motion.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::app {
namespace {

struct RecordingPanes final : CompanionPanes {
    // Requests in call order: 'n' for navigate, 'r' for resize, paired with the direction.
    std::vector<std::pair<char, core::Direction>> requests;
    std::optional<platform::IoError> fail;
    std::expected<bool, platform::IoError> navigate(core::Direction d) override { return record('n', d); }
    std::expected<bool, platform::IoError> resize(core::Direction d) override { return record('r', d); }

private:
    // The request is stored before `fail` is looked at, so a call that returns an error still
    // leaves its entry.
    std::expected<bool, platform::IoError> record(char kind, core::Direction d) {
        requests.emplace_back(kind, d);
        if (fail) return std::unexpected(*fail);
        return true;
    }
};

// Leaves 0 1 on top, 2 3 below, split by the commands; the terminal's panes are recorded.
struct Grid {
    // 81 columns leave 40 + 1 + 40 for two windows and the separator between them. `editor` must
    // be declared before `state`, which is bound to an object it holds.
    Editor editor{startup_with("text"), {81, 41}};
    RunLoopState& state = *editor.state;
    explicit Grid(RecordingPanes& panes) {
        editor.ex("sp");
        editor.ex("vsp");
        // A split leaves the focus on the new window, so after `sp` and `vsp` it is in the bottom
        // row. Going back to leaf 0 makes the next `vsp` cut the top row, which renumbers the
        // bottom windows to 2 and 3.
        state.focused_leaf = 0;
        editor.ex("vsp");
        EXPECT_EQ(core::leaf_count(state.layout), 4u);
        state.focused_leaf = 0;
        // Tests that expect no message, such as the closing one, need a clean start after the
        // set-up commands.
        state.status_message.reset();
        state.companion_panes = &panes;
    }
};

// One window on an empty buffer, 80 x 24.
struct Single {
    Editor editor{startup_with(""), {80, 24}};
    RunLoopState& state = *editor.state;
    explicit Single(RecordingPanes& panes) { state.companion_panes = &panes; }
};

// The lowercase letters move the focus; the tests below use the uppercase ones, such as `<C-L>`,
// to resize.
std::string_view focus_key(core::Direction d) {
    switch (d) {
        case core::Direction::Left: return "<C-h>";
        case core::Direction::Down: return "<C-j>";
        case core::Direction::Up: return "<C-k>";
        case core::Direction::Right: return "<C-l>";
    }
    return "";
}

TEST(WindowFocus, MovesInATwoByTwoGridAndHandsOverAtTheEdges) {
    using core::Direction;
    struct Case {
        std::size_t from;
        Direction direction;
        std::optional<std::size_t> to;  // none: the terminal is asked
    };
    const Case cases[] = {
        {0, Direction::Right, 1}, {1, Direction::Down, 3}, {3, Direction::Left, 2}, {2, Direction::Up, 0},
        {0, Direction::Left, {}}, {0, Direction::Up, {}}, {3, Direction::Right, {}}, {3, Direction::Down, {}},
    };
    for (const Case& c : cases) {
        // A fresh recorder and grid per case keep one case's request or focus change out of the
        // next.
        RecordingPanes panes;
        Grid grid(panes);
        RunLoopState& state = grid.state;
        state.focused_leaf = c.from;
        grid.editor.keys(focus_key(c.direction));
        // Without a target the focus has to stay put: {0, Left, none} expects leaf 0 and the
        // single request ('n', Left).
        EXPECT_EQ(state.focused_leaf, c.to.value_or(c.from));
        if (c.to)
            EXPECT_TRUE(panes.requests.empty());
        else
            EXPECT_EQ(panes.requests, (std::vector<std::pair<char, core::Direction>>{{'n', c.direction}}));
    }
}

// A lone window has no neighbour and no separator, so both keys reach the recorder, which fails
// them. The two prefixes show that resizing and navigating are reported separately.
TEST(WindowFocus, AFailedHandOverIsReportedAndChangesNothing) {
    RecordingPanes panes;
    panes.fail = platform::IoError::from_errno(EIO);
    Single single(panes);
    RunLoopState& state = single.state;
    single.editor.keys("<C-K>");
    ASSERT_TRUE(state.status_message);
    EXPECT_TRUE(state.status_message->starts_with("E: terminal pane resize failed: ")) << *state.status_message;
    single.editor.keys("<C-h>");
    EXPECT_TRUE(state.status_message->starts_with("E: terminal pane navigation failed: ")) << *state.status_message;
    EXPECT_EQ(state.focused_leaf, 0u);
}

TEST(WindowResize, TowardASideMovesTheEdgeOrAsksTheTerminal) {
    RecordingPanes panes;
    Grid grid(panes);
    RunLoopState& state = grid.state;
    // The rectangles are computed anew on each call, so the lambda sees the layout as the last key
    // left it.
    auto width_of = [&](std::size_t k) { return pane_rects(state)[k].width; };
    const std::uint16_t before = width_of(0);
    grid.editor.keys("<C-L>");
    EXPECT_EQ(width_of(0), before + 1);
    EXPECT_TRUE(panes.requests.empty());
    // At the right edge the window's other separator moves: it shrinks, the terminal is not asked.
    state.focused_leaf = 1;
    grid.editor.keys("<C-L>");
    // Total width, less the separator, less window 0 as already widened, less the column lost now.
    // If `before` is 40, that is 81 - 1 - 41 - 1 = 38.
    EXPECT_EQ(width_of(1), 81 - 1 - (before + 1) - 1);
    EXPECT_TRUE(panes.requests.empty());
    // With nothing that can move, the terminal's pane edge moves instead.
    Single single(panes);
    // The recorder is shared with the grid and still empty here, so the expected list holds just
    // this one key's request.
    single.editor.keys("<C-L>");
    EXPECT_EQ(panes.requests, (std::vector<std::pair<char, core::Direction>>{{'r', core::Direction::Right}}));
}

TEST(WindowResize, WidthAndHeightNeverTalkToTheTerminal) {
    RecordingPanes panes;
    Grid grid(panes);
    RunLoopState& state = grid.state;
    // Copied by value, so it keeps the old size for comparison after the keys change the layout.
    const Rect before = pane_rects(state)[0];
    grid.editor.keys("<C-w>+");
    // `<lt>` spells a literal `<`, which would otherwise open a key name.
    grid.editor.keys("<C-w><lt>");
    const Rect after = pane_rects(state)[0];
    EXPECT_EQ(after.height, before.height + 1);
    EXPECT_EQ(after.width, before.width - 1);
    Single single(panes);
    // Even where nothing can move, these commands stay inside the editor, unlike `<C-L>` in the
    // same situation.
    single.editor.keys("<C-w>>");
    EXPECT_TRUE(panes.requests.empty());
}

// The start-up buffer's window, its cursor on "second", in a root holding other.txt.
class SplitCommands : public ::testing::Test {
protected:
    // Static because it runs while the fixture's members are still being initialised; it uses
    // nothing but the directory passed in. "first\n" takes 6 bytes, so byte 7 is the "e" of
    // "second", at column 1.
    static RunLoopStartup startup_in(const nembra::testing::TempDir& dir) {
        dir.write("other.txt", "one\ntwo\n");
        RunLoopStartup startup = startup_with("first\nsecond\nthird");
        startup.root = dir.path();
        startup.cursor = core::Cursor{core::ByteOffset{7}, core::GraphemeColumn{1}};
        return startup;
    }

    const core::Window& focused() { return editor_.focused(); }

    // The order of these members matters: the editor starts in the directory, and `state_` refers
    // into the editor. Destruction runs backwards, so the directory outlives the editor.
    nembra::testing::TempDir root_;
    const std::filesystem::path& dir_ = root_.path();
    Editor editor_{startup_in(root_), {80, 24}};
    RunLoopState& state_ = *editor_.state;
};

TEST_F(SplitCommands, SplitWithoutAPathShowsTheSameBufferInANewFocusedWindow) {
    const core::WindowId old_id = focused().id;
    // A scroll position other than 0 in the old window lets the test show that the split hands
    // over the cursor but not the scroll.
    state_.layout.window()->viewport_scroll_top = core::LineIndex{2};
    editor_.ex("vsp");
    ASSERT_EQ(core::leaf_count(state_.layout), 2u);
    EXPECT_EQ(state_.layout.as_split()->direction, core::SplitDirection::Vertical);
    EXPECT_EQ(state_.focused_leaf, 1u);
    EXPECT_GT(focused().id, old_id);
    EXPECT_EQ(focused().buffer_id, state_.buffers[0].id());
    EXPECT_EQ(focused().cursor, (core::Cursor{core::ByteOffset{7}, core::GraphemeColumn{1}}));
    EXPECT_EQ(focused().viewport_scroll_top, core::LineIndex{0});
    EXPECT_EQ(state_.buffers.size(), 1u);
}

TEST_F(SplitCommands, SplitWithAPathShowsTheFilesOneBuffer) {
    // The second pass splits the window the first one opened, giving leaves 0, 1 and 2, while the
    // file already loaded is found again instead of becoming a third buffer.
    for (int k = 0; k < 2; ++k) editor_.ex("sp other.txt");
    ASSERT_EQ(state_.buffers.size(), 2u);
    EXPECT_EQ(core::leaf_count(state_.layout), 3u);
    EXPECT_EQ(state_.focused_leaf, 2u);
    EXPECT_EQ(focused().buffer_id, state_.buffers[1].id());
    EXPECT_EQ(editor_.window(1).buffer_id, state_.buffers[1].id());
    EXPECT_EQ(fmt_buffer_text(state_.buffers[1]), "one\ntwo\n");
    // Opened twice, listed once, and under its full path although the command gave a name relative
    // to the root.
    EXPECT_EQ(state_.recent_files, std::vector<std::string>{(dir_ / "other.txt").string()});
}

TEST_F(SplitCommands, AMissingFileIsAnErrorForSplitAndANewFileForNew) {
    editor_.ex("sp missing.txt");
    ASSERT_TRUE(state_.status_message);
    EXPECT_TRUE(state_.status_message->starts_with("E: could not open " + (dir_ / "missing.txt").string() + ": "))
        << *state_.status_message;
    EXPECT_EQ(core::leaf_count(state_.layout), 1u);
    EXPECT_EQ(state_.buffers.size(), 1u);

    // Clears the error from `sp`, so that the next check speaks for `new` alone.
    state_.status_message.reset();
    editor_.ex("new missing.txt");
    EXPECT_FALSE(state_.status_message);
    ASSERT_EQ(state_.buffers.size(), 2u);
    EXPECT_TRUE(state_.buffers[1].is_new_file);
    // A file that does not exist yet is not entered among the recent ones.
    EXPECT_TRUE(state_.recent_files.empty());
    EXPECT_EQ(state_.layout.as_split()->direction, core::SplitDirection::Horizontal);

    editor_.ex("new");
    ASSERT_EQ(state_.buffers.size(), 3u);
    EXPECT_FALSE(state_.buffers[2].path);
    EXPECT_EQ(focused().buffer_id, state_.buffers[2].id());
}

TEST(CloseWindow, RefusesTheLastAndClampsTheFocus) {
    RecordingPanes panes;
    Grid grid(panes);
    RunLoopState& state = grid.state;
    state.focused_leaf = 3;
    // The id is kept because the leaf count alone would not show which window was closed; index 2
    // must still be this same window afterwards.
    const core::WindowId third = core::layout_leaves(state.layout)[2]->id;
    grid.editor.keys("<Space>wd");
    EXPECT_EQ(core::leaf_count(state.layout), 3u);
    // Leaf 3 was the last one, so its index no longer exists and the focus drops to 2, the new
    // last leaf.
    EXPECT_EQ(state.focused_leaf, 2u);
    EXPECT_EQ(core::layout_leaves(state.layout)[2]->id, third);
    for (int k = 0; k < 2; ++k) grid.editor.keys("<Space>wd");
    EXPECT_EQ(core::leaf_count(state.layout), 1u);
    EXPECT_EQ(state.focused_leaf, 0u);
    EXPECT_FALSE(state.status_message);
    grid.editor.keys("<Space>wd");
    EXPECT_EQ(state.status_message, "E444: cannot close last window");
}

}  // namespace
}  // namespace nembra::app

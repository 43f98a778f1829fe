/*
 * Tests how window commands change a RunLoopState: moving focus, resizing, splitting and closing.
 * A fake for the terminal's panes is hooked into the state and logs the requests passed to it, so
 * a test can tell whether a command was handled inside the layout or handed over. The grid tests
 * start from four windows on one buffer, while the split tests work in a temporary directory with
 * a real file to load. The commands run directly on the state, and the checks read back the
 * layout, the focused leaf index, the buffers and the status message.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "app/src/windows/window_actions.hpp"

namespace nembra::app {
namespace {

// Stands in for the terminal's panes. Each call is logged as 'n' for navigate or 'r' for resize,
// with its direction. Setting `fail` makes every later call return that error.
struct RecordingPanes final : CompanionPanes {
    std::vector<std::pair<char, core::Direction>> requests;
    std::optional<platform::IoError> fail;
    std::expected<bool, platform::IoError> navigate(core::Direction d) override { return record('n', d); }
    std::expected<bool, platform::IoError> resize(core::Direction d) override { return record('r', d); }

private:
    std::expected<bool, platform::IoError> record(char kind, core::Direction d) {
        // Logged before the failure check, so a request that fails still shows up in `requests`.
        requests.emplace_back(kind, d);
        if (fail) return std::unexpected(*fail);
        return true;
    }
};

// Each call makes a window of its own, so leaves on the same buffer still have separate ids,
// cursors and views.
core::Layout leaf(core::BufferId buffer) { return core::Layout::leaf(core::make_window(buffer)); }

// Leaves 0 1 on top, 2 3 below.
RunLoopState grid_state(RecordingPanes& panes) {
    RunLoopState state;
    state.buffers.push_back(core::buffer_from_text("text"));
    const core::BufferId text = state.buffers[0].id();
    state.layout = core::Layout::split(
        core::SplitDirection::Horizontal,
        {core::Layout::split(core::SplitDirection::Vertical, {leaf(text), leaf(text)}, {1, 1}),
         core::Layout::split(core::SplitDirection::Vertical, {leaf(text), leaf(text)}, {1, 1})},
        {1, 1});
    // One column goes to the separator, so a width of 81 leaves 80 for two panes of equal weight.
    state.screen_size = {81, 41};
    // The state keeps only a pointer, so callers declare `panes` before the state and it outlives
    // it.
    state.companion_panes = &panes;
    return state;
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
        // Fresh panes and state for each case, so neither a logged request nor a moved focus
        // carries over into the next one.
        RecordingPanes panes;
        RunLoopState state = grid_state(panes);
        state.focused_leaf = c.from;
        focus_window(state, state, state, c.direction);
        // With no target leaf the focus must stay where it started, even though the terminal was
        // asked.
        EXPECT_EQ(state.focused_leaf, c.to.value_or(c.from));
        if (c.to)
            EXPECT_TRUE(panes.requests.empty());
        else
            EXPECT_EQ(panes.requests, (std::vector<std::pair<char, core::Direction>>{{'n', c.direction}}));
    }
}

TEST(WindowFocus, AFailedHandOverIsReportedAndChangesNothing) {
    RecordingPanes panes;
    panes.fail = platform::IoError::from_errno(EIO);
    // No split is set up here, so neither command finds a neighbour or a separator to work on and
    // both reach the failing panes.
    RunLoopState state;
    state.buffers.push_back(core::buffer_from_text(""));
    state.screen_size = {80, 24};
    state.companion_panes = &panes;
    resize_window_toward_side(state, state, state, core::Direction::Up);
    ASSERT_TRUE(state.status_message);
    EXPECT_TRUE(state.status_message->starts_with("E: terminal pane resize failed: ")) << *state.status_message;
    // Runs with the resize error still in place, so the check below also shows that the newer
    // failure replaces the older message.
    focus_window(state, state, state, core::Direction::Left);
    EXPECT_TRUE(state.status_message->starts_with("E: terminal pane navigation failed: ")) << *state.status_message;
    EXPECT_EQ(state.focused_leaf, 0u);
}

TEST(WindowResize, TowardASideMovesTheEdgeOrAsksTheTerminal) {
    RecordingPanes panes;
    RunLoopState state = grid_state(panes);
    // Computes the rectangles anew on each call, so it sees the layout as the latest resize left
    // it.
    auto width_of = [&](std::size_t k) { return pane_rects(state)[k].width; };
    const std::uint16_t before = width_of(0);
    resize_window_toward_side(state, state, state, core::Direction::Right);
    EXPECT_EQ(width_of(0), before + 1);
    EXPECT_TRUE(panes.requests.empty());
    // At the right edge the window's other separator moves: it shrinks, the terminal is not asked.
    state.focused_leaf = 1;
    resize_window_toward_side(state, state, state, core::Direction::Right);
    // The right window has what the separator and the widened left window leave, less the one
    // column it just lost: if `before` is 40, 81 - 1 - 41 - 1 = 38.
    EXPECT_EQ(width_of(1), 81 - 1 - (before + 1) - 1);
    EXPECT_TRUE(panes.requests.empty());
    // With nothing that can move, the terminal's pane edge moves instead.
    RunLoopState single;
    single.buffers.push_back(core::buffer_from_text(""));
    single.screen_size = {80, 24};
    single.companion_panes = &panes;
    resize_window_toward_side(single, single, single, core::Direction::Right);
    // The same `panes` served the grid above and was still empty, so this single entry comes from
    // the lone window.
    EXPECT_EQ(panes.requests, (std::vector<std::pair<char, core::Direction>>{{'r', core::Direction::Right}}));
}

TEST(WindowResize, WidthAndHeightNeverTalkToTheTerminal) {
    RecordingPanes panes;
    RunLoopState state = grid_state(panes);
    const Rect before = pane_rects(state)[0];
    apply_window_action(state, state, state, Action::adjust(WindowDimension::Height, true));
    apply_window_action(state, state, state, Action::adjust(WindowDimension::Width, false));
    const Rect after = pane_rects(state)[0];
    EXPECT_EQ(after.height, before.height + 1);
    EXPECT_EQ(after.width, before.width - 1);
    RunLoopState single;
    single.buffers.push_back(core::buffer_from_text(""));
    single.screen_size = {80, 24};
    single.companion_panes = &panes;
    // A lone window has no separator to move. Unlike a resize toward a side, this action does not
    // fall back to the terminal.
    apply_window_action(single, single, single, Action::adjust(WindowDimension::Width, true));
    EXPECT_TRUE(panes.requests.empty());
}

class SplitCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running at the same time out of each
        // other's directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("nembra-split-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test loads it.
        std::ofstream(dir_ / "other.txt") << "one\ntwo\n";
        state_.root = dir_;
        state_.buffers.push_back(core::buffer_from_text("first\nsecond\nthird"));
        // "first\n" takes 6 bytes, so byte 7 is the "e" of "second", at column 1.
        state_.layout = core::Layout::leaf(core::make_window(state_.buffers[0].id(), core::Cursor{7, core::GraphemeColumn{1}}));
        state_.screen_size = {80, 24};
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Looks the leaf up on each call, so after a split it gives the newly focused window, not the
    // earlier one.
    const core::Window& focused() { return *core::layout_leaves(state_.layout)[state_.focused_leaf]; }

    std::filesystem::path dir_;
    RunLoopState state_;
};

TEST_F(SplitCommands, SplitWithoutAPathShowsTheSameBufferInANewFocusedWindow) {
    // The id is copied now because `focused()` names the new window once the split has run.
    const core::WindowId old_id = focused().id;
    // A scroll other than zero shows that the new window takes over the cursor but not the view's
    // top line.
    state_.layout.window()->viewport_scroll_top = 2;
    run_split_command(state_, state_, state_, ex::Split{true, std::nullopt});
    ASSERT_EQ(core::leaf_count(state_.layout), 2u);
    EXPECT_EQ(state_.layout.as_split()->direction, core::SplitDirection::Vertical);
    EXPECT_EQ(state_.focused_leaf, 1u);
    EXPECT_GT(focused().id, old_id);
    EXPECT_EQ(focused().buffer_id, state_.buffers[0].id());
    EXPECT_EQ(focused().cursor, (core::Cursor{7, core::GraphemeColumn{1}}));
    EXPECT_EQ(focused().viewport_scroll_top, 0u);
    EXPECT_EQ(state_.buffers.size(), 1u);
}

TEST_F(SplitCommands, SplitWithAPathLoadsANewBufferEvenWhenOpen) {
    // Each round loads its own copy, giving 1 + 2 = 3 buffers and 3 windows, yet the recent files
    // list the path once.
    for (int k = 0; k < 2; ++k) run_split_command(state_, state_, state_, ex::Split{false, std::string("other.txt")});
    EXPECT_EQ(state_.buffers.size(), 3u);
    EXPECT_EQ(core::leaf_count(state_.layout), 3u);
    EXPECT_EQ(state_.focused_leaf, 2u);
    EXPECT_EQ(focused().buffer_id, state_.buffers[2].id());
    EXPECT_EQ(fmt_buffer_text(state_.buffers[2]), "one\ntwo\n");
    EXPECT_EQ(state_.recent_files, std::vector<std::string>{(dir_ / "other.txt").string()});
}

TEST_F(SplitCommands, AMissingFileIsAnErrorForSplitAndANewFileForNew) {
    run_split_command(state_, state_, state_, ex::Split{false, std::string("missing.txt")});
    ASSERT_TRUE(state_.status_message);
    EXPECT_TRUE(state_.status_message->starts_with("E: could not open " + (dir_ / "missing.txt").string() + ": "))
        << *state_.status_message;
    EXPECT_EQ(core::leaf_count(state_.layout), 1u);
    EXPECT_EQ(state_.buffers.size(), 1u);

    // Cleared so that the check after `New` cannot be met by the message of the failed split.
    state_.status_message.reset();
    run_split_command(state_, state_, state_, ex::New{std::string("missing.txt")});
    EXPECT_FALSE(state_.status_message);
    ASSERT_EQ(state_.buffers.size(), 2u);
    EXPECT_TRUE(state_.buffers[1].is_new_file);
    EXPECT_TRUE(state_.recent_files.empty());
    EXPECT_EQ(state_.layout.as_split()->direction, core::SplitDirection::Horizontal);

    run_split_command(state_, state_, state_, ex::New{std::nullopt});
    ASSERT_EQ(state_.buffers.size(), 3u);
    EXPECT_FALSE(state_.buffers[2].path);
    EXPECT_EQ(focused().buffer_id, state_.buffers[2].id());
}

TEST(CloseWindow, RefusesTheLastAndClampsTheFocus) {
    RecordingPanes panes;
    RunLoopState state = grid_state(panes);
    state.focused_leaf = 3;
    // Closing the last of four leaves puts index 3 out of range, so focus drops to 2. The id shows
    // that leaf 2 is still the same window.
    const core::WindowId third = core::layout_leaves(state.layout)[2]->id;
    EXPECT_TRUE(apply_window_action(state, state, state, Action::plain(ActionKind::CloseWindow)));
    EXPECT_EQ(core::leaf_count(state.layout), 3u);
    EXPECT_EQ(state.focused_leaf, 2u);
    EXPECT_EQ(core::layout_leaves(state.layout)[2]->id, third);
    for (int k = 0; k < 2; ++k) apply_window_action(state, state, state, Action::plain(ActionKind::CloseWindow));
    EXPECT_EQ(core::leaf_count(state.layout), 1u);
    EXPECT_EQ(state.focused_leaf, 0u);
    // No message so far, so the one checked below comes from the refused close alone.
    EXPECT_FALSE(state.status_message);
    apply_window_action(state, state, state, Action::plain(ActionKind::CloseWindow));
    EXPECT_EQ(state.status_message, "E444: cannot close last window");
}

}  // namespace
}  // namespace nembra::app

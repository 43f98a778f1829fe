#include "app/src/git/hunk_view_state.hpp"

#include <gtest/gtest.h>

#include "app/src/git/hunk_view_render.hpp"
#include "app/src/view/theme.hpp"

namespace nembra::app {
namespace {

using R = core::GitHunkRowKind;

// A hunk of one removed and one added line at new line `at`, with an id of its own.
core::GitHunk hunk_at(std::uint64_t at, std::uint8_t id) {
    core::GitHunk h;
    h.old_start = at;
    h.old_end = at + 1;
    h.new_start = at;
    h.new_end = at + 1;
    h.rows = {{at, std::nullopt, "old\n", {}, {}, R::Removed}, {std::nullopt, at, "new\n", {}, {}, R::Added}};
    h.id[0] = id;
    return h;
}

std::shared_ptr<const LoadedHunkView> loaded_with(std::vector<core::GitHunk> hunks) {
    core::GitHunkView view;
    view.hunks = std::move(hunks);
    return std::make_shared<const LoadedHunkView>(lay_out_hunk_rows(std::move(view)));
}

// A view of a scratch buffer (Failed: no file), given hunks as if a load had finished.
GitHunkViewState state_with(std::vector<core::GitHunk> hunks) {
    core::Buffer scratch("x\n");
    GitHunkViewState state = open_git_hunk_view(core::WindowId{1}, scratch, nullptr);
    EXPECT_EQ(std::get<HunkViewFailed>(state.status).message, "hunk mode requires a saved file");
    state.status = loaded_with(std::move(hunks));
    return state;
}

tui::KeyEvent key(char32_t c, std::uint8_t modifiers = 0) {
    tui::KeyEvent k;
    k.code = tui::KeyCode::Char;
    k.character = c;
    k.modifiers = modifiers;
    return k;
}

TEST(GitHunkViewMotions, MoveTheSelectionAndKeepItOnScreen) {
    auto state = state_with({hunk_at(0, 1), hunk_at(10, 2), hunk_at(20, 3)});  // rows 0, 3, 6 are headers
    struct Step {
        tui::KeyEvent key;
        std::size_t page;
        std::size_t selection;
    } steps[] = {
        {key(U'j'), 10, 1},          {key(U'G'), 10, 8},          {key(U'k'), 10, 7},
        {key(U'g'), 10, 0},          {key(U'd', tui::modifier::Control), 10, 5},
        {key(U'd', tui::modifier::Control), 1, 6},                {key(U'u', tui::modifier::Control), 10, 1},
        {key(U'f', tui::modifier::Control), 10, 8},               {key(U'b', tui::modifier::Control), 4, 4},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(handle_hunk_view_motion(state, s.key, s.page));
        EXPECT_EQ(state.selection, s.selection) << static_cast<char>(s.key.character);
    }
    // Previous and next hunk; at the ends the selection stays, and the key is still taken.
    state.selection = 4;
    EXPECT_TRUE(handle_hunk_view_motion(state, key(U']'), 10));
    EXPECT_TRUE(handle_hunk_view_motion(state, key(U'h'), 10));
    EXPECT_EQ(state.selection, 6u);
    EXPECT_TRUE(handle_hunk_view_motion(state, key(U']'), 10));
    EXPECT_TRUE(handle_hunk_view_motion(state, key(U'h'), 10));
    EXPECT_EQ(state.selection, 6u);
    EXPECT_TRUE(handle_hunk_view_motion(state, key(U'['), 10));
    EXPECT_TRUE(handle_hunk_view_motion(state, key(U'h'), 10));
    EXPECT_EQ(state.selection, 3u);
    EXPECT_FALSE(handle_hunk_view_motion(state, key(U'h'), 10));  // no bracket pending
    EXPECT_FALSE(handle_hunk_view_motion(state, key(U'd'), 10));
    // Scrolling follows the selection.
    state.scroll_top = 0;
    EXPECT_TRUE(handle_hunk_view_motion(state, key(U'G'), 3));
    EXPECT_EQ(state.scroll_top, 6u);
}

TEST(GitHunkViewResults, AReloadSelectsTheNearestHunkAndOldGenerationsAreIgnored) {
    auto state = state_with({hunk_at(0, 1), hunk_at(10, 2), hunk_at(20, 3)});
    state.selection = 4;  // in the middle hunk
    core::Buffer scratch("x\n");
    refresh_git_hunk_view(state, scratch);
    ASSERT_EQ(state.generation, 2u);
    // After the middle one was staged: the two left are 10 lines away either side.
    (void)state.diff_sender.send({loaded_with({hunk_at(0, 4), hunk_at(20, 5)}), 1});  // older: ignored
    (void)state.diff_sender.send({loaded_with({hunk_at(0, 6), hunk_at(20, 7)}), 2});
    EXPECT_TRUE(poll_hunk_diff_results(state));
    ASSERT_NE(state.loaded(), nullptr);
    EXPECT_EQ(state.loaded()->view.hunks[0].id[0], 6);
    EXPECT_EQ(state.selection, 0u);  // the earlier of two equally near

    // Without a remembered hunk the first changed line is selected.
    (void)state.diff_sender.send({loaded_with({hunk_at(3, 8)}), 2});
    EXPECT_TRUE(poll_hunk_diff_results(state));
    EXPECT_EQ(state.selection, 1u);
}

TEST(GitHunkViewActions, RefusalsComeInTheirOrder) {
    auto state = state_with({hunk_at(0, 1)});
    state.modified_at_load = true;
    state.stale = true;
    EXPECT_EQ(std::get<HunkActionRefusal>(begin_hunk_action(state, false)), HunkActionRefusal::BufferModified);
    state.modified_at_load = false;
    EXPECT_EQ(std::get<HunkActionRefusal>(begin_hunk_action(state, true)), HunkActionRefusal::Stale);
    state.stale = false;
    state.action_in_flight = HunkAction::Stage;
    EXPECT_EQ(std::get<HunkActionRefusal>(begin_hunk_action(state, true)), HunkActionRefusal::ActionInProgress);
    state.action_in_flight = HunkAction::None;
    state.selection = 9;
    EXPECT_EQ(std::get<HunkActionRefusal>(begin_hunk_action(state, true)), HunkActionRefusal::NoHunkSelected);
    state.selection = 1;
    auto confirm = std::get<HunkNeedsConfirmation>(begin_hunk_action(state, true));
    EXPECT_EQ(confirm.number, 1u);
    EXPECT_EQ(confirm.count, 1u);
    EXPECT_EQ(confirm.hunk_key[0], 1);
}

std::string row_text(const tui::Frame& frame, std::uint16_t y) {
    std::string out;
    for (std::uint16_t x = 0; x < frame.width; ++x) out += frame.cells[y * frame.width + x].symbol;
    return out;
}

TEST(GitHunkViewDrawing, HeadersNumbersBadgeAndCursor) {
    core::GitHunk add;  // two lines added after line 5, nothing removed
    add.old_start = 5;
    add.old_end = 5;
    add.new_start = 5;
    add.new_end = 7;
    add.rows = {{std::nullopt, 5, "a\tb\n", {}, {}, R::Added}, {std::nullopt, 9, "c\r\n", {}, {}, R::Added}};
    auto state = state_with({add, hunk_at(30, 2)});
    state.stale = true;
    const Theme theme = build_theme(ThemeId::Terminal);
    tui::Frame frame = tui::new_frame(30, 4);
    render_git_hunk_view(frame, core::Rect{0, 0, 30, 4}, state, theme);
    EXPECT_EQ(row_text(frame, 0).substr(0, 23), "STALE | @@ -5,0 +6,2 @@");
    // Numbers two wide (line 31 is shown later); a tab after one character fills three cells;
    // no line break is drawn.
    EXPECT_EQ(row_text(frame, 1).substr(0, 14), "    6 + a   b ");
    EXPECT_EQ(row_text(frame, 2).substr(0, 11), "   10 + c  ");
    EXPECT_EQ(row_text(frame, 3).substr(0, 17), "@@ -31,1 +31,1 @@");
    EXPECT_EQ(hunk_line_number_width(state.loaded()->rows), 2);
    state.selection = 1;
    EXPECT_EQ(git_hunk_view_cursor_position(state, core::Rect{0, 0, 30, 4}), (std::pair<std::uint16_t, std::uint16_t>{6, 1}));
    state.scroll_top = 2;
    EXPECT_EQ(git_hunk_view_cursor_position(state, core::Rect{0, 0, 30, 4}), std::nullopt);
}

}  // namespace
}  // namespace nembra::app

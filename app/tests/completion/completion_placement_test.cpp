// Where the completion menu goes on a real screen, and that Enter accepts only a menu the user
// was shown: through the run loop, each frame flushed to a terminal.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/flushed_screen.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

// Ctrl-Space at the end of the last line, and the screen the next frame leaves.
nembra::testing::FlushedScreen open_menu_at_end(Editor& e, std::uint16_t width, std::uint16_t height) {
    e.keys("G");
    e.keys("A");
    e.feed({KeyEvent::chr(U' ', modifier::Control)});
    EXPECT_TRUE(e.state->completion->menu);
    e.turn();  // the frame that follows the key
    nembra::testing::FlushedScreen screen(width, height);
    screen.show(*e.terminal.last_frame());
    return screen;
}

bool has(const std::string& row, std::string_view text) { return row.find(text) != std::string::npos; }

TEST(CompletionPlacement, WithoutRoomBelowTheMenuOpensAboveTheCursorAndEnterTakesWhatItShows) {
    Editor e(startup_with("alphabet alpine\n\n\n\n\n\n\nal"), {30, 10});
    const auto screen = open_menu_at_end(e, 30, 10);
    // The cursor's line is the last of the panes: the menu sits on the rows above it, its
    // bottom border on the row just over the cursor.
    const auto cursor = e.terminal.last_cursor();
    ASSERT_TRUE(cursor);
    const std::uint16_t y = cursor->y;
    ASSERT_GE(y, 4);
    EXPECT_TRUE(has(screen.row(y - 4), "╭")) << screen.row(y - 4);
    EXPECT_TRUE(has(screen.row(y - 3), "alphabet")) << screen.row(y - 3);
    EXPECT_TRUE(has(screen.row(y - 2), "alpine")) << screen.row(y - 2);
    EXPECT_TRUE(has(screen.row(y - 1), "╰")) << screen.row(y - 1);
    e.feed({KeyEvent::key(KeyCode::Down)});
    e.feed({KeyEvent::key(KeyCode::Enter)});
    EXPECT_EQ(e.text(), "alphabet alpine\n\n\n\n\n\n\nalpine");
}

TEST(CompletionPlacement, AMenuThatFitsNowhereIsNotShownAndKeysActAsWithoutIt) {
    // Two rows of panes and the status line: no side of the cursor holds a border and a row.
    Editor e(startup_with("alphabet\nal"), {30, 3});
    auto screen = open_menu_at_end(e, 30, 3);
    for (std::uint16_t y = 0; y < 3; ++y) EXPECT_FALSE(has(screen.row(y), "╭")) << screen.row(y);
    // Esc leaves Insert mode, as it does with no menu open.
    e.feed({KeyEvent::key(KeyCode::Esc)});
    EXPECT_EQ(e.state->mode, Mode::Normal);
    // Enter breaks the line instead of taking an item never seen.
    open_menu_at_end(e, 30, 3);
    e.feed({KeyEvent::key(KeyCode::Enter)});
    EXPECT_EQ(e.text(), "alphabet\nal\n");
    EXPECT_FALSE(e.state->completion->menu);
}

}  // namespace
}  // namespace nembra::app

/*
 * Checks the in-memory terminal that stands in for a real one, from queued input through presented
 * frames to a forced poll error, and the values a new run loop state starts with.
 */
#include <gtest/gtest.h>

#include "app/src/editor/run_loop_io.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "core/src/buffer.hpp"

namespace nembra::app {
namespace {

TEST(HeadlessTerminal, QueuesEventsKeepsFramesAndInjectsFailures) {
    HeadlessTerminal terminal({20, 5});
    ASSERT_TRUE(terminal.enter());
    terminal.push(tui::KeyEvent::chr(U'x'));
    auto first = terminal.poll(std::chrono::milliseconds(100));
    ASSERT_TRUE(first && *first);
    EXPECT_EQ(std::get<tui::KeyEvent>(**first), tui::KeyEvent::chr(U'x'));
    // The result has two layers: the outer one tells whether the poll worked, the inner one
    // whether an event came. An empty queue is a success without an event, and it is counted.
    auto idle = terminal.poll(std::chrono::milliseconds(100));
    ASSERT_TRUE(idle);
    EXPECT_FALSE(*idle);
    EXPECT_EQ(terminal.empty_polls(), 1u);

    tui::Frame frame = tui::new_frame(20, 5);
    ASSERT_TRUE(terminal.present(frame, tui::CursorPosition{3, 1}, tui::CursorStyle::Bar, {}));
    ASSERT_TRUE(terminal.last_frame());
    EXPECT_EQ(terminal.last_frame()->width, 20);
    EXPECT_EQ(terminal.last_cursor_style(), tui::CursorStyle::Bar);

    // Set last, because the polls above must succeed.
    terminal.fail_poll = platform::IoError::from_errno(EIO);
    EXPECT_FALSE(terminal.poll(std::chrono::milliseconds(0)));
}

TEST(RunLoopState, StartsEmpty) {
    RunLoopState state;
    EXPECT_TRUE(state.buffers.empty());
    EXPECT_EQ(state.mode, Mode::Normal);
    EXPECT_FALSE(state.status_message);
}

}  // namespace
}  // namespace nembra::app

// The Git gutter as the editor runs it: edits in the run loop start the diff after the pause,
// its result reaches the pane's gutter, a save keeps the marks (they are against HEAD) and a
// commit clears them without an edit.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/buffer_open.hpp"
#include "core/tests/git_command.hpp"
#include "platform/testing/environment.hpp"

namespace nembra::app {
namespace {

using namespace std::chrono_literals;

struct GitEditor {
    testing::TempDir state_home;
    testing::GitRepo repo;
    std::filesystem::path file;
    std::unique_ptr<Editor> editor;

    GitEditor() {
        platform::test_support::set_environment_variable("XDG_STATE_HOME", state_home.path().string());
        file = repo.write("f.txt", "one\ntwo\nthree\nfour\nfive\nsix\n");
        repo.commit_all();
        auto buffer = core::open_or_create_buffer(file);
        EXPECT_TRUE(buffer.has_value());
        RunLoopStartup startup;
        startup.buffer = std::move(*buffer);
        startup.launch_directory = startup.start_directory = startup.root = repo.path();
        editor = std::make_unique<Editor>(std::move(startup));
    }

    // The gutter's change bar of the first `rows` screen rows: ' ' none, else the bar.
    std::string bars(std::uint16_t rows) {
        std::string out;
        for (std::uint16_t y = 0; y < rows; ++y) out += tui::cell_at(*editor->terminal.last_frame(), 1, y).symbol == " " ? '.' : '|';
        return out;
    }
    // Turns of the loop, the clock moving 100 ms each, until the bars read `want`.
    bool wait_for_bars(std::uint16_t rows, const std::string& want) {
        for (int i = 0; i < 300; ++i) {
            editor->clock.advance(100ms);
            editor->turn();
            if (bars(rows) == want) return true;
            std::this_thread::sleep_for(10ms);
        }
        ADD_FAILURE() << "bars " << bars(rows) << ", wanted " << want;
        return false;
    }
};

TEST(GitGutterInEditor, EditsAreMarkedAfterThePauseKeptBySavingAndClearedByACommit) {
    NEMBRA_REQUIRE_GIT();
    GitEditor g;
    Editor& e = *g.editor;
    e.turn();
    EXPECT_EQ(g.bars(6), "......");
    // Change line 2, add a line after line 3, delete line 5.
    e.type("jciwTWO\033jonew\033jjdd");
    ASSERT_EQ(e.text(), "one\nTWO\nthree\nnew\nfour\nsix\n");
    ASSERT_TRUE(g.wait_for_bars(6, ".|.|.|"));
    const tui::Frame& f = *e.terminal.last_frame();
    EXPECT_EQ(tui::cell_at(f, 1, 1).style.fg, e.state->theme.git_modified);
    EXPECT_EQ(tui::cell_at(f, 1, 3).style.fg, e.state->theme.git_added);
    EXPECT_EQ(tui::cell_at(f, 1, 5).style.fg, e.state->theme.git_removed) << "on the line after the removed one";

    e.type(":w");
    e.feed({KeyEvent::key(KeyCode::Enter)});
    for (int i = 0; i < 300 && e.buffer().modified; ++i) {
        e.turn();
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_FALSE(e.buffer().modified) << e.state->status_message.value_or("");
    EXPECT_EQ(g.bars(6), ".|.|.|") << "saved is not committed";

    g.repo.git({"commit", "-q", "-a", "-m", "edits"});
    EXPECT_TRUE(g.wait_for_bars(6, "......"));
}

}  // namespace
}  // namespace nembra::app

// The debug panel in the run loop: `:debug` shows it over everything, with no cursor, its
// keys leave it or open a breakpoint's file, and a stop while it is shown does not move the
// window.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <gtest/gtest.h>

#include "app/src/debugger/debug_panel_surface.hpp"
#include "app/tests/debugger/session_fixture.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::app {
namespace {

using nembra::testing::TempDir;

// Each helper ends with a turn that draws what the keys did.
void ex(Editor& editor, std::string_view command) {
    editor.ex(command);
    editor.turn();
}
void keys(Editor& editor, std::string_view text) {
    editor.type(text);
    editor.turn();
}
void enter(Editor& editor) {
    editor.feed({KeyEvent::key(KeyCode::Enter)});
    editor.turn();
}

TEST(DebugPanelSurface, OpensHidesTheCursorLeavesAndOpensABreakpointsFile) {
    TempDir dir;
    dir.write("main.c", "one\ntwo\nthree\nfour\n");
    // Wide enough for the breakpoint's whole path, whose temporary folder is longer on Windows.
    Editor editor(startup_with("hello\nworld\n"), {80, 10});
    toggle_breakpoint_in(editor.state->debugger->breakpoints(), dir / "main.c", 3);

    ex(editor, "debug");
    EXPECT_EQ(editor.state->mode, Mode::Debug);
    EXPECT_EQ(editor.row(0).rfind(" Debug - no session", 0), 0u);
    EXPECT_EQ(editor.row(1).rfind(" 1:Threads", 0), 0u);
    EXPECT_EQ(editor.terminal.last_cursor(), std::nullopt);
    // The panel takes the whole screen: its key hints on the last row, no status line.
    EXPECT_EQ(editor.row(9).rfind(" q editor", 0), 0u) << editor.screen();

    keys(editor, "q");
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    EXPECT_FALSE(editor.state->surfaces.debug_panel);
    EXPECT_NE(editor.row(0).find("hello"), std::string::npos);

    // Each opening starts on the first tab at the top.
    ex(editor, "debug");
    keys(editor, "4");
    EXPECT_NE(editor.row(2).find("main.c:3"), std::string::npos) << editor.screen();
    enter(editor);
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    EXPECT_FALSE(editor.state->surfaces.debug_panel);
    const core::Window& window = focused_window(*editor.state);
    EXPECT_EQ(buffer_shown(*editor.state, window)->path, dir / "main.c");
    EXPECT_EQ(buffer_shown(*editor.state, window)->byte_to_line(window.cursor.byte).value(), 2u);

    ex(editor, "debug");
    EXPECT_EQ(editor.state->surfaces.debug_panel->tab, DebugPanelTab::Threads);
    std::filesystem::remove(dir / "main.c");
    keys(editor, "4");
    enter(editor);
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    // The file is gone, but its buffer is open: that buffer is shown.
    EXPECT_EQ(editor.state->status_message, std::nullopt);
    EXPECT_EQ(editor.state->buffers.size(), 2u);
    EXPECT_EQ(buffer_shown(*editor.state, focused_window(*editor.state))->path, dir / "main.c");
}

TEST(DebugPanelSurface, ItIsDrawnOverEveryOtherOpenSurface) {
    Editor editor;
    ex(editor, "health");
    ASSERT_TRUE(editor.state->surfaces.health);
    open_debug_panel(editor.state->surfaces, *editor.state);
    editor.turn();
    EXPECT_EQ(editor.row(0).rfind(" Debug - no session", 0), 0u) << editor.screen();
    EXPECT_EQ(editor.screen().find("HEALTH"), std::string::npos) << editor.screen();
    EXPECT_EQ(editor.terminal.last_cursor(), std::nullopt);
}

TEST(DebugPanelSurface, TheStackAndVariablesOfAStopAndAnAdapterThatDies) {
    Editor editor(startup_with("x\n"), {100, 12});
    testing::SessionFixture f(DebugRequest::Launch, {{"supportsConfigurationDoneRequest", true}},
                              &*editor.state->debugger);
    f.start();
    ex(editor, "debug");
    f.stop();
    editor.turn();
    EXPECT_EQ(editor.row(0).rfind(" Debug - app · STOPPED · breakpoint", 0), 0u);
    keys(editor, "2");
    EXPECT_NE(editor.row(2).find("work"), std::string::npos);
    EXPECT_NE(editor.row(2).find("/w/app.py:4:5"), std::string::npos);
    keys(editor, "3");
    EXPECT_EQ(editor.row(3).rfind("  [ ] total = 42  <int>", 0), 0u);
    EXPECT_EQ(editor.state->mode, Mode::Debug);  // the stop did not take the panel away

    f.adapter.die();
    editor.turn();
    EXPECT_EQ(editor.row(0).rfind(" Debug - app · FAILED · debug adapter stopped unexpectedly", 0), 0u);
    EXPECT_EQ(editor.row(11).rfind(" q editor", 0), 0u);  // the key hints, not a status line
    EXPECT_EQ(editor.row(3).rfind("  [ ] total = 42  <int>", 0), 0u);  // what it last knew stays
    keys(editor, "4");
    EXPECT_EQ(editor.row(2).rfind("[x] /w/app.py:4", 0), 0u);
}

}  // namespace
}  // namespace nembra::app

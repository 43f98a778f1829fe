#include <gtest/gtest.h>

#include "app/src/loop/drains.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/layout.hpp"
#include "core/src/motion.hpp"
#include "app/src/outline/outline_view.hpp"
#include "core/tests/compiled_queries.hpp"

namespace nembra::app {
namespace {

constexpr std::string_view kPython =
    "class Alpha:\n"
    "    def one(self):\n"
    "        return 1\n"
    "\n"
    "    def two(self):\n"
    "        return 2\n"
    "\n"
    "def beta():\n"
    "    pass\n";

RunLoopStartup python_startup() {
    nembra::testing::compile_queries({core::Language::Python});
    RunLoopStartup startup = startup_with(kPython);
    startup.buffer.path = "/tmp/shapes.py";
    startup.buffer.set_buffer_language(core::Language::Python);
    return startup;
}

core::Window& focused(Editor& editor) { return *core::layout_leaves(editor.state->layout)[editor.state->focused_leaf]; }
std::uint64_t line_of(Editor& editor) {
    return core::cursor_line_col(focused(editor).cursor, editor.buffer()).line + 1;
}

TEST(OutlineSurface, HeaderRowFollowsTheCursorAndThePaneJumpsOrRestores) {
    Editor editor(python_startup(), {60, 20});
    editor.type("5G");
    editor.turn();
    EXPECT_EQ(editor.row(0).substr(0, 40).find("shapes.py"), 0u) << editor.row(0);
    EXPECT_NE(editor.row(0).find("Alpha"), std::string::npos);
    EXPECT_NE(editor.row(0).find("two"), std::string::npos);
    EXPECT_NE(editor.row(1).find("class Alpha"), std::string::npos) << "the text starts below the header row";

    editor.type(" o");
    editor.turn();
    ASSERT_EQ(editor.state->mode, Mode::Outline);
    EXPECT_NE(editor.row(1).find("Document Outline"), std::string::npos);
    EXPECT_EQ(editor.terminal.last_cursor(), std::nullopt) << "the pane hides the cursor";
    EXPECT_EQ(line_of(editor), 5u) << "the selected symbol is two";
    editor.type("kk");
    EXPECT_EQ(line_of(editor), 1u) << "moves preview the symbol";
    editor.feed({KeyEvent::key(KeyCode::Esc)});
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    EXPECT_EQ(line_of(editor), 5u) << "Esc puts the cursor back";

    editor.type(" ojj");
    editor.feed({KeyEvent::key(KeyCode::Enter)});
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    EXPECT_EQ(line_of(editor), 8u);
    ASSERT_FALSE(editor.state->jump_stack.empty());
    EXPECT_EQ(editor.state->jump_stack.entries().back().cursor, editor.buffer().line_to_byte(4) + 4)
        << "the position before the pane is the jump's origin";
}

TEST(OutlineSurface, CrumbClickOpensTheClassMembersAndSmallPanesRefuse) {
    Editor editor(python_startup(), {60, 20});
    editor.type("5G");
    editor.turn();
    const std::size_t alpha = editor.row(0).find("Alpha");
    ASSERT_NE(alpha, std::string::npos);
    // Columns count cells: the row text holds multi-byte icons before the crumb.
    std::uint16_t column = 0;
    {
        const tui::Frame& frame = *editor.terminal.last_frame();
        while (column < frame.width && tui::cell_at(frame, column, 0).symbol != "A") ++column;
    }
    editor.feed({tui::MouseEvent{tui::MouseEventKind::Down, tui::MouseButton::Left, column, 0, 0}});
    ASSERT_EQ(editor.state->mode, Mode::Outline);
    const OutlineView& view = editor.state->surfaces.outline->view;
    EXPECT_EQ(view.scope, (core::OutlinePath{0}));
    EXPECT_EQ(outline_view_rows(view).size(), 2u);

    Editor small(python_startup(), {60, 5});
    small.type(" o");
    EXPECT_EQ(small.state->mode, Mode::Normal);
    EXPECT_EQ(small.state->status_message, "Document outline needs a larger pane");
}

TEST(OutlineSurface, AnEditBehindThePaneClosesIt) {
    Editor editor(python_startup(), {60, 20});
    editor.type(" o");
    ASSERT_EQ(editor.state->mode, Mode::Outline);
    editor.buffer().insert_text_raw(0, "# x\n");
    editor.turn();
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    EXPECT_FALSE(editor.state->surfaces.outline);
}

}  // namespace
}  // namespace nembra::app

#include <algorithm>
#include <gtest/gtest.h>

#include "app/src/installs/install_job.hpp"
#include "app/src/loop/drains.hpp"
#include "app/src/loop/frame_composition.hpp"
#include "app/src/outline/breadcrumb_bar.hpp"
#include "app/src/outline/outline_view.hpp"
#include "app/src/view/draw.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/breadcrumbs.hpp"
#include "core/src/layout.hpp"
#include "core/src/motion.hpp"
#include "core/tests/compiled_queries.hpp"
#include "core/tests/outline_items.hpp"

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
    return core::cursor_line_col(focused(editor).cursor, editor.buffer()).line.value() + 1;
}

// Every cell of the bar shows the bar's text; a crumb's cells (a wide grapheme's right half too)
// are in its kind's colour, the innermost one's bold, the separators and the rest in the panel's.
TEST(BreadcrumbBar, EachCrumbInItsKindsColourTheInnermostInBold) {
    using K = core::SymbolKind;
    using nembra::testing::outline_item;
    const std::vector<core::OutlineItem> items{
        outline_item("ns", K::Namespace, 0, 100,
                     {outline_item("日本", K::Class, 10, 90, {outline_item("area", K::Method, 20, 40)})})};
    const Theme theme = build_theme(ThemeId::CatppuccinMocha);
    struct Case {
        std::uint16_t x, width;
        bool ascii;
    };
    for (const Case c : {Case{0, 60, false}, Case{3, 60, true}, Case{0, 16, false}, Case{2, 13, true},
                         Case{0, 9, true}}) {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.width << (c.ascii ? " ascii" : ""));
        const core::Rect bar{c.x, 1, c.width, 1};
        const core::Breadcrumbs crumbs = core::build_breadcrumbs({bar, "f.cpp", items, core::outline_path_to_offset(items, 25), c.ascii});
        tui::Frame frame = tui::new_frame(80, 3);
        render_breadcrumb_bar(frame, bar, crumbs, theme);
        std::string shown;
        for (std::uint16_t x = bar.x; x < bar.x + bar.width; ++x) {
            const tui::Cell& cell = tui::cell_at(frame, x, 1);
            shown += cell.symbol;
            tui::Style want = style_of(theme.panel_foreground, theme.panel_background);
            for (const core::BreadcrumbSegment& s : crumbs.segments)
                if (s.start_column <= x && x < s.end_column) {
                    want.fg = capture_color(theme, core::symbol_kind_look(s.kind).capture);
                    if (!want.fg) want.fg = theme.panel_foreground;
                    want.bold = s.last;
                }
            EXPECT_EQ(cell.style, want) << "column " << x;
        }
        EXPECT_TRUE(shown.starts_with(crumbs.text)) << shown;
        EXPECT_EQ(shown.find_first_not_of(' ', crumbs.text.size()), std::string::npos) << shown;
    }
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
    ASSERT_FALSE(editor.state->jump_stack->empty());
    EXPECT_EQ(editor.state->jump_stack->entries().back().cursor, (editor.buffer().line_to_byte(core::LineIndex{4}) + 4).value())
        << "the position before the pane is the jump's origin";
}

// After a key that only moved the cursor the frame is drawn over the last one: the header row is
// drawn again when the cursor crosses into another symbol, and kept while it stays in the same.
// Marks put in the kept cells show which rows were drawn again.
TEST(OutlineSurface, ACursorMoveRedrawsTheHeaderRowOnlyWhenItsSymbolsChange) {
    Editor editor(python_startup(), {60, 20});
    editor.state->spell.reset();  // its results would wake the loop
    // Its looks at the disk, asked once a second by a turning loop, answer a file still missing
    // with a wake: a slow run reaches a second.
    editor.state->external_changes.reset();
    editor.terminal.waits_time_out = true;  // as an idle console's: no wake
    editor.type("2G");
    editor.turn();
    ASSERT_NE(editor.row(0).find("one"), std::string::npos) << editor.row(0);
    // Which rows a frame drew again is what it names to the terminal, which checks that every
    // other row stands as it was. A move is drawn, and then the turn after its upkeep.
    bool header_named = false, every_row = false;
    editor.terminal.on_present = [&](const tui::Frame&, tui::CursorRequest) {
        const tui::RedrawnRows& redrawn = editor.terminal.last_redrawn();
        every_row = every_row || redrawn.every_row();
        header_named = header_named || std::ranges::any_of(redrawn.bands(), [](const auto& b) { return b.top == 0; });
    };
    const auto header_drawn = [&] { return header_named; };
    const auto move = [&](std::string_view keys) {
        header_named = every_row = false;
        editor.type(keys);
        editor.turn();
        ASSERT_FALSE(every_row) << "the frame was drawn over the last one";
    };

    move("j");  // onto `return 1`, still in `one`
    EXPECT_FALSE(header_drawn()) << "kept: " << editor.row(0);
    EXPECT_NE(editor.row(0).find("one"), std::string::npos) << editor.row(0);

    move("j");  // the empty line after `one`: in `Alpha` alone
    EXPECT_TRUE(header_drawn()) << "drawn again";
    EXPECT_NE(editor.row(0).find("Alpha"), std::string::npos) << editor.row(0);
    EXPECT_EQ(editor.row(0).find("one"), std::string::npos) << editor.row(0);

    move("k");  // back into `one`
    EXPECT_EQ(editor.row(0), nembra::testing::row_text(compose_frame(*editor.state, editor.clock.now()).frame, 0));
    EXPECT_NE(editor.row(0).find("one"), std::string::npos) << editor.row(0);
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
    editor.buffer().replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "# x\n");
    editor.turn();
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    EXPECT_FALSE(editor.state->surfaces.outline);
}

}  // namespace
}  // namespace nembra::app

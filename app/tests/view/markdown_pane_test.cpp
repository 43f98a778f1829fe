#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "app/src/view/cursor_position.hpp"
#include "app/src/view/markdown_projection.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "app/src/view/pane_render.hpp"

namespace nembra::app {
namespace {

using tui::Color;

// A rendered Markdown window over a small document.
struct RenderedPane {
    core::Buffer buffer;
    core::Window window = core::make_window(buffer.id());
    Theme theme;
    ProjectionCache cache;
    TableGeometryCache tables;

    explicit RenderedPane(std::string_view text) : buffer(text) {
        buffer.syntax_parse_budget = std::nullopt;
        buffer.set_buffer_language(core::Language::Markdown);
        window.cursor.byte = buffer.end_byte();  // on the empty last line, away from every construct
        theme.heading_1 = Color::indexed(1);
        theme.markup_link_text = Color::indexed(2);
        theme.markup_table_delimiter = Color::indexed(3);
        theme.markup_bold = Color::indexed(4);
        theme.code_block_background = Color::indexed(5);
        theme.markup_raw_block = Color::indexed(6);
    }

    PaneInputs inputs(bool wrap = true) {
        return PaneInputs{.theme = theme, .soft_wrap = wrap, .markdown_rendering = true};
    }
    tui::Frame draw(Rect rect, bool wrap = true) {
        tui::Frame f = tui::new_frame(rect.x + rect.width, rect.y + rect.height);
        render_buffer_pane(cache, tables, f, rect, buffer, window, inputs(wrap));
        return f;
    }
    CursorInputs cursor_inputs(Rect rect, bool wrap = true) {
        return CursorInputs{buffer, window, rect, wrap, true, {}, 4, {}};
    }
    PaneContext pane(Rect rect, bool wrap = true) {
        PaneContext p{buffer, rect, wrap, Mode::Normal, 4, {}, {}};
        p.markdown_rendering = true;
        p.cursor = window.cursor.byte;
        p.tables = &tables;
        return p;
    }
};

// The text area of each row, gutter and scrollbar column taken off, trailing blanks trimmed;
// continuation cells of wide graphemes are left out.
std::vector<std::string> text_rows(const tui::Frame& f, uint16_t gutter) {
    std::vector<std::string> rows;
    for (uint16_t y = 0; y < f.height; ++y) {
        std::string row;
        for (uint16_t x = gutter; x + 1 < f.width; ++x) row += tui::cell_at(f, x, y).symbol;
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    return rows;
}

uint16_t column_of(const tui::Frame& f, uint16_t y, std::string_view symbol) {
    for (uint16_t x = 0; x < f.width; ++x)
        if (tui::cell_at(f, x, y).symbol == symbol) return x;
    ADD_FAILURE() << "no " << symbol << " on row " << y;
    return 0;
}

const std::string kDocument =
    "# Title\n"                              // 0
    "\n"                                     // 1
    "- item with [a link](http://x) and **strong**\n"  // 2
    "- [x] done\n"                           // 3
    "\n"                                     // 4
    "> [!WARNING]\n"                         // 5
    "> careful \\| now\n"                    // 6
    "\n"                                     // 7
    "---\n"                                  // 8
    "\n"                                     // 9
    "```sh\n"                                // 10
    "echo hi\n"                              // 11
    "```\n"                                  // 12
    "![logo](l.png)\n"                       // 13
    "\n"                                     // 14
    "| Left | Centre | Right |\n"            // 15
    "|:-----|:------:|------:|\n"            // 16
    "| a | \u4e2d\u6587 | e\u0301 |\n"  // 17: two wide characters, a combining accent
    "| long cell | x |\n";                   // 18: a missing cell

const std::string kV = "\u2502", kFill = "\u2500", kWide = "\u4e2d\u6587", kAccent = "e\u0301";

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(MarkdownPane, EveryConstructDrawsRendered) {
    RenderedPane p(kDocument);
    // 20 lines: gutter 7; 50 wide leaves 42 text cells.
    const tui::Frame f = p.draw(Rect{0, 0, 50, 20});
    EXPECT_EQ(text_rows(f, 7), (std::vector<std::string>{
                                   "Title",
                                   "",
                                   "\u2022 item with a link and strong",
                                   "\u2022 \u2713   done",
                                   "",
                                   kV + " [WARNING]",
                                   kV + " careful | now",
                                   "",
                                   repeat(kFill, 42),
                                   "",
                                   "                                       sh",  // the fence hidden, its language ends at the scrollbar
                                   "echo hi",
                                   "",
                                   "image: logo",
                                   "",
                                   kV + "Left     " + kV + "Centre" + kV + "Right" + kV,
                                   "\u251c" + repeat(kFill, 9) + "\u253c" + repeat(kFill, 6) + "\u253c" +
                                       repeat(kFill, 5) + "\u2524",
                                   kV + "a        " + kV + " " + kWide + " " + kV + "    " + kAccent + kV,
                                   kV + "long cell" + kV + "  x   " + kV + "     " + kV,
                                   "",
                               }));
    // Roles have their colours: the heading, the link text, the table borders; strong is bold.
    EXPECT_EQ(tui::cell_at(f, 7, 0).style.fg, p.theme.heading_1);
    EXPECT_EQ(tui::cell_at(f, column_of(f, 2, "l"), 2).style.fg, p.theme.markup_link_text);
    EXPECT_EQ(tui::cell_at(f, 7, 15).style.fg, p.theme.markup_table_delimiter);
    EXPECT_TRUE(tui::cell_at(f, column_of(f, 2, "g"), 2).style.bold);
    // The code block has its band across the text area and its label in the raw-block colour.
    EXPECT_EQ(tui::cell_at(f, 8, 11).style.bg, p.theme.code_block_background);
    EXPECT_EQ(tui::cell_at(f, column_of(f, 10, "s"), 10).style.fg, p.theme.markup_raw_block);
}

TEST(MarkdownPane, TheLineUnderTheCursorIsRawAndTheTableKeepsItsColumns) {
    RenderedPane p(kDocument);
    p.window.cursor.byte = p.buffer.line_to_byte(core::LineIndex{17}) + 2;  // on "a"
    const std::vector<std::string> rows = text_rows(p.draw(Rect{0, 0, 50, 20}), 7);
    EXPECT_EQ(rows[17], "| a | " + kWide + " | " + kAccent + " |");
    EXPECT_EQ(rows[18], kV + "long cell" + kV + "  x   " + kV + "     " + kV);
    p.window.cursor.byte = core::ByteOffset{3};
    EXPECT_EQ(text_rows(p.draw(Rect{0, 0, 50, 20}), 7)[0], "# Title");
    // A list item under the cursor shows all its markup, nested links and emphasis too; it
    // then needs two rows.
    p.window.cursor.byte = p.buffer.line_to_byte(core::LineIndex{2}) + 13;
    const std::vector<std::string> item = text_rows(p.draw(Rect{0, 0, 50, 20}), 7);
    EXPECT_EQ(item[2], "- item with [a link](http://x) and");
    EXPECT_EQ(item[3], "**strong**");
    EXPECT_EQ(item[4], "\u2022 \u2713   done");
}

// The projections kept across cursor moves draw every frame as projections made afresh would:
// the line the cursor enters and the line it leaves change, the others keep theirs until an
// edit, a width or the wrap changes what they show.
TEST(MarkdownPane, KeptProjectionsDrawAsFreshOnesAcrossMovesEditsAndWidths) {
    RenderedPane p(kDocument);
    const auto same_as_fresh = [&](Rect rect, bool wrap, const std::string& step) {
        const tui::Frame kept = p.draw(rect, wrap);
        ProjectionCache fresh_cache;
        TableGeometryCache fresh_tables;
        tui::Frame fresh = tui::new_frame(rect.x + rect.width, rect.y + rect.height);
        render_buffer_pane(fresh_cache, fresh_tables, fresh, rect, p.buffer, p.window, p.inputs(wrap));
        for (uint16_t y = 0; y < rect.height; ++y)
            for (uint16_t x = 0; x < rect.width; ++x)
                ASSERT_EQ(tui::cell_at(kept, x, y), tui::cell_at(fresh, x, y))
                    << step << ": cell " << x << "," << y << " " << text_rows(kept, 7)[y];
    };
    std::vector<uint64_t> stops;
    for (uint64_t line = 0; line + 1 < p.buffer.len_lines(); ++line) {
        stops.push_back(p.buffer.line_to_byte(core::LineIndex{line}).value());
        stops.push_back((p.buffer.line_to_byte(core::LineIndex{line}) + 3).value());
    }
    stops.push_back(p.buffer.len_bytes());
    for (std::size_t k = stops.size(); k-- > 0;) stops.push_back(stops[k]);  // down, then back up
    for (const Rect rect : {Rect{0, 0, 50, 21}, Rect{0, 0, 30, 21}})
        for (const bool wrap : {true, false})
            for (const uint64_t at : stops) {
                p.window.cursor.byte = core::ByteOffset{at};
                same_as_fresh(rect, wrap, "cursor " + std::to_string(at));
            }
    // An edit of a line the cursor is not on, then the cursor moving onto and off it.
    p.window.cursor.byte = core::ByteOffset{0};
    same_as_fresh(Rect{0, 0, 50, 21}, true, "before the edit");
    p.buffer.replace_text_range(p.buffer.line_to_byte(core::LineIndex{2}) + 2, p.buffer.line_to_byte(core::LineIndex{2}) + 2, "**more** ");
    p.buffer.finish_syntax();
    same_as_fresh(Rect{0, 0, 50, 21}, true, "after the edit");
    p.window.cursor.byte = p.buffer.line_to_byte(core::LineIndex{2}) + 4;
    same_as_fresh(Rect{0, 0, 50, 21}, true, "on the edited line");
    p.window.cursor.byte = core::ByteOffset{0};
    same_as_fresh(Rect{0, 0, 50, 21}, true, "off the edited line");
}

// Lines drawn before the document's first parse has landed show raw; once it lands, the same
// text with the cursor where it was draws rendered.
TEST(MarkdownPane, LinesDrawnBeforeTheParseLandsAreRenderedOnceItHas) {
    std::string text = "# Title\n\n";
    for (int i = 0; i < 2000; ++i) text += "Some *text*.\n\n";
    RenderedPane p(text);
    p.buffer.syntax_parse_budget = std::chrono::microseconds(0);
    p.buffer.set_buffer_language(core::Language::Markdown);
    ASSERT_TRUE(p.buffer.syntax_parse_pending());
    p.window.cursor.byte = p.buffer.line_to_byte(core::LineIndex{1});
    const Rect rect{0, 0, 40, 4};
    EXPECT_TRUE(text_rows(p.draw(rect), 0)[0].ends_with(" # Title"));
    p.buffer.finish_syntax();
    EXPECT_TRUE(text_rows(p.draw(rect), 0)[0].ends_with(" Title"));
    EXPECT_FALSE(text_rows(p.draw(rect), 0)[0].ends_with("# Title"));
}

// A rendered line wraps at the text width like any other; the cursor, clicks and the
// column used for horizontal scrolling all go through the rendered positions.
TEST(MarkdownPane, CursorClicksAndWrapFollowTheRenderedColumns) {
    RenderedPane p("a [link](http://example.com) b\n\n");
    p.window.cursor.byte = core::ByteOffset{29};  // on "b": the link before it is rendered, "a link b"
    const Rect rect{0, 0, 20, 4};  // gutter 6, 13 text cells
    const std::vector<std::string> rows = text_rows(p.draw(rect), 6);
    EXPECT_EQ(rows[0], "a link b");
    EXPECT_EQ(cursor_screen_position(p.cache, p.tables, gutter_width(3), p.cursor_inputs(rect)),
              (std::optional<ScreenCell>{ScreenCell{6 + 7, 0}}));
    EXPECT_EQ(cursor_display_column(p.cache, p.tables, p.cursor_inputs(rect, false), core::ByteOffset{29}), (CursorColumn{7, 1}));

    // A click on the "n" of the drawn "link" lands on its source byte; the cursor moves there
    // and the link is then shown raw.
    ASSERT_TRUE(click_to_cursor(p.window, p.pane(rect), 6 + 4, 0));
    EXPECT_EQ(p.window.cursor.byte.value(), 5u);

    RenderedPane wrapped("- one two three four five six\n");
    wrapped.window.cursor.byte = wrapped.buffer.end_byte();
    const std::vector<std::string> w = text_rows(wrapped.draw(Rect{0, 0, 20, 4}), 6);
    EXPECT_EQ(w[0], "\u2022 one two");
    EXPECT_EQ(w[1], "three four");
    EXPECT_EQ(w[2], "five six");
}

// A table row is one row even with soft wrap on: it scrolls instead of wrapping.
TEST(MarkdownPane, TableRowsNeverWrap) {
    RenderedPane p("| aaaaaaaaaa | bbbbbbbbbb |\n|---|---|\n| c | d |\n\n");
    const std::vector<std::string> rows = text_rows(p.draw(Rect{0, 0, 20, 5}), 6);
    EXPECT_EQ(rows[0], kV + "aaaaaaaaaa" + kV + "b");  // cut at the text width
    EXPECT_EQ(rows[1].substr(0, 3), "\u251c");
    EXPECT_EQ(rows[2], kV + "c         " + kV + "d");
}

// On random Markdown every laid-out cell of a rendered line stands for source bytes of the
// line, and every cursor position of the line shows on a cell that leads back to it.
TEST(MarkdownPane, RandomMarkdownCellsAndCursorsMapBothWays) {
    std::mt19937 rng(7);
    const std::vector<std::string> pieces = {"# ", "- ", "> ", "**", "[a](b)", "![i](j)", "\\|", "| ", "|---",
                                             "```", "\t", "e\u0301", "\u4e2d", "x", " ", "\n", "***\n", "2) "};
    for (int round = 0; round < 60; ++round) {
        std::string text;
        for (int i = 0; i < 40; ++i) text += pieces[rng() % pieces.size()];
        core::Buffer b(text);
        b.syntax_parse_budget = std::nullopt;
        b.set_buffer_language(core::Language::Markdown);
        TableGeometryCache tables;
        const std::vector<core::SharedTableGeometry> geometries = core::cached_table_geometry(tables, b, 4, 0, b.len_bytes());
        for (uint64_t line = 0; line < b.len_lines(); ++line) {
            const core::ByteOffset cursor = rng() % 3 == 0 ? b.line_to_byte(core::LineIndex{line}) : core::ByteOffset{UINT64_MAX};
            const uint64_t width = 5 + rng() % 20;
            const VisualLine v = project_markdown_line_layout({b, core::LineIndex{line}, cursor, {}, width, 4, false, geometries});
            const auto [start, end] = b.line_content_range(core::LineIndex{line});
            for (const SegmentPlacement& pl : v.placements) {
                if (!pl.placed) continue;
                const VisualSegment& s = v.segments[pl.segment];
                ASSERT_GE(s.source_start, start.value()) << text;
                ASSERT_LE(s.source_end, end.value()) << text;
                for (uint64_t c = pl.column; c < pl.column + s.width(); ++c) {
                    const auto back = source_offset_at_display(v, pl.row, c, false);
                    ASSERT_TRUE(back) << text << " line " << line << " row " << pl.row << " column " << c;
                    EXPECT_GE(*back, start.value());
                    EXPECT_LE(*back, end.value());
                }
            }
            for (const ColumnBoundary& at : v.boundaries) {
                EXPECT_TRUE(display_position_of_column(v, at.column)) << text << " line " << line;
                EXPECT_TRUE(display_position_with_affinity(v, at.offset)) << text << " line " << line;
            }
        }
    }
}

// A line is projected alike from the render items of the whole document (as a screen's lines
// are, from those of the screen) and from its own (as the row counts are): the items of a short
// range are looked up from the deepest section holding it and none go missing.
TEST(MarkdownPane, RandomMarkdownLinesProjectAlikeFromTheirOwnItems) {
    std::mt19937 rng(11);
    const std::vector<std::string> pieces = {"# ", "## ", "### ", "- ", "> ", "**", "[a](b)", "| ", "|---", "```",
                                             "x", " ", "\n", "\n\n", "***\n", "Title\n===\n", "> [!NOTE]\n"};
    for (int round = 0; round < 60; ++round) {
        std::string text;
        for (int i = 0; i < 60; ++i) text += pieces[rng() % pieces.size()];
        core::Buffer b(text);
        b.syntax_parse_budget = std::nullopt;
        b.set_buffer_language(core::Language::Markdown);
        TableGeometryCache tables;
        const std::vector<core::SharedTableGeometry> geometries = core::cached_table_geometry(tables, b, 4, 0, b.len_bytes());
        const std::vector<core::MarkdownRenderSpan> whole =
            core::markdown_render_structure(b, 0, b.len_bytes()).value_or(std::vector<core::MarkdownRenderSpan>{});
        for (core::LineIndex line{0}; line < b.end_line(); ++line) {
            const MarkdownLineRequest from_whole{b, line, core::ByteOffset{UINT64_MAX}, {}, 30, 4, false, geometries};
            const std::vector<core::SharedTableGeometry> own_tables = core::cached_line_table_geometry(tables, b, 4, line);
            const MarkdownLineRequest own{b, line, core::ByteOffset{UINT64_MAX}, {}, 30, 4, false, own_tables};
            EXPECT_EQ(build_markdown_projection(from_whole, whole).visual, project_markdown_line_layout(own))
                << text << "\nline " << line.value();
        }
    }
}

}  // namespace
}  // namespace nembra::app

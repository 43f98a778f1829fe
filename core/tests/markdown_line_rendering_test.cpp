#include "core/src/markdown/line_rendering.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/grapheme.hpp"

namespace nembra::core {
namespace {

constexpr uint64_t kAway = UINT64_MAX;  // a cursor on no line

Buffer markdown(std::string_view text) {
    Buffer b(text);
    b.syntax_parse_budget = std::nullopt;
    b.set_buffer_language(Language::Markdown);
    return b;
}

std::string display_text(const MarkdownProjection& p) {
    std::string s;
    for (const ProjectionSpan& span : p.spans) s += span.text;
    return s;
}

MarkdownLineProjection project(const Buffer& b, uint64_t line, uint64_t cursor = kAway, uint64_t width = 40,
                               const MarkdownGlyphs& glyphs = MarkdownGlyphs::unicode()) {
    TableGeometryCache cache;
    const std::vector<SharedTableGeometry> tables = cached_line_table_geometry(cache, b, 4, LineIndex{line});
    const std::vector<MarkdownRenderSpan> items = markdown_line_render_items(b, LineIndex{line});
    return markdown_line_projection({b, LineIndex{line}, items, ByteOffset{cursor}, {}, width, 4, tables, glyphs});
}

std::string rendered(const Buffer& b, uint64_t line, uint64_t cursor = kAway, uint64_t width = 40) {
    return display_text(project(b, line, cursor, width).projection);
}

// Source line -> rendered line, for each construct.
TEST(MarkdownLineRendering, EachConstructRenders) {
    struct Case {
        std::string text;
        uint64_t line;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"## Title\n", 0, "Title"},
        {"# Closed #\n", 0, "Closed"},
        {"- item\n", 0, "\xe2\x80\xa2 item"},
        {"3) item\n", 0, "3) item"},
        {"- [x] done\n", 0, "\xe2\x80\xa2 \xe2\x9c\x93   done"},  // the box is three columns, like "[x]"
        {"- [ ] open\n", 0, "\xe2\x80\xa2 \xe2\x96\xa1   open"},
        {"> quoted\n", 0, "\xe2\x94\x82 quoted"},
        {">> deep\n", 0, "\xe2\x94\x82 \xe2\x94\x82 deep"},
        {"> [!WARNING]\n> careful\n", 0, "\xe2\x94\x82 [WARNING]"},
        {"a [link](http://x \"t\") and [b](y)\n", 0, "a link and b"},
        {"see <http://a.b>\n", 0, "see http://a.b"},
        {"![alt](p.png)\n", 0, "image: alt"},
        {"**strong** text\n", 0, "strong text"},
        {"a \\| b\n", 0, "a | b"},
        {"[x](a\\|b)\n", 0, "x"},
        {"plain *em* `code`\n", 0, "plain *em* `code`"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Buffer b = markdown(c.text);
        EXPECT_EQ(rendered(b, c.line), c.shown);
    }
}

// Every line of a nested construct keeps the indentation of the containers around it, so
// that a quote's bars and an item's text stand in one column from line to line.
TEST(MarkdownLineRendering, ContinuationLinesKeepTheirContainersIndentation) {
    const struct {
        std::string name, text, shown;
    } cases[] = {
        {"quote in a list item", "- item\n  > one\n  > two\n", "\u2022 item\n  \u2502 one\n  \u2502 two"},
        {"quote in an ordered item", "10. item\n    > one\n    > two\n", "10. item\n    \u2502 one\n    \u2502 two"},
        {"lazy quote line in a list item", "- item\n  > one\n  two\n", "\u2022 item\n  \u2502 one\n  two"},
        {"list in a list item", "- a\n  - b\n    more\n", "\u2022 a\n  \u2022 b\n    more"},
        {"list in a quote", "> - a\n>   more\n", "\u2502 \u2022 a\n\u2502   more"},
        {"list in a list in a quote", "> - a\n>   - b\n>     more\n",
         "\u2502 \u2022 a\n\u2502   \u2022 b\n\u2502     more"},
        {"quote in a list in a quote", "> - a\n>   > q\n>   > r\n", "\u2502 \u2022 a\n\u2502   \u2502 q\n\u2502   \u2502 r"},
        {"nested quotes", "> a\n> > b\n> > c\n", "\u2502 a\n\u2502 \u2502 b\n\u2502 \u2502 c"},
        {"wide text in a quote in a list", "- \u65e5\u672c\n  > \u8a9e\u4e00\n  > \u8a9e\u4e8c\n",
         "\u2022 \u65e5\u672c\n  \u2502 \u8a9e\u4e00\n  \u2502 \u8a9e\u4e8c"},
        {"wide text in a list in a list", "- \u65e5\n  - \u672c\n    \u8a9e\n", "\u2022 \u65e5\n  \u2022 \u672c\n    \u8a9e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer b = markdown(c.text);
        std::string shown;
        for (uint64_t line = 0; line + 1 < b.len_lines(); ++line) shown += (line ? "\n" : "") + rendered(b, line);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(MarkdownLineRendering, AsciiGlyphs) {
    Buffer b = markdown("- [x] a\n");
    EXPECT_EQ(display_text(project(b, 0, kAway, 40, MarkdownGlyphs::ascii()).projection), "* x   a");
}

TEST(MarkdownLineRendering, ThematicBreakFillsTheWidth) {
    Buffer b = markdown("a\n\n***\n");
    std::string rule;
    for (int i = 0; i < 40; ++i) rule += "\xe2\x94\x80";
    EXPECT_EQ(rendered(b, 2), rule);
    EXPECT_EQ(rendered(b, 2, kAway, 2), "\xe2\x94\x80\xe2\x94\x80");
    Buffer in_list = markdown("- ***\n");
    EXPECT_EQ(rendered(in_list, 0, kAway, 2), "\xe2\x80\xa2 ");  // no room left: no rule
}

// The construct under the cursor shows as typed; the others on the line stay rendered.
TEST(MarkdownLineRendering, TheConstructUnderTheCursorIsRaw) {
    Buffer heading = markdown("## Title\n");
    EXPECT_EQ(rendered(heading, 0, 4), "## Title");
    // A cursor at the end of the text stands on what ends there, but not below a final line
    // break: there it is on the empty last line.
    EXPECT_EQ(rendered(heading, 0, heading.len_bytes()), "Title");
    Buffer unterminated = markdown("## Title");
    EXPECT_EQ(rendered(unterminated, 0, unterminated.len_bytes()), "## Title");
    Buffer table = markdown("| a |\n|---|\n| b |\n");
    EXPECT_EQ(rendered(table, 2, table.len_bytes()), "\u2502b  \u2502");
    Buffer links = markdown("a [one](u) [two](v)\n");
    EXPECT_EQ(rendered(links, 0, 3), "a [one](u) two");
    Buffer strong = markdown("**a [l](u) b**\n");
    const MarkdownLineProjection p = project(strong, 0);
    EXPECT_EQ(display_text(p.projection), "a l b");
    for (const ProjectionSpan& s : p.projection.spans) {
        if (s.marking.kind == SpanKind::LinkText) {
            EXPECT_TRUE(s.marking.bold);
        }
    }
}

TEST(MarkdownLineRendering, FencedCodeBlocks) {
    Buffer b = markdown("```rust\nlet x;\n```\n\nafter\n");
    MarkdownLineProjection open = project(b, 0);
    EXPECT_EQ(display_text(open.projection), "");
    EXPECT_EQ(open.code_language, "rust");
    EXPECT_TRUE(open.in_code_block);
    MarkdownLineProjection body = project(b, 1);
    EXPECT_EQ(display_text(body.projection), "let x;");
    EXPECT_TRUE(body.in_code_block);
    EXPECT_FALSE(body.code_language);
    EXPECT_EQ(rendered(b, 2), "");
    // The cursor inside the block shows every line of it as typed.
    MarkdownLineProjection raw = project(b, 0, 9);
    EXPECT_EQ(display_text(raw.projection), "```rust");
    EXPECT_FALSE(raw.in_code_block);
}

TEST(MarkdownLineRendering, PipeTablesAsGrids) {
    Buffer b = markdown("| a | b |\n|---|:-:|\n| long cell | x |\n| c |\n\nafter\n");
    EXPECT_EQ(rendered(b, 0), "\xe2\x94\x82" "a        \xe2\x94\x82 b \xe2\x94\x82");
    EXPECT_EQ(rendered(b, 1), "\xe2\x94\x9c\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80"
                              "\xe2\x94\x80\xe2\x94\x80\xe2\x94\xbc\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80\xe2\x94\xa4");
    EXPECT_EQ(rendered(b, 2), "\xe2\x94\x82long cell\xe2\x94\x82 x \xe2\x94\x82");
    EXPECT_EQ(rendered(b, 3), "\xe2\x94\x82" "c        \xe2\x94\x82   \xe2\x94\x82");  // a missing cell is filled
    EXPECT_TRUE(project(b, 2).table_row);
    // The row under the cursor is raw; a window narrower than the table's minimum shows all raw.
    EXPECT_EQ(rendered(b, 2, (b.line_to_byte(LineIndex{2}) + 3).value()), "| long cell | x |");
    EXPECT_EQ(rendered(b, 0, kAway, 4), "| a | b |");
}

TEST(MarkdownLineRendering, TableCellsMeasureRenderedWidthWithWideCharacters) {
    Buffer b = markdown("| h |\n|--:|\n| [\xe4\xb8\xad\xe6\x96\x87](u) |\n| e\xcc\x81 |\n");
    TableGeometryCache cache;
    const std::vector<SharedTableGeometry> tables = cached_table_geometry(cache, b, 4, 0, b.len_bytes());
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->column_widths, (std::vector<uint64_t>{4}));  // the link text, two wide characters
    EXPECT_EQ(rendered(b, 3), "\xe2\x94\x82   e\xcc\x81\xe2\x94\x82");  // right-aligned, the accent takes no column
}

// A table is measured once; an edit elsewhere, even one that moves it, measures nothing again,
// while an edit inside it or a new tab width measures it anew. Only the tables of the asked
// range are fetched.
TEST(MarkdownLineRendering, TableGeometryIsMeasuredOncePerTableText) {
    Buffer b = markdown("intro\n\n| a |\n|---|\n| b |\n\ntext\n\n| c | d |\n|---|---|\n");
    TableGeometryCache cache;
    const auto all = [&] { return cached_table_geometry(cache, b, 4, 0, b.len_bytes()); };
    ASSERT_EQ(all().size(), 2u);
    EXPECT_EQ(cache.measurements, 2u);
    b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "more ");  // moves both tables
    const std::vector<SharedTableGeometry> moved = all();
    EXPECT_EQ(cache.measurements, 2u);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0]->table.range.start, b.line_to_byte(LineIndex{2}).value());
    EXPECT_EQ(moved[0]->cell_widths.count(moved[0]->table.rows[0].cells[0].range.start), 1u);
    EXPECT_EQ(rendered(b, 4), "\u2502b  \u2502");
    b.replace_text_range(b.line_to_byte(LineIndex{4}) + 2, b.line_to_byte(LineIndex{4}) + 2, "wider cell");
    EXPECT_GT(all()[0]->column_widths[0], moved[0]->column_widths[0]);
    EXPECT_EQ(cache.measurements, 3u);
    cached_table_geometry(cache, b, 8, 0, b.len_bytes());
    EXPECT_EQ(cache.measurements, 5u);
    const std::vector<SharedTableGeometry> last = cached_line_table_geometry(cache, b, 8, LineIndex{9});
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0]->column_widths.size(), 2u);
    EXPECT_TRUE(cached_line_table_geometry(cache, b, 8, LineIndex{6}).empty());
    Buffer plain("| a |\n|---|\n");
    EXPECT_TRUE(cached_table_geometry(cache, plain, 4, 0, plain.len_bytes()).empty());
}

void expect_same_geometry(const std::vector<SharedTableGeometry>& got, const std::vector<SharedTableGeometry>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i]->table, want[i]->table);
        EXPECT_EQ(got[i]->column_widths, want[i]->column_widths);
        EXPECT_EQ(got[i]->alignments, want[i]->alignments);
        EXPECT_EQ(got[i]->cell_widths, want[i]->cell_widths);
        EXPECT_EQ(got[i]->min_width, want[i]->min_width);
        EXPECT_EQ(got[i]->has_leading_pipes, want[i]->has_leading_pipes);
        EXPECT_EQ(got[i]->has_trailing_pipes, want[i]->has_trailing_pipes);
    }
}

// While the buffer stands still its tables are read from the tree once: the row counts ask for
// every line of a long table on every turn, and each line would otherwise walk it all again.
TEST(MarkdownLineRendering, LineRequestsOfAnUnchangedBufferReadTheTreeOnce) {
    std::string text = "# t\n\n| a | b |\n|---|:-:|\n";
    for (int i = 0; i < 50; ++i) text += "| " + std::to_string(i) + " | *x* |\n";
    text += "\nafter\n";
    Buffer b = markdown(text);
    TableGeometryCache cache;
    const auto every_line = [&] {
        for (LineIndex line{0}; line < b.end_line(); ++line) cached_line_table_geometry(cache, b, 4, line);
    };
    every_line();
    const uint64_t first_pass = cache.tree_reads;
    EXPECT_LT(first_pass, 10u);  // once a table is found, its other lines are known
    every_line();
    EXPECT_EQ(cache.tree_reads, first_pass);
    EXPECT_EQ(cache.measurements, 1u);
    ASSERT_EQ(cached_line_table_geometry(cache, b, 4, LineIndex{30}).size(), 1u);
    // Every line of the table is handed the one kept geometry, not a copy of it.
    EXPECT_EQ(cached_line_table_geometry(cache, b, 4, LineIndex{30})[0].get(), cached_line_table_geometry(cache, b, 4, LineIndex{31})[0].get());
    EXPECT_TRUE(cached_line_table_geometry(cache, b, 4, LineIndex{0}).empty());
    b.replace_text_range(b.line_to_byte(LineIndex{10}) + 2, b.line_to_byte(LineIndex{10}) + 2, "wide ");
    const uint64_t reads = cache.tree_reads;
    expect_same_geometry(cached_line_table_geometry(cache, b, 4, LineIndex{30}),
                         cached_line_table_geometry(*std::make_unique<TableGeometryCache>(), b, 4, LineIndex{30}));
    EXPECT_GT(cache.tree_reads, reads);  // a new version is read again
}

// After each random edit, tables asked for line by line and by random ranges through one cache
// kept across the edits are those a cache made from scratch finds.
TEST(MarkdownLineRendering, KeptTableGeometryMatchesAFreshOneAfterRandomEdits) {
    std::mt19937 rng(11);
    const std::vector<std::string> pieces = {"| ", "|", "---", ":-:", " x ", "*y*", "\n", "\n\n", "# h\n", "`c`", "\t"};
    std::string text = "| a | b |\n|---|---|\n| 1 | 2 |\n\ntext\n\n| c |\n|:--|\n| d |\n";
    Buffer b = markdown(text);
    TableGeometryCache kept;
    for (int round = 0; round < 200; ++round) {
        const uint64_t len = b.len_bytes();
        if (len > 0 && rng() % 3 == 0) {
            const uint64_t at = rng() % len;
            b.replace_text_range(ByteOffset{at}, ByteOffset{std::min(len, at + 1 + rng() % 4)}, "");
        } else {
            const auto piece = pieces[rng() % pieces.size()];
            const uint64_t at = rng() % (len + 1);
            b.replace_text_range(ByteOffset{at}, ByteOffset{at}, piece);
        }
        const uint32_t tab = rng() % 5 == 0 ? 8 : 4;
        for (int ask = 0; ask < 6; ++ask) {
            TableGeometryCache fresh;
            if (ask % 2 == 0 && b.len_lines() > 0) {
                const LineIndex line{rng() % b.len_lines()};
                expect_same_geometry(cached_line_table_geometry(kept, b, tab, line),
                                     cached_line_table_geometry(fresh, b, tab, line));
            } else {
                const uint64_t n = b.len_bytes() + 1;
                uint64_t s = rng() % n, e = rng() % n;
                if (s > e) std::swap(s, e);
                expect_same_geometry(cached_table_geometry(kept, b, tab, s, e), cached_table_geometry(fresh, b, tab, s, e));
            }
            if (testing::Test::HasFailure()) FAIL() << "round " << round << ": " << b.text_range(ByteOffset{0}, b.end_byte());
        }
    }
}

// On random Markdown every source grapheme boundary of every line has a cursor column inside
// the display, and every displayed column maps back to a source offset of the line.
TEST(MarkdownLineRendering, RandomMarkdownMapsBothWays) {
    std::mt19937 rng(3);
    const std::vector<std::string> pieces = {"# ", "- ", "> ", "**", "*", "[a](b)", "<http://x.y>", "\\|", "| ", "|---",
                                             "```", "\t", "e\xcc\x81", "\xe4\xb8\xad", "x", " ", "\n", "---\n", "1. "};
    for (int round = 0; round < 60; ++round) {
        std::string text;
        for (int i = 0; i < 40; ++i) text += pieces[rng() % pieces.size()];
        Buffer b = markdown(text);
        TableGeometryCache cache;
        const std::vector<SharedTableGeometry> tables = cached_table_geometry(cache, b, 4, 0, b.len_bytes());
        for (uint64_t line = 0; line < b.len_lines(); ++line) {
            const std::vector<MarkdownRenderSpan> items = markdown_line_render_items(b, LineIndex{line});
            const ByteOffset cursor = rng() % 3 == 0 ? b.line_to_byte(LineIndex{line}) : ByteOffset{kAway};
            const MarkdownLineProjection p = markdown_line_projection({b, LineIndex{line}, items, cursor, {}, 30, 4, tables,
                                                                       MarkdownGlyphs::unicode()});
            const auto [start_byte, end_byte] = b.line_content_range(LineIndex{line});
            const std::string source = b.text_range(ByteOffset{start_byte}, ByteOffset{end_byte});
            const uint64_t start = start_byte.value(), end = end_byte.value();
            GraphemeCursor g{TextChunks(source)};
            std::vector<uint64_t> bounds{start};
            while (auto r = g.next()) bounds.push_back(start + r->end);
            for (uint64_t at : bounds) {
                auto column = projection_display_column(p.projection, at);
                ASSERT_TRUE(column.has_value()) << text << " line " << line << " at " << at;
                EXPECT_LE(*column, p.projection.display_width);
            }
            for (const ProjectionSpan& s : p.projection.spans) {
                EXPECT_GE(s.source_range.start, start);
                EXPECT_LE(s.source_range.end, end);
                for (uint64_t c = s.mapping.front().column; c <= s.mapping.back().column; ++c) {
                    const MappingPoint& m = mapping_point_for_column(s.mapping, c, true);
                    EXPECT_GE(m.source, s.source_range.start);
                    EXPECT_LE(m.source, s.source_range.end);
                }
            }
        }
    }
}

}  // namespace
}  // namespace nembra::core

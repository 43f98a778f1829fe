/*
 * Parses small Markdown texts and checks the byte ranges that the render-structure and table
 * accessors report for them. The expected values are mostly text: a range is cut out of the buffer
 * and compared with the characters it should cover, so a failure shows which characters were
 * gained or lost. The usual path runs from a string to a parsed buffer, then to a list of spans in
 * source order, then to the spans of one kind. Partial ranges are asked for as well, because a
 * block that merely touches the request is still reported with its full extent.
 */
#include "core/src/markdown/render_structure.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/src/buffer.hpp"

namespace nembra::core {
namespace {

using Span = MarkdownRenderSpan;

// The parse budget is lifted before the language is chosen, so a parse set off by that choice runs
// without a limit. Swapping the two lines could leave the tests reading a tree that isn't
// finished.
Buffer markdown(std::string_view text) {
    Buffer b(text);
    b.syntax_parse_budget = std::nullopt;  // the tree is current when the accessors run
    b.set_buffer_language(Language::Markdown);
    return b;
}

std::string slice(const Buffer& b, SourceRange r) { return b.text().slice(r.start, r.end); }

// The default arguments ask for the whole buffer, since the end is clamped to its length. A
// missing result is recorded as a failure and turned into an empty list, so the caller goes on to
// fail its own size check instead of reading an empty optional.
std::vector<Span> spans_of(const Buffer& b, uint64_t start = 0, uint64_t end = UINT64_MAX) {
    auto spans = markdown_render_structure(b, start, std::min(end, b.len_bytes()));
    EXPECT_TRUE(spans.has_value());
    return spans.value_or(std::vector<Span>{});
}

// Picks the spans holding one alternative of the variant and copies them out in their original
// order. The tests index the result by position in the source, so this filter must not reorder.
template <class T>
std::vector<T> only(const std::vector<Span>& spans) {
    std::vector<T> out;
    for (const Span& s : spans)
        if (auto* v = std::get_if<T>(&s.item)) out.push_back(*v);
    return out;
}

// Plain text and Rust both give no result at all, which differs from an empty list. The end of 8
// is the full length of "# title\n", line break included.
TEST(MarkdownRenderStructure, NoneUnlessMarkdownWithATree) {
    Buffer plain("# title\n");
    EXPECT_FALSE(markdown_render_structure(plain, 0, 8));
    EXPECT_FALSE(buffer_markdown_tables(plain, 0, 8));
    plain.set_buffer_language(Language::Rust);
    EXPECT_FALSE(markdown_render_structure(plain, 0, 8));
    Buffer md = markdown("# title\n");
    EXPECT_TRUE(markdown_render_structure(md, 0, 8));
    EXPECT_TRUE(buffer_markdown_tables(md, 0, 8));
}

// Headings: the hidden markers and the content, as text.
TEST(MarkdownRenderStructure, HeadingMarkersAndContent) {
    struct Case {
        std::string text;
        std::vector<std::string> markers;
        std::string content;
        uint8_t level;
        bool setext;
    };
    // The blanks between a marker and the title belong to the marker: "## Title ##" splits into
    // "## ", "Title" and " ##". A closing run needs a blank before it, so "# Title#" keeps its
    // last # as content, while "# ###" has two markers and empty content. For a setext heading the
    // marker is the underline, with = giving level 1 and - giving level 2. Line endings, CR LF
    // included, are in neither part.
    const std::vector<Case> cases = {
        {"## Title ##\n", {"## ", " ##"}, "Title", 2, false},
        {"# Title#\n", {"# "}, "Title#", 1, false},
        {"# ###\n", {"# ", "###"}, "", 1, false},
        {"#\n", {"#"}, "", 1, false},
        {"### Three\r\n", {"### "}, "Three", 3, false},
        {"Title\n===\n", {"==="}, "Title", 1, true},
        {"Sub\n---\n", {"---"}, "Sub", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Buffer b = markdown(c.text);
        auto headings = only<Span::Heading>(spans_of(b));
        // A fatal check, because headings[0] is read right after it.
        ASSERT_EQ(headings.size(), 1u);
        std::vector<std::string> markers;
        for (SourceRange m : headings[0].markers) markers.push_back(slice(b, m));
        EXPECT_EQ(markers, c.markers);
        EXPECT_EQ(slice(b, headings[0].content), c.content);
        EXPECT_EQ(headings[0].level, c.level);
        EXPECT_EQ(headings[0].setext, c.setext);
    }
}

TEST(MarkdownRenderStructure, ListItemsAndTaskBoxes) {
    // The item marker takes in the blank after the dash, while the task box is a separate range of
    // three characters. An item without a box is told apart by its state None, so its box range
    // isn't looked at.
    Buffer b = markdown("- [x] done\n- [ ] open\n- plain\n");
    auto items = only<Span::ListItem>(spans_of(b));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].task_state, TaskState::Checked);
    EXPECT_EQ(slice(b, items[0].task_marker), "[x]");
    EXPECT_EQ(items[1].task_state, TaskState::Unchecked);
    EXPECT_EQ(items[2].task_state, TaskState::None);
    EXPECT_EQ(slice(b, items[2].marker), "- ");
}

TEST(MarkdownRenderStructure, FencedCode) {
    // Three fences with different endings and info strings: a closed one with two info words, a
    // closed one whose language word has a non-ASCII letter, and one that runs to the end of the
    // text without a closing line.
    Buffer b = markdown("```rust ignore\nfn x() {}\n```\n\n```r\xc3\xbcst\nx\n```\n\n```\nopen\n");
    auto fences = only<Span::FencedCode>(spans_of(b));
    ASSERT_EQ(fences.size(), 3u);
    // The language is the first word of the info string; "ignore" is dropped.
    EXPECT_EQ(fences[0].language, "rust");
    ASSERT_TRUE(fences[0].closing_delimiter);
    EXPECT_EQ(slice(b, *fences[0].closing_delimiter), "```");
    ASSERT_TRUE(fences[0].content);
    // The content keeps its last line break and stops right before the closing fence.
    EXPECT_EQ(slice(b, *fences[0].content), "fn x() {}\n");
    // For the word with ü the range is still reported but no language name is, so a caller must
    // not take the presence of one as proof of the other.
    EXPECT_TRUE(fences[1].language_range);
    EXPECT_FALSE(fences[1].language);
    EXPECT_FALSE(fences[2].closing_delimiter);
    EXPECT_FALSE(fences[2].language);

    // A range in the middle of a block still gets the block whole.
    const uint64_t inside = b.text().to_string().find("fn x");
    // The first line takes 15 bytes, so inside is 15 and the request is the single byte 16 to 17.
    // The span must equal the one from the full request, delimiters included.
    auto mid = only<Span::FencedCode>(spans_of(b, inside + 1, inside + 2));
    ASSERT_EQ(mid.size(), 1u);
    EXPECT_EQ(mid[0], fences[0]);
}

TEST(MarkdownRenderStructure, QuoteAlerts) {
    struct Case {
        std::string text;
        AlertKind alert;
        std::string marker;
    };
    // The alert word is matched without regard to case, and text may follow it on the line. An
    // alert counts on the outermost quote when that quote isn't inside a list: ">> [!NOTE]" and "-
    // > [!NOTE]" both stay ordinary quotes. An unclosed bracket or an unknown word gives None as
    // well.
    const std::vector<Case> cases = {
        {"> [!NOTE]\n> body\n", AlertKind::Note, "[!NOTE]"},
        {"> [!note]\n", AlertKind::Note, "[!note]"},
        {"> [!NOTE] more text\n", AlertKind::Note, "[!NOTE]"},
        {"> [!Caution]\n", AlertKind::Caution, "[!Caution]"},
        {">> [!NOTE]\n", AlertKind::None, ""},
        {"> [!NOTE\n", AlertKind::None, ""},
        {"> [!BOGUS]\n", AlertKind::None, ""},
        {"- > [!NOTE]\n", AlertKind::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Buffer b = markdown(c.text);
        auto quotes = only<Span::BlockQuote>(spans_of(b));
        ASSERT_EQ(quotes.size(), 1u);
        EXPECT_EQ(quotes[0].alert, c.alert);
        // The marker range is read just for real alerts; with None there is no marker text to
        // compare.
        if (c.alert != AlertKind::None) {
            EXPECT_EQ(slice(b, quotes[0].alert_marker), c.marker);
        }
    }
}

// One record per outermost quote; its markers are those meeting the requested range.
TEST(MarkdownRenderStructure, QuoteMarkersOfTheRange) {
    Buffer nested = markdown("> a\n> > b\n> c\n");
    auto quotes = only<Span::BlockQuote>(spans_of(nested));
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_EQ(quotes[0].range, (SourceRange{0, nested.len_bytes()}));
    // The lines hold 1 + 2 + 1 markers, which makes four. The strictly rising starts checked below
    // also rule out a marker listed twice.
    EXPECT_GE(quotes[0].markers.size(), 4u);  // the inner quote's marker is among them
    for (size_t i = 1; i < quotes[0].markers.size(); ++i)
        EXPECT_LT(quotes[0].markers[i - 1].start, quotes[0].markers[i].start);

    Buffer tip = markdown("> [!TIP]\n> b\n> c\n");
    // The first two lines take 9 and 4 bytes, so the third starts at 13 and the request is 13 to
    // 16, the text "> c".
    const ByteOffset third = tip.line_to_byte(LineIndex{2});
    auto third_only = only<Span::BlockQuote>(spans_of(tip, third.value(), (third + 3).value()));
    ASSERT_EQ(third_only.size(), 1u);
    EXPECT_EQ(third_only[0].range, (SourceRange{0, tip.len_bytes()}));
    ASSERT_EQ(third_only[0].markers.size(), 1u);
    EXPECT_EQ(third_only[0].markers[0].start, third.value());
    // The alert depends on the request too: the line with [!TIP] lies outside it, so None is
    // reported even though the range still spans the whole quote. The full request below gives Tip
    // for the same buffer.
    EXPECT_EQ(third_only[0].alert, AlertKind::None);
    EXPECT_EQ(only<Span::BlockQuote>(spans_of(tip))[0].alert, AlertKind::Tip);
}

TEST(MarkdownRenderStructure, InlineLinksStrongAndEscapedPipes) {
    // The escaped pipe doesn't split the header, which leaves one column to match the single
    // column of the delimiter row; otherwise the last two lines would not form a table.
    Buffer b = markdown("See [text](http://x \"t\"), ![alt](p.png), <http://a.b> and **bold** \\* end.\n\n"
                        "| a \\| b |\n|---|\n");
    const auto spans = spans_of(b);
    auto links = only<Span::Link>(spans);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(slice(b, links[0].text), "text");
    EXPECT_EQ(slice(b, links[0].prefix), "[");
    // Prefix, text and suffix together cover the link source, so the suffix carries the
    // destination and the title. An autolink's text leaves out its angle brackets.
    EXPECT_EQ(slice(b, links[0].suffix), "](http://x \"t\")");
    EXPECT_EQ(links[1].kind, LinkKind::Image);
    EXPECT_EQ(slice(b, links[1].text), "alt");
    EXPECT_EQ(links[2].kind, LinkKind::Autolink);
    EXPECT_EQ(slice(b, links[2].text), "http://a.b");
    auto strong = only<Span::StrongEmphasis>(spans);
    ASSERT_EQ(strong.size(), 1u);
    EXPECT_EQ(slice(b, strong[0].content), "bold");
    EXPECT_EQ(slice(b, strong[0].closing_delimiter), "**");
    auto pipes = only<Span::EscapedPipe>(spans);
    ASSERT_EQ(pipes.size(), 1u);
    EXPECT_EQ(slice(b, pipes[0].range), "\\|");
    EXPECT_EQ(only<Span::ThematicBreak>(spans_of(markdown("a\n\n***\n"))).size(), 1u);
}

TEST(MarkdownRenderStructure, SortedByRangeThenVariant) {
    Buffer b = markdown("# H\n\n- **a** [l](u)\n\n> q\n\n---\n");
    const auto spans = spans_of(b);
    // The six are the heading, the list item, the bold text and the link inside it, the quote and
    // the break. The loop then wants rising starts, and the shorter range first where two starts
    // are equal.
    ASSERT_GE(spans.size(), 6u);
    for (size_t i = 1; i < spans.size(); ++i) {
        const SourceRange a = spans[i - 1].range(), c = spans[i].range();
        EXPECT_TRUE(a.start < c.start || (a.start == c.start && a.end <= c.end));
    }
}

// Reads the trimmed content of the cells; a cell's range also holds the blanks around it, as in "
// a " against "a".
std::vector<std::string> cell_contents(const Buffer& b, const MarkdownTableRow& row) {
    std::vector<std::string> out;
    for (const MarkdownTableCell& c : row.cells) out.push_back(slice(b, c.content));
    return out;
}

TEST(MarkdownTables, RowsCellsAndAlignments) {
    // The row with two cells isn't padded to the four header columns, and the bare line "z" still
    // joins the table as a row of one cell. The blank line ends the table, so "after" stays out.
    Buffer b = markdown("intro\n\n| a | b | c | d |\n|:--|:-:|--:|---|\n|\tx\t| y |\nz\n\nafter\n");
    auto tables = buffer_markdown_tables(b, 0, b.len_bytes());
    ASSERT_TRUE(tables);
    ASSERT_EQ(tables->size(), 1u);
    const MarkdownTable& t = (*tables)[0];
    EXPECT_EQ(t.alignments, (std::vector<TableAlignment>{TableAlignment::Left, TableAlignment::Center,
                                                         TableAlignment::Right, TableAlignment::None}));
    ASSERT_TRUE(t.header.leading_pipe && t.header.trailing_pipe);
    EXPECT_EQ(t.header.inner_pipes.size(), 3u);
    EXPECT_EQ(slice(b, t.header.cells[0].range), " a ");
    EXPECT_EQ(cell_contents(b, t.header), (std::vector<std::string>{"a", "b", "c", "d"}));
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(cell_contents(b, t.rows[0]), (std::vector<std::string>{"x", "y"}));  // tabs trimmed
    EXPECT_EQ(cell_contents(b, t.rows[1]), (std::vector<std::string>{"z"}));
    // Outer pipes are kept apart from inner ones, so a row has one more cell than inner pipes: the
    // header has 4 and 3, the row "z" has 1 and 0.
    for (const MarkdownTableRow* row : {&t.header, &t.delimiter, &t.rows[0], &t.rows[1]})
        EXPECT_EQ(row->cells.size(), row->inner_pipes.size() + 1);

    // A table that only meets the range is returned whole; one outside it is not.
    const uint64_t mid = b.text().to_string().find("y |");
    auto inside = buffer_markdown_tables(b, mid, mid + 1);
    ASSERT_EQ(inside->size(), 1u);
    EXPECT_EQ((*inside)[0], t);
    EXPECT_TRUE(buffer_markdown_tables(b, 0, 3)->empty());
}

TEST(MarkdownTables, RowsWithoutOuterPipes) {
    // Outer pipes are a matter of each row: the header and delimiter rows do without them while
    // the body row has both. The two leading blanks of the header don't end up in the content of
    // its first cell.
    Buffer b = markdown("  a | b\n---|---\n| c |\n");
    auto tables = buffer_markdown_tables(b, 0, b.len_bytes());
    ASSERT_EQ(tables->size(), 1u);
    const MarkdownTable& t = (*tables)[0];
    EXPECT_FALSE(t.header.leading_pipe);
    EXPECT_FALSE(t.header.trailing_pipe);
    EXPECT_EQ(cell_contents(b, t.header), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(t.alignments.size(), 2u);
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(cell_contents(b, t.rows[0]), (std::vector<std::string>{"c"}));
    EXPECT_TRUE(buffer_markdown_tables(markdown("| a | b |\n| c | d |\n"), 0, 20)->empty());  // no delimiter row
}

}  // namespace
}  // namespace nembra::core

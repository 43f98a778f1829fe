/*
 * Checks the indentation helpers, first the string and column arithmetic on its own, then the
 * edits built on it. The edit tests are tables of EditCase rows, each with the text before, a
 * Command and the text after, where '|' marks the cursor, and run_edit_case takes the rows one by
 * one. Rows that depend on bracket depth name a Language, since plain text gets no bracket
 * indentation. The last test asks about brackets by byte offset, so its offsets must be recounted
 * when its text changes.
 */
#include "core/src/indent.hpp"
#include "core/src/insert_edit.hpp"

#include <gtest/gtest.h>

#include "core/tests/edit_table.hpp"

namespace nembra::core {
namespace {

using testing::Command;
using testing::EditCase;

TEST(Indent, WidthsAndStrings) {
    // Ten columns at tab width 4 are two tabs, which reach column 8, and two spaces for the rest.
    EXPECT_EQ(indent_string(10, 4, false), "\t\t  ");
    EXPECT_EQ(indent_string(10, 4, true), std::string(10, ' '));
    EXPECT_EQ(indent_string(0, 4, false), "");
    EXPECT_EQ(indent_string(3, 0, false), "\t\t\t");  // a tab width of 0 counts as 1
    // A tab runs to the next multiple of the tab width: the first to 4, the two spaces to 6, the
    // second tab to 8.
    EXPECT_EQ(indent_display_width("\t  \tx", 4), 8u);
    EXPECT_EQ(indent_display_width("  \tx", 4), 4u);
    EXPECT_EQ(indent_display_width("\u00a0x", 4), 0u);  // only spaces and tabs indent
    // The wide character takes two columns, the tab runs from 2 to 4, and b ends at 5.
    EXPECT_EQ(display_width_with_tabs("日\tb", 4), 5u);
    EXPECT_EQ(leading_whitespace(" \t a"), " \t ");
    EXPECT_TRUE(is_bracket_indent_language(Language::Scss));
    EXPECT_FALSE(is_bracket_indent_language(Language::Markdown));
    EXPECT_FALSE(is_bracket_indent_language(Language::PlainText));
}

TEST(Indent, RemapColumn) {
    IndentChange shrink{std::string(8, ' '), std::string(4, ' '), LineIndex{0}, 8, 4};
    // The indentation loses 4 columns, so column 6 inside it becomes 2, and column 10, two past
    // its end, becomes 6.
    EXPECT_EQ(remap_col_after_reindent(shrink, 6, 4), 2u);
    EXPECT_EQ(remap_col_after_reindent(shrink, 10, 4), 6u);
    IndentChange to_tab{"    ", "\t\t", LineIndex{0}, 4, 8};
    // The answer counts characters, not display columns: 2 plus the 4 added columns is 6, which
    // falls inside the second tab, character 1.
    EXPECT_EQ(remap_col_after_reindent(to_tab, 2, 4), 1u);
}

// The lambda copies its arguments, because the Command runs after this call has returned. The tab
// width is fixed at 4, and right chooses >> over <<.
Command shift(uint64_t first, uint64_t last, uint64_t levels, bool spaces, bool right) {
    return [=](Buffer& b, Cursor&, Registers&) { shift_lines(b, LineIndex{first}, LineIndex{last}, levels, 4, spaces, right); };
}

TEST(Indent, ShiftTable) {
    // In the first row the tab counts as 4 columns and one level adds 4, so the line is rewritten
    // with 8 spaces. A line of one blank goes to 5, while empty lines get no trailing blanks.
    const EditCase cases[] = {
        {">> tab to spaces", "|\tx\n", shift(0, 0, 1, true, true), "|        x\n"},
        {"<< two spaces", "|  x\n", shift(0, 0, 1, true, false), "|x\n"},
        {">> empty line stays empty", "|\n", shift(0, 0, 1, false, true), "|\n"},
        {">> skips the empty line after the last break", "|a\n", shift(0, 1, 1, true, true), "|    a\n"},
        {">> shifts a line of blanks", "|a\n\n \nb", shift(0, 3, 1, true, true), "|    a\n\n     \n    b"},
        {">> past the end, one step", "|a\r\nb", shift(0, 99, 1, false, true), "|\ta\r\n\tb"},
        {"huge level count saturates", "|a", shift(0, 0, UINT64_MAX, true, false), "|a"},
        {"huge >> is refused", "|a", shift(0, 0, UINT64_MAX, true, true), "|a"},
        {"<< nothing to remove", "|a\nb", shift(0, 1, 2, true, false), "|a\nb"},
    };
    for (const EditCase& c : cases) testing::run_edit_case(c);
}

Command reindent(uint64_t first, uint64_t last) {
    return [=](Buffer& b, Cursor&, Registers&) { reindent_lines(b, LineIndex{first}, LineIndex{last}, 4, true); };
}

TEST(Indent, ReindentTable) {
    const EditCase cases[] = {
        {"rust block", "|fn f() {\nlet x = 1;\n    }\n", reindent(0, 2), "|fn f() {\n    let x = 1;\n}\n",
         std::nullopt, Language::Rust},
        {"brace in a string", "|fn f() {\nlet s = \"{\";\nx();\n}\n", reindent(0, 3),
         "|fn f() {\n    let s = \"{\";\n    x();\n}\n", std::nullopt, Language::Rust},
        {"a range counts depth from the top", "|fn f() {\nif a {\nb();\n}\n}", reindent(2, 2),
         "|fn f() {\nif a {\n        b();\n}\n}", std::nullopt, Language::Rust},
        {"blank lines lose indentation", "|{\n   \n}", reindent(0, 2), "|{\n\n}", std::nullopt, Language::Json},
        {"crlf", "|fn f() {\r\nx();\r\n}\r\n", reindent(0, 9), "|fn f() {\r\n    x();\r\n}\r\n", std::nullopt,
         Language::Rust},
        {"markdown answers nothing", "|{\nx\n}", reindent(0, 2), "|{\nx\n}", std::nullopt, Language::Markdown},
    };
    for (const EditCase& c : cases) testing::run_edit_case(c);
    Buffer b("{\nx\n}");
    EXPECT_TRUE(reindent_lines(b, LineIndex{0}, LineIndex{2}, 4, true).empty());  // plain text
}

TEST(Indent, InsertModeAnswers) {
    auto enter = [](Buffer& b, Cursor& c, Registers&) { insert_line_break_indented(c, b, 4, true, true); };
    // The brace goes in first, since the reindent works on the line as it stands after typing.
    // Here the 4 spaces before it are dropped.
    auto close = [](Buffer& b, Cursor& c, Registers&) {
        insert_char_at_cursor(c, b, U'}');
        reindent_after_closing_bracket(c, b, '}', 4, true);
    };
    auto open_below = [](Buffer& b, Cursor& c, Registers&) { open_line_indented(c, b, true, 4, true, true); };
    auto open_above = [](Buffer& b, Cursor& c, Registers&) { open_line_indented(c, b, false, 4, true, true); };
    const EditCase cases[] = {
        {"enter between braces", "fn f() {|}", enter, "fn f() {\n    |\n}", std::nullopt, Language::Rust},
        {"enter between braces crlf", "fn f() {|}\r\n", enter, "fn f() {\r\n    |\r\n}\r\n", std::nullopt,
         Language::Rust},
        {"enter after an open paren only", "f(|a,\n)", enter, "f(\n    |a,\n)", std::nullopt, Language::Rust},
        {"enter copies indentation in plain text", "  ab|c", enter, "  ab\n  |c"},
        {"typed closing brace moves left", "fn f() {\n    x();\n    |", close, "fn f() {\n    x();\n}|",
         std::nullopt, Language::Rust},
        {"o after an opening brace", "fn f() {|\n}", open_below, "fn f() {\n    |\n}", std::nullopt,
         Language::Rust},
        {"O copies the line's indentation", "a\n\t|b", open_above, "a\n    |\n\tb"},
    };
    for (const EditCase& c : cases) {
        // Typing is one Insert-mode session: one undo step.
        EditCase grouped = c;
        // The group opens before the first edit, as a command such as close makes two, the
        // insertion and the reindent, that must undo together.
        grouped.command = [cmd = c.command](Buffer& b, Cursor& cur, Registers& r) {
            b.begin_undo_group();
            cmd(b, cur, r);
        };
        testing::run_edit_case(grouped);
    }
}

TEST(Indent, BracketQueries) {
    // Byte offsets here: '{' is 7, the quoted '(' is 18, the ';' is 20 and the last '}' is 22.
    Buffer b("fn f() { let s = \"(\"; }");
    b.set_buffer_language(Language::Rust);
    EXPECT_TRUE(is_syntax_bracket(b, ByteOffset{7}, '{'));
    EXPECT_FALSE(is_syntax_bracket(b, ByteOffset{18}, '('));  // inside a string
    // Only the '{' is open at 20: the parentheses of f() have closed, and the one in the string
    // does not count.
    EXPECT_EQ(bracket_depth_at(b, ByteOffset{20}), 1u);
    EXPECT_EQ(syntax_indent_for_line(b, ByteOffset{9}, 4), 4u);
    EXPECT_EQ(closing_bracket_indent(b, ByteOffset{22}, '}', 4), 0u);
    EXPECT_EQ(bracket_pair_enter_indent(b, ByteOffset{8}, 4), std::nullopt);  // the first non-blank after is not '}'
    Buffer pair("x = [\n  a, []\n]");
    pair.set_buffer_language(Language::JavaScript);
    // Offset 12 lies between the inner '[' and ']'. Their line is indented by 2, so the new line
    // gets 4 and the closing bracket 2.
    EXPECT_EQ(bracket_pair_enter_indent(pair, ByteOffset{12}, 2), (BracketEnterIndent{ByteOffset{12}, ByteOffset{12}, 4, 2}));
}

}  // namespace
}  // namespace nembra::core

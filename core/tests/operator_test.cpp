/*
 * Runs delete, change, yank, put and reindent commands and compares the text, the cursor and the
 * register they leave. Small factory functions turn a target and a count into a command, and the
 * tables pair it with a text before and after in which a bar marks the cursor. The register value
 * tells characterwise from linewise content, a difference that later decides how a put inserts it.
 * Direct calls at the end cover what the tables don't show: returned ranges, appending to a
 * register, and a put that is refused.
 */
#include "core/src/operator.hpp"

#include <gtest/gtest.h>

#include "core/tests/byte_range.hpp"
#include "core/tests/edit_table.hpp"

namespace nembra::core {
namespace {

using testing::chars;
using testing::Command;
using testing::EditCase;
using testing::lines;
namespace ot = operator_target;

// Stands for the doubled operators: with this target the factories below give dd, cc and yy.
const OperatorTarget kLine = ot::Line{};
OperatorTarget mo(Motion m) { return ot::Motion{m}; }
// With around false the inner object is meant, as in diw or the text between two brackets.
OperatorTarget obj(TextObject o, bool around) { return ot::TextObject{o, around}; }
OperatorTarget find(char32_t c, bool forward, bool till) { return mo(motion::FindChar{c, forward, till}); }

// The lambda copies the target and the count, since it is called after this function has returned.
// The nullopt after the registers names no register, so the unnamed one is used.
Command del(OperatorTarget t, std::optional<uint64_t> n = std::nullopt) {
    return [=](Buffer& b, Cursor& c, Registers& r) { delete_motion(b, c, t, n, r, std::nullopt, false); };
}
Command change(OperatorTarget t, std::optional<uint64_t> n = std::nullopt) {
    return [=](Buffer& b, Cursor& c, Registers& r) { change_motion(b, c, t, n, r, std::nullopt, false); };
}
Command yank(OperatorTarget t, std::optional<uint64_t> n = std::nullopt) {
    return [=](Buffer& b, Cursor& c, Registers& r) { yank_motion(b, c, t, n, r, std::nullopt, false); };
}
// Stores `content` in the unnamed register, then puts it.
Command put(RegisterContent content, bool after, std::optional<uint64_t> n = std::nullopt) {
    // The register is filled inside the command, right before the put, so a table row doesn't
    // depend on an earlier yank. A refused put counts as a failure here; refusal has its own test.
    return [=](Buffer& b, Cursor& c, Registers& r) {
        r.unnamed = content;
        auto done = after ? put_register_after(b, c, r, std::nullopt, n) : put_register_before(b, c, r, std::nullopt, n);
        EXPECT_TRUE(done.has_value());
    };
}

TEST(Operators, DeleteTable) {
    // In "a b|ar" the next word is on the following line, but the delete ends at the line break,
    // and the cursor falls back to b. Starting from the first non-blank, the same motion takes the
    // whole line and the register becomes linewise. Linewise content ends in a line break even
    // where the text had none, so 3dd on the last two lines stores "b\nc\n". A backward search
    // leaves the character under the cursor alone: dFx in "axb|c" removes "xb".
    const EditCase cases[] = {
        {"dw last word stops at the line end", "a b|ar\nnext", del(mo(motion::WordForward{})), "a |b\nnext",
         chars("ar")},
        {"dw from the first non-blank becomes linewise", "  |foo\nbar", del(mo(motion::WordForward{})), "|bar",
         lines("  foo\n")},
        {"dw crlf", "|ab\r\ncd", del(mo(motion::WordForward{})), "|cd", lines("ab\r\n")},
        {"dw mid-line", "|ab cd", del(mo(motion::WordForward{})), "|cd", chars("ab ")},
        {"d$", "a|bc\nd", del(mo(motion::LineEnd{})), "|a\nd", chars("bc")},
        {"de", "|foo bar", del(mo(motion::WordEnd{})), "| bar", chars("foo")},
        {"dfx", "|abxc", del(find(U'x', true, false)), "|c", chars("abx")},
        {"dtx", "|abxc", del(find(U'x', true, true)), "|xc", chars("ab")},
        {"dFx", "axb|c", del(find(U'x', false, false)), "a|c", chars("xb")},
        {"dTx", "axb|c", del(find(U'x', false, true)), "ax|c", chars("b")},
        {"dj", "|a\nb\nc", del(mo(motion::Down{})), "|c", lines("a\nb\n")},
        {"dk", "a\n|b\nc", del(mo(motion::Up{})), "|c", lines("a\nb\n")},
        {"dG", "|a\nb\nc\n", del(mo(motion::LastLine{})), "|", lines("a\nb\nc\n")},
        // The empty line after a final line break is not text: deleting through the end keeps
        // the line break before it; deleting that line alone takes the break.
        {"dG keeps the final line break", "a\n|b\nc\n", del(mo(motion::LastLine{})), "|a\n", lines("b\nc\n")},
        {"3dd through the end, crlf", "a\r\n|b\r\nc\r\n", del(kLine, 3), "|a\r\n", lines("b\r\nc\r\n")},
        {"dd on the last line of text", "a\n|b\n", del(kLine), "|a\n", lines("b\n")},
        {"dd on the empty last line", "a\n|", del(kLine), "|a", lines("\n")},
        {"dj on the last two lines", "a\n|b\nc", del(mo(motion::Down{})), "|a", lines("b\nc\n")},
        {"3dd near the end", "a\n|b\nc", del(kLine, 3), "|a", lines("b\nc\n")},
        {"dd huge count", "a\n|b\nc", del(kLine, UINT64_MAX), "|a", lines("b\nc\n")},
        {"dd crlf", "|  x\r\n  y\r\n", del(kLine), "  |y\r\n", lines("  x\r\n")},
        {"diw non-ASCII", "ab |日本 c", del(obj(WordObject{}, false)), "ab | c", chars("日本")},
        {"di( ", "f(|a, b)", del(obj(BracketObject{}, false)), "f(|)", chars("a, b")},
        {"x count past the end", "a|bcd", [](Buffer& b, Cursor& c, Registers& r) {
             // Three characters are left for a count of 5, so the delete stops at the line end and
             // the cursor moves back to the a.
             delete_chars_at_cursor(b, c, 5, r, std::nullopt, false);
         }, "|a", chars("bcd")},
        {"x on an empty line", "a\n|\nb", [](Buffer& b, Cursor& c, Registers& r) {
             // There is no character to take, and the line break isn't one: the text stays as it
             // was and the expected register content is empty.
             delete_chars_at_cursor(b, c, std::nullopt, r, std::nullopt, false);
         }, "a\n|\nb", chars("")},
        {"x on a cluster", "|e\xCC\x81x", [](Buffer& b, Cursor& c, Registers& r) {
             // Without a count one cluster is deleted, here three bytes: the e and its two-byte
             // combining mark.
             delete_chars_at_cursor(b, c, std::nullopt, r, std::nullopt, false);
         }, "|x", chars("e\xCC\x81")},
        {"X at column 0", "|ab", [](Buffer& b, Cursor& c, Registers& r) {
             delete_chars_before_cursor(b, c, std::nullopt, r, std::nullopt, false);
         }, "|ab"},
        {"X huge count", "äb|c", [](Buffer& b, Cursor& c, Registers& r) {
             // The count is cut off at the line start, which leaves two clusters, or three bytes,
             // to delete.
             delete_chars_before_cursor(b, c, UINT64_MAX, r, std::nullopt, false);
         }, "|c", chars("äb")},
    };
    for (const EditCase& c : cases) testing::run_edit_case(c);
}

TEST(Operators, ChangeAndYankTable) {
    // A linewise change stores the full line, indentation and line break included, but leaves both
    // in the text and puts the cursor after the indentation. On a final line without a break, a
    // yank adds one in the style of the buffer, hence "  b\r\n". A yank that reaches backwards
    // moves the cursor to the start of what it took: from column 4 of "x foo bar" it takes "fo"
    // and ends on column 2.
    const EditCase cases[] = {
        {"cc keeps the indentation", "|    foo\nbar", change(kLine), "    |\nbar", lines("    foo\n")},
        {"cc crlf", "x\r\n\t|foo\r\n", change(kLine), "x\r\n\t|\r\n", lines("\tfoo\r\n")},
        {"cw on the last word", "a b|ar\nc", change(mo(motion::WordForward{})), "a b|\nc", chars("ar")},
        {"cw mid-line takes the blanks", "|ab  cd", change(mo(motion::WordForward{})), "|cd", chars("ab  ")},
        {"cc on an empty buffer", "|", change(kLine), "|"},
        {"cG keeps the final line break", "a\n|b\nc\n", change(mo(motion::LastLine{})), "a\n|\n", lines("b\nc\n")},
        {"yG leaves the empty last line out", "|a\nb\n", yank(mo(motion::LastLine{})), "|a\nb\n", lines("a\nb\n")},
        {"s", "|äbc", [](Buffer& b, Cursor& c, Registers& r) {
             substitute_chars(b, c, 2, r, std::nullopt, false);
         }, "|c", chars("äb")},
        {"yy", "a\n|bc\nd", yank(kLine), "a\n|bc\nd", lines("bc\n")},
        {"yy on the last line, crlf register", "a\r\n  |b", yank(kLine), "a\r\n  |b", lines("  b\r\n")},
        {"ye moves to the start", "x fo|o bar", yank(mo(motion::WordBackward{})), "x |foo bar", chars("fo")},
        {"yiw on nothing", "|", yank(obj(WordObject{}, false)), "|", chars("")},
    };
    for (const EditCase& c : cases) testing::run_edit_case(c);
}

TEST(Operators, YankResults) {
    Registers r;
    Buffer b("ab\ncd");
    Cursor c{};
    EXPECT_EQ(yank_motion(b, c, kLine, std::nullopt, r, U'a', false),
              (YankResult{lines("ab\n"), {byte_range(0, 3)}}));
    // Byte 3 is the start of the second line. The last argument now asks to append, so the
    // returned content is the joined register while the range, 3 to 5, covers just the newly
    // yanked text. This needs the earlier yank into the same register to run first.
    c = {ByteOffset{3}, GraphemeColumn{0}};
    EXPECT_EQ(yank_motion(b, c, kLine, std::nullopt, r, U'a', true),
              (YankResult{lines("ab\ncd\n"), {byte_range(3, 5)}}));
    Buffer empty;
    Cursor e;
    EXPECT_EQ(yank_motion(empty, e, kLine, std::nullopt, r, std::nullopt, false), std::nullopt);
    // This text goes straight into a Buffer, so the bar is an ordinary character and not a cursor
    // mark. The quotes hold nothing between them, and the yank gives no result.
    Buffer q("|\"\"");
    EXPECT_EQ(yank_motion(q, e, obj(QuoteObject{}, false), std::nullopt, r, std::nullopt, false), std::nullopt);
}

TEST(Operators, PutTable) {
    // A linewise put after a last line without a break places the break before the new text, so
    // the buffer still ends without one. Breaks follow the style of the buffer, whichever style
    // the register has. The cursor goes to the first non-blank of the first new line, but after a
    // characterwise put to the last inserted cluster: 3p of "ab" after z gives "zababa|b".
    const EditCase cases[] = {
        {"p linewise after the last line", "a\n|b", put(lines("x\n"), true), "a\nb\n|x"},
        {"p lone-LF lines into crlf", "a\r\n|b", put(lines("x\n"), true), "a\r\nb\r\n|x"},
        {"p crlf lines into lf", "|b", put(lines("x\r\n"), true), "b\n|x"},
        {"P linewise", "a\n|b", put(lines("  x\n"), false), "a\n  |x\nb"},
        {"P linewise without a break", "|b", put(lines("x"), false), "|x\nb"},
        {"p charwise on an empty line", "|\nz", put(chars("ab"), true), "a|b\nz"},
        {"3p charwise", "|z", put(chars("ab"), true, 3), "zababa|b"},
        {"2p linewise", "|z", put(lines("x\n"), true, 2), "z\n|x\nx"},
        {"P charwise non-ASCII", "a|b", put(chars("日e\xCC\x81"), false), "a日|e\xCC\x81" "b"},
        {"p empty register", "|ab", put(chars(""), true), "|ab"},
    };
    for (const EditCase& c : cases) testing::run_edit_case(c);
}

TEST(Operators, HugePutIsRefused) {
    Registers r;
    r.unnamed = chars("abcdefgh");
    Buffer b("x");
    Cursor c;
    // Eight bytes times this count doesn't fit in 64 bits; a wrapped product would look like a
    // different, wrong size. The put must fail before it touches the text, so the modified flag is
    // checked too.
    auto done = put_register_after(b, c, r, std::nullopt, UINT64_MAX);
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(done.error(), kPutTooLarge);
    EXPECT_EQ(fmt_buffer_text(b), "x");
    EXPECT_FALSE(b.modified);
}

TEST(Operators, RangesAndReindent) {
    Buffer b("ab\ncd\nef");
    // Line bounds are inclusive and zero-based, and a reversed pair gives an empty string.
    EXPECT_EQ(lines_text_with_eol(b, 0, 1), "ab\ncd\n");
    EXPECT_EQ(lines_text_with_eol(b, 2, 1), "");
    EXPECT_EQ(line_range_bytes(b, 1, 2), byte_range(2, 8));
    EXPECT_EQ(line_range_bytes(b, 0, 0), byte_range(0, 3));
    EXPECT_EQ(line_range_bytes(b, 0, 9), byte_range(0, 8));
    Cursor c{};
    // A whole-line target has no character range, while LineEnd gives 0 to 2, an exclusive end
    // that still covers the b.
    EXPECT_EQ(operator_target_char_range(b, c, kLine, std::nullopt), std::nullopt);
    EXPECT_EQ(operator_target_char_range(b, c, mo(motion::LineEnd{}), std::nullopt),
              byte_range(0, 2));

    const EditCase cases[] = {
        {"==", "fn f() {\n|x();\n}", [](Buffer& buf, Cursor& cur, Registers&) {
             // With true the indent is four spaces; the row below passes false with the same 4 and
             // gets one tab. These commands ignore the registers, so no register content is given.
             reindent_motion(buf, cur, kLine, std::nullopt, 4, true);
         }, "fn f() {\n    |x();\n}", std::nullopt, Language::Rust},
        {"=j", "|fn f() {\nx();\n}", [](Buffer& buf, Cursor& cur, Registers&) {
             // A count of 2 reaches two lines down, so three lines are reindented, and the outer
             // two already stand at column 0.
             reindent_motion(buf, cur, mo(motion::Down{}), 2, 4, false);
         }, "|fn f() {\n\tx();\n}", std::nullopt, Language::Rust},
    };
    for (const EditCase& c2 : cases) testing::run_edit_case(c2);
}

}  // namespace
}  // namespace nembra::core

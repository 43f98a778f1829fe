/*
 * Checks what Normal mode holds back until a command is complete: operator, counts and register.
 * Two tests call the helpers for register names and counts directly; the others type keys through
 * ModeDriver and compare text, cursor, mode and register contents. Yanks, undo steps, reindenting
 * and the clipboard register have tests of their own, since they reach past the text into the
 * highlight, the undo history or the clipboard.
 */
#include "app/src/modes/normal_pending.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/src/clipboard/clipboard.hpp"
#include "app/src/modes/normal_keys.hpp"
#include "app/src/modes/yank_follow_up.hpp"
#include "app/tests/modes/mode_driver.hpp"
#include "core/src/markdown/projection.hpp"
#include "core/tests/byte_range.hpp"

namespace nembra::app {
namespace {

using testing::ModeDriver;
using core::RegisterContent;
using testing::chars;
using testing::lines;

// An uppercase letter names the same register as its lowercase form and sets the flag for
// appending, so Z gives z with true. Digits, signs, letters outside ASCII and named keys give no
// register.
TEST(NormalPending, RegisterFromKey) {
    EXPECT_EQ(register_from_key(KeyStroke::ch(U'a')), (RegisterChoice{U'a', false}));
    EXPECT_EQ(register_from_key(KeyStroke::ch(U'Z')), (RegisterChoice{U'z', true}));
    EXPECT_EQ(register_from_key(KeyStroke::ch(U'q', true)), (RegisterChoice{U'q', false}));  // modifiers ignored
    EXPECT_EQ(register_from_key(KeyStroke::ch(U'1')), std::nullopt);
    EXPECT_EQ(register_from_key(KeyStroke::ch(U'+')), std::nullopt);
    EXPECT_EQ(register_from_key(KeyStroke::ch(U'é')), std::nullopt);
    EXPECT_EQ(register_from_key(KeyStroke::named(KeyCode::Enter)), std::nullopt);
}

// No count at all stays distinct from a count of one: two missing counts combine to nullopt, a
// single one passes through, and two are multiplied.
TEST(NormalPending, CountsCombineAndSaturate) {
    EXPECT_EQ(combine_counts(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(combine_counts(std::nullopt, 3), 3u);
    EXPECT_EQ(combine_counts(2, std::nullopt), 2u);
    EXPECT_EQ(combine_counts(2, 3), 6u);
    // Half the maximum times 3 does not fit in 64 bits; the result stops at the maximum instead of
    // wrapping round to a small count.
    EXPECT_EQ(combine_counts(UINT64_MAX / 2, 3), UINT64_MAX);
    NormalPendingState s{.pending_operator = Operator::Delete, .operator_count = 4, .count = 5, .selected_register = std::nullopt};
    // Gives 4 * 5 = 20 and uses up both counts, but leaves the operator for the caller.
    EXPECT_EQ(take_effective_count(s), 20u);
    EXPECT_EQ(s.count, std::nullopt);
    EXPECT_EQ(s.operator_count, std::nullopt);
    EXPECT_EQ(s.pending_operator, Operator::Delete);
}

struct KeyCase {
    const char* name;
    const char* before;
    const char* keys;
    const char* after;
    // Left at nullopt, a register is not looked at; chars("") on the other hand demands that it is
    // empty.
    std::optional<RegisterContent> unnamed = std::nullopt;
    std::optional<RegisterContent> reg_a = std::nullopt;
    // The mode right after the last key, with no Esc added: the cw row ends in Insert.
    Mode mode = Mode::Normal;
};

void run_key_case(const KeyCase& c) {
    SCOPED_TRACE(c.name);
    ModeDriver d(c.before);
    d.keys(c.keys);
    EXPECT_EQ(d.marked(), c.after);
    EXPECT_EQ(d.mode, c.mode);
    if (c.unnamed) {
        EXPECT_EQ(d.reg(), *c.unnamed);
    }
    if (c.reg_a) {
        EXPECT_EQ(d.reg(U'a'), *c.reg_a);
    }
    d.buffer.check_invariants();
}

// Eight words, so that deleting 2 * 3 = 6 of them leaves two to tell the right count from a wrong
// one.
constexpr const char* kSix = "|one two three four five six seven eight";
constexpr const char* kLines = "|l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\n";

TEST(NormalPending, OperatorKeyTable) {
    // What an abandoned operator leaves behind shows in the j after it. A count typed after the
    // operator survives, so "d2yj" moves two lines; one typed before it is lost, so "2dcj" moves
    // one. The huge counts multiply to about 10^22, beyond 64 bits, and the saturated count then
    // deletes the lines there are. In the cw row the blank after the word goes too, and lands in
    // the register.
    const KeyCase cases[] = {
        {"2d3w deletes six words", kSix, "2d3w", "|seven eight", chars("one two three four five six ")},
        {"d3w", kSix, "d3w", "|four five six seven eight"},
        {"dd one line", kLines, "dd", "|l2\nl3\nl4\nl5\nl6\nl7\nl8\n", lines("l1\n")},
        {"3dd", kLines, "3dd", "|l4\nl5\nl6\nl7\nl8\n", lines("l1\nl2\nl3\n")},
        {"d3d", kLines, "d3d", "|l4\nl5\nl6\nl7\nl8\n"},
        {"d2d", kLines, "d2d", "|l3\nl4\nl5\nl6\nl7\nl8\n"},
        {"2d3d deletes six lines", kLines, "2d3d", "|l7\nl8\n"},
        {"dy abandons: nothing pending, next j moves one line", kLines, "dyj", "l1\n|l2\nl3\nl4\nl5\nl6\nl7\nl8\n"},
        {"d2y keeps the 2 for the next command", kLines, "d2yj", "l1\nl2\n|l3\nl4\nl5\nl6\nl7\nl8\n"},
        {"2d then c: the count before the operator is gone", kLines, "2dcj", "l1\n|l2\nl3\nl4\nl5\nl6\nl7\nl8\n"},
        {"an unbound key drops the operator, the count stays", kLines, "d3Qj",
         "l1\nl2\nl3\n|l4\nl5\nl6\nl7\nl8\n"},
        {"dj deletes two lines", kLines, "jdj", "l1\n|l4\nl5\nl6\nl7\nl8\n", lines("l2\nl3\n")},
        {"huge counts saturate", kLines, "99999999999d99999999999d", "|"},
        {"diw", "one t|wo three", "diw", "one | three", chars("two")},
        {"d2aw counts runs", "|one two three", "d2aw", "| three"},
        {"d then a key naming no object abandons", "one t|wo three", "diql", "one tw|o three"},
        {"yy keeps the cursor and text", "a\n|b\nc", "yy", "a\n|b\nc", lines("b\n")},
        {"cw changes through the blanks and enters Insert", "|one two", "cw", "|two", chars("one "), std::nullopt,
         Mode::Insert},
    };
    for (const KeyCase& c : cases) run_key_case(c);
}

TEST(NormalPending, RegisterTable) {
    // The unnamed register gets a copy whichever register was chosen, and after an append it holds
    // the joined text, not just the new part. A choice lasts through a plain motion, as in
    // "\"akdd", but is gone once an operator has used it or was abandoned: in "\"adyyy" the final
    // yy leaves register a empty.
    const KeyCase cases[] = {
        {"\"ayy replaces register a", "|l1\nl2\n", "\"ayyj\"ayy", "l1\n|l2\n", lines("l2\n"), lines("l2\n")},
        {"\"Ayy appends to register a", "|l1\nl2\n", "\"ayyj\"Ayy", "l1\n|l2\n", lines("l1\nl2\n"),
         lines("l1\nl2\n")},
        {"\"1dd uses the unnamed register only", "|l1\nl2\n", "\"1dd", "|l2\n", lines("l1\n"), chars("")},
        {"a plain motion keeps the choice", "l1\n|l2\nl3\n", "\"akdd", "|l2\nl3\n", lines("l1\n"), lines("l1\n")},
        {"the register is used once", "|l1\nl2\nl3\n", "\"addyy", "|l2\nl3\n", lines("l2\n"), lines("l1\n")},
        {"an abandoned operator drops the register", "|l1\nl2\n", "\"adyyy", "|l1\nl2\n", lines("l1\n"),
         chars("")},
        {"\"ap puts register a", "|x\n", "\"ayyddu\"ap", "x\n|x\n"},
        {"\"Ayiw appends chars", "|ab cd", "\"ayiww\"Ayiw", "ab |cd", chars("abcd"), chars("abcd")},
    };
    for (const KeyCase& c : cases) run_key_case(c);
}

TEST(NormalPending, YankReturnsOneResultOnlyFromYank) {
    ModeDriver d(kSix);
    d.keys("2y3w");
    EXPECT_EQ(d.reg(), chars("one two three four five six "));
    ASSERT_TRUE(d.yank_highlight());
    // The six words with their blanks take 4 + 4 + 6 + 5 + 5 + 4 = 28 bytes, and the range covers
    // just these.
    EXPECT_EQ(d.yank_highlight()->ranges, (std::vector{core::byte_range(0, 28)}));
    // Cleared by hand, so that a highlight found below could come only from the keys that follow.
    d.yank_highlight().reset();
    d.keys("2d3wdd==");
    EXPECT_FALSE(d.yank_highlight());
    // The one write is the yank's; the deletes and the reindent after it added none.
    EXPECT_EQ(d.clipboard.written.size(), 1u);
}

TEST(NormalPending, ChangeAndTypedTextUndoAsOneStep) {
    ModeDriver d("|one two\nthree");
    d.keys("cwxyz<Enter>k<Esc>");
    // The k stands in the text at the start of the second line, so it was typed and not taken as a
    // motion, and Esc has moved the cursor back onto it.
    EXPECT_EQ(d.marked(), "xyz\n|ktwo\nthree");
    EXPECT_EQ(d.mode, Mode::Normal);
    EXPECT_FALSE(d.buffer.undo().group_open());
    // One u takes back the deleted word, the typed text and the line break together, since the
    // undo group stays open from c until Esc.
    d.keys("u");
    EXPECT_EQ(d.marked(), "|one two\nthree");
    d.keys("u");  // nothing older
    EXPECT_EQ(d.marked(), "|one two\nthree");
    // Redo brings the change back whole as well.
    d.keys("<C-r>");
    EXPECT_EQ(core::fmt_buffer_text(d.buffer), "xyz\nktwo\nthree");
}

TEST(NormalPending, ReindentOperator) {
    // Indentation follows the open braces: y(); stands inside two of them and gets 8 blanks. The
    // closing braces in that row lie below the two lines of =j and stay at column 0.
    const KeyCase cases[] = {
        {"== reindents the line", "fn f() {\n|let x = 1;\n}\n", "==", "fn f() {\n    |let x = 1;\n}\n"},
        {"=j reindents two lines", "fn f() {\n|if x {\ny();\n}\n}\n", "=j",
         "fn f() {\n    |if x {\n        y();\n}\n}\n"},
        {"2== with a count", "fn f() {\n|a();\nb();\n}\n", "2==", "fn f() {\n    |a();\n    b();\n}\n"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModeDriver d(c.before, core::Language::Rust);
        d.keys(c.keys);
        EXPECT_EQ(d.marked(), c.after);
        EXPECT_EQ(d.mode, Mode::Normal);
        // A single u has to restore all lines the operator touched.
        d.keys("u");
        EXPECT_EQ(core::fmt_buffer_text(d.buffer), testing::split_cursor(c.before).first);
    }
}

// The clipboard register with a count before it; any other key after "+ abandons the command.
TEST(NormalPending, ClipboardRegister) {
    struct Case {
        const char* before;
        const char* paste;
        const char* pasted;
        const char* abandon;
        const char* after_j;  // where j then puts the cursor; null: not looked at
    };
    // The count repeats the clipboard's text: 2 puts "cc" after a, 3 puts "ccc" before it. The
    // second row first undoes its paste, then abandons a pending 2d, so the j that follows would
    // move too far or delete if anything were left.
    const Case cases[] = {
        {"|ab", "2\"+p", "accb", "\"+x", nullptr},
        {"|a\nb\n", "3\"+P", "ccca\nb\n", "u2d\"+x", "a\n|b\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paste);
        ModeDriver d(c.before);
        d.clipboard.content = std::string("c");
        d.keys(c.paste);
        EXPECT_EQ(core::fmt_buffer_text(d.buffer), c.pasted);
        // One read serves the whole paste, whatever the count.
        EXPECT_EQ(d.clipboard.reads, 1);
        d.keys(c.abandon);
        // Still one: naming the register does not touch the clipboard before a paste follows.
        EXPECT_EQ(d.clipboard.reads, 1);
        // Compares the whole pending state, as the idle test below leaves out the register choice
        // and the operator count.
        EXPECT_EQ(d.normal, NormalPendingState{});
        EXPECT_TRUE(normal_key_state_idle(d.key_state));
        if (!c.after_j) continue;
        d.keys("j");
        EXPECT_EQ(d.marked(), c.after_j);
    }
}

}  // namespace
}  // namespace nembra::app

/*
 * Types keys into a ModeDriver and checks what Visual, Visual Line and Visual Block mode do to the
 * text, cursor, mode, anchor and registers. Two tables run through run_visual_case: one for keys
 * that shape or end the selection, one for commands that act on it. The other tests cover what a
 * single before and after cannot show: undo steps, the yank highlight and clipboard copy, the last
 * selection that gv brings back, and the reset on entering Visual mode.
 */
#include "app/src/modes/visual.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "app/src/clipboard/clipboard.hpp"
#include "app/src/explorer/workspaces_view.hpp"
#include "app/src/modes/yank_follow_up.hpp"
#include "app/src/view/line_layout.hpp"
#include "app/tests/modes/mode_driver.hpp"
#include "core/src/markdown/projection.hpp"
#include "core/tests/byte_range.hpp"

namespace nembra::app {
namespace {

using core::RegisterContent;
using testing::ModeDriver;
using testing::chars;
using testing::lines;

// The defaults describe a finished command: Normal mode with no anchor left.
struct VisualCase {
    const char* name;
    const char* before;
    const char* keys;
    const char* after;  // '|' at the cursor
    Mode mode = Mode::Normal;
    // Byte offset in the text without the '|'. Leaving it out does not skip the check; it demands
    // that no anchor is set.
    std::optional<uint64_t> anchor = std::nullopt;
    // Unlike the anchor, this is compared only when given, so a row without it says nothing about
    // the register.
    std::optional<RegisterContent> unnamed = std::nullopt;
    core::Language language = core::Language::PlainText;
};

void run_visual_case(const VisualCase& c) {
    SCOPED_TRACE(c.name);
    ModeDriver d(c.before, c.language);
    // A marker that each row must leave alone, including the one that presses the register key in
    // Visual mode.
    d.registers.named[U'a'] = chars("untouched");
    d.keys(c.keys);
    EXPECT_EQ(d.marked(), c.after);
    EXPECT_EQ(d.mode, c.mode);
    EXPECT_EQ(d.visual.anchor, c.anchor.transform([](uint64_t a) { return core::ByteOffset{a}; }));
    if (c.unnamed) {
        EXPECT_EQ(d.reg(), *c.unnamed);
    }
    EXPECT_EQ(d.reg(U'a'), chars("untouched"));  // Visual commands never use a named register
    d.buffer.check_invariants();
}

constexpr Mode V = Mode::Visual;
constexpr Mode VL = Mode::VisualLine;
constexpr Mode VB = Mode::VisualBlock;
constexpr Mode I = Mode::Insert;
constexpr Mode N = Mode::Normal;

TEST(VisualMode, SelectionTable) {
    // A text object may move the anchor as well as the cursor. In the vi( row v sets the anchor on
    // b, byte 3; the object takes it back to a, byte 2, and puts the cursor on c, the last
    // character inside. o only trades the ends: vll leaves the anchor at 1 and the cursor at 3,
    // and after o they are 3 and 1.
    const VisualCase cases[] = {
        {"3j moves, the anchor stays", "|a\nb\nc\nd\ne", "v3j", "a\nb\nc\n|d\ne", V, 0},
        {"count 10 from two digits", "|0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11", "v10j",
         "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n|10\n11", V, 0},
        {"0 without a count is line start", "ab|c", "v0", "|abc", V, 2},
        {"viw", "one t|wo three", "viw", "one tw|o three", V, 4},
        {"v2aw", "|one two three", "v2aw", "one tw|o three", V, 0},
        {"vi(", "f(a|b, c) x", "vi(", "f(ab, |c) x", V, 2},
        {"vi with no object keeps the selection", "a|bcd", "vlliq", "abc|d", V, 1},
        {"vi with no object on one grapheme", "a|bc", "viq", "a|bc", V, 1},
        {"Visual Line iw", "x\n  ab |cd", "Viw", "x\n  |ab cd", VL, 2},
        {"Visual Line around a block spanning lines", "f {\n  a|\n}", "Va{", "f {\n  a\n|}", VL, 0},
        {"o swaps the ends", "a|bcd", "vllo", "a|bcd", V, 3},
        {"v v exits", "a|b", "vv", "a|b", N},
        {"V V exits", "a|b", "VV", "a|b", N},
        {"Ctrl-v Ctrl-v exits", "a|b", "<C-v><C-v>", "a|b", N},
        {"v V v keeps the anchor", "a|bc", "vlVv", "ab|c", V, 1},
        {"V Ctrl-v switches", "a|bc", "V<C-v>", "a|bc", VB, 1},
        {"Esc exits", "a|bc", "vl<Esc>", "ab|c", N},
        {"Esc after i cancels only the prefix", "a|b", "vi<Esc>", "a|b", V, 1},
        {"a second Esc exits", "a|b", "vi<Esc><Esc>", "a|b", N},
        {"the register key does nothing", "a|bc", "v\"l", "ab|c", V, 1},
        {"I and A do nothing charwise", "a|bc", "vIA", "a|bc", V, 1},
    };
    for (const VisualCase& c : cases) run_visual_case(c);
}

TEST(VisualMode, CommandTable) {
    // The character under the cursor is part of the selection, so vl from b takes "bc". Deleting
    // the last lines also removes the break before them, while the register still gets a closing
    // one: Vjd on "b\nc" leaves "a" and stores "b\nc\n". A block is stored as characters with a
    // newline after each row. A paste over a selection puts the replaced text in the unnamed
    // register, which is why yiwwvep ends with "cd" there.
    const VisualCase cases[] = {
        {"d charwise", "a|bcd", "vld", "a|d", N, std::nullopt, chars("bc")},
        {"d across lines", "a|b\ncd", "vjd", "|a", N, std::nullopt, chars("b\ncd")},
        {"d linewise", "a\n|b\nc", "Vjd", "|a", N, std::nullopt, lines("b\nc\n")},
        {"d block", "|abc\nabc\nabc", "<C-v>jld", "|c\nc\nabc", N, std::nullopt, chars("ab\nab\n")},
        {"count before d is ignored", "a|bcd", "vl3d", "a|d", N, std::nullopt, chars("bc")},
        {"y charwise", "a|bcd", "vly", "a|bcd", N, std::nullopt, chars("bc")},
        {"y linewise", "a\n|b\nc", "Vy", "a\n|b\nc", N, std::nullopt, lines("b\n")},
        {"y block", "a|bc\nabc", "<C-v>jly", "a|bc\nabc", N, std::nullopt, chars("bc\nbc\n")},
        {"c charwise", "a|bcd", "vlcX", "aX|d", I, std::nullopt, chars("bc")},
        {"c linewise keeps the indentation", "x\n  |ab\n  cd\ny", "VjcX", "x\n  X|\ny", I, std::nullopt,
         lines("  ab\n  cd\n")},
        {"c block", "|abc\nabc", "<C-v>jlc", "|c\nc", I},
        {"p charwise swaps", "|ab cd", "yiwwvep", "ab a|b", N, std::nullopt, chars("cd")},
        {"p linewise", "|a\nb\nc", "yyjVp", "a\n|a\nc", N, std::nullopt, lines("b\n")},
        {"p with a count pastes once", "|ab cd", "yiwwve3p", "ab a|b", N},
        {"> indents the lines once", "a\nb\n|c\nd\ne\nf", "V2j3>", "a\nb\n    |c\n    d\n    e\nf", N},
        {"< outdents", "      a\n  |  b", "vk<lt>", "  |a\nb", N},
        {"> over a block's lines", "|ab\nab\nab", "<C-v>jl>", "    |ab\n    ab\nab", N},
        {"S( wraps the selection", "|ab cd", "veS(", "|( ab ) cd", N},
        {"S) wraps linewise between non-blanks", "  |ab  \ncd", "VS)", "  |(ab)  \ncd", N},
        {"Esc while surround is pending", "|ab", "vS<Esc>", "|ab", N},
        {"S with a count digit first", "|ab", "vS2)", "|(a)b", N},
    };
    for (const VisualCase& c : cases) run_visual_case(c);
}

TEST(VisualMode, ReindentAndUndoSteps) {
    ModeDriver d("fn f() {\n|a();\nb();\n}\n", core::Language::Rust);
    d.keys("Vj=");
    EXPECT_EQ(d.marked(), "fn f() {\n    |a();\n    b();\n}\n");
    EXPECT_EQ(d.mode, Mode::Normal);
    // One u must put back both lines, so the reindent of the whole selection is a single undo
    // step.
    d.keys("u");
    EXPECT_EQ(core::fmt_buffer_text(d.buffer), "fn f() {\na();\nb();\n}\n");

    ModeDriver s("|ab cd");
    s.keys("veS(u");
    EXPECT_EQ(core::fmt_buffer_text(s.buffer), "ab cd");
    // The block delete and the typing that follows it form one step as well: a single u takes back
    // X, Y and the removed "ab".
    s.keys("<C-v>lcXY<Esc>u");
    EXPECT_EQ(core::fmt_buffer_text(s.buffer), "ab cd");
}

TEST(VisualMode, YankResults) {
    ModeDriver d("a|bc\nabc\nx");
    d.keys("<C-v>jly");
    ASSERT_TRUE(d.yank_highlight());
    // One half-open range for each row of the block: "bc" lies at bytes 1 to 3 in the first line
    // and 5 to 7 in the second.
    EXPECT_EQ(d.yank_highlight()->ranges, (std::vector{core::byte_range(1, 3), core::byte_range(5, 7)}));
    EXPECT_EQ(d.clipboard.written, std::vector<std::string>{"bc\nbc\n"});
    // Cleared by hand, so that a highlight found after the delete could only have come from the
    // delete.
    d.yank_highlight().reset();
    d.keys("vd");  // no result from other commands
    EXPECT_FALSE(d.yank_highlight());
    // Still the one write made by y: a Visual delete does not copy to the system clipboard.
    EXPECT_EQ(d.clipboard.written.size(), 1u);
}

TEST(VisualMode, LastSelectionAndReselect) {
    ModeDriver d("a|bcdef");
    d.keys("vll");
    ASSERT_TRUE(d.last_visual);
    // Recorded as the selection stood when the last key was pressed.
    EXPECT_EQ(*d.last_visual, (LastVisualSelection{d.buffer.id(), core::ByteOffset{1}, core::ByteOffset{2}, d.buffer.version(), Mode::Visual}));
    // Esc is a Visual key too, so pressing it brings the record up to the full selection, bytes 1
    // to 3. gv then restores both ends although 0 has moved the cursor.
    d.keys("<Esc>0gv");
    EXPECT_EQ(d.mode, Mode::Visual);
    EXPECT_EQ(d.visual.anchor, core::ByteOffset{1});
    EXPECT_EQ(d.cursor.byte.value(), 3u);
    // d removes "bcd" and leaves "aef". The recorded end at byte 3 is now past the last character,
    // so gv puts the cursor on f, byte 2.
    d.keys("<Esc>0gvd");  // the text shrank: both ends stay inside it
    d.keys("gv");
    EXPECT_EQ(d.visual.anchor, core::ByteOffset{1});
    EXPECT_EQ(d.cursor.byte.value(), 2u);

    ModeDriver e("ab");
    std::optional<LastVisualSelection> other{{d.buffer.id(), core::ByteOffset{0}, core::ByteOffset{1}, 0, Mode::Visual}};  // made in another buffer
    EXPECT_FALSE(reselect_visual(other, e.buffer, e.cursor, e.visual, e.mode));
    EXPECT_EQ(e.mode, Mode::Normal);
}

TEST(VisualMode, EnteringStartsClean) {
    ModeDriver d("|abc\nd");
    // Stale values planted by hand. If v did not clear them, j would run with a count of 7 or be
    // read as the name of a text object.
    d.visual.count = 7;
    d.visual.prefix = TextObjectPrefix::Around;
    d.keys("vj");
    EXPECT_EQ(d.marked(), "abc\n|d");
    EXPECT_EQ(d.visual, (VisualState{core::ByteOffset{0}, std::nullopt, TextObjectPrefix::None, false}));
    // No anchor: the handler only returns to Normal mode.
    d.visual.anchor.reset();
    d.keys("d");
    EXPECT_EQ(d.mode, Mode::Normal);
    EXPECT_EQ(core::fmt_buffer_text(d.buffer), "abc\nd");
}

}  // namespace
}  // namespace nembra::app

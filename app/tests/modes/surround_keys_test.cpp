/*
 * Types the surround keys (ys, ds, cs) into a ModeDriver and checks the text and cursor they
 * leave, then calls start_surround directly to see which pending Normal-mode state it takes over,
 * drops or leaves alone. A row that cancels is held to the same end state as one that edits:
 * surround idle, no operator and no count pending, so that the next key starts afresh.
 */
#include "app/src/modes/surround_keys.hpp"

#include <gtest/gtest.h>

#include "app/src/explorer/explorer_state.hpp"
#include "app/tests/modes/mode_driver.hpp"

namespace nembra::app {
namespace {

using testing::ModeDriver;

// before and after show the cursor as '|'. In keys a name such as <Esc> or <C-h> is a single key.
struct SurroundCase {
    const char* name;
    const char* before;
    const char* keys;
    const char* after;
};

TEST(SurroundKeys, KeyTable) {
    // An opening bracket pads the inside with spaces and a closing one does not: around bcd, '('
    // gives "( bcd )" and ')' gives "(bcd)".
    const SurroundCase cases[] = {
        {"ysiw( wraps the word with inner spaces", "a b|cd e", "ysiw(", "a |( bcd ) e"},
        {"ysiw) wraps it bare", "a b|cd e", "ysiw)", "a |(bcd) e"},
        {"ysaw\" with the blank", "a b|cd e", "ysaw\"", "a |\"bcd \"e"},
        {"yss wraps the trimmed line", "  a|b c  \nx", "yss(", "  |( ab c )  \nx"},
        {"ys with a word motion", "|ab cd", "ysw*", "|*ab *cd"},
        {"a count before y applies to the motion", "|ab cd ef", "2ysw]", "|[ab cd ]ef"},
        {"ys$ is inclusive", "a|bc", "ys$'", "a|'bc'"},
        {"Ctrl-h acts like h", "ab|c", "ys<C-h>-", "a|-b-c"},
        {"ysj is linewise: nothing", "|ab\ncd", "ysj", "|ab\ncd"},
        {"ys then an unmapped key cancels", "|ab", "ysq", "|ab"},
        {"ysi with no object cancels", "|ab", "ysiq(", "|ab"},
        {"ys target then Esc ends without an edit", "|ab", "ysiw<Esc>", "|ab"},
        {"ds( removes the pair", "f(a|b) x", "ds(", "f|ab x"},
        {"ds\" removes quotes", "x \"a|b\"", "ds\"", "x |ab"},
        {"ds with a key naming no object", "f(a|b)", "dsq", "f(a|b)"},
        {"ds with nothing around", "a|b", "ds(", "a|b"},
        {"cs([ changes the pair", "f(a|b)", "cs([", "f|[ ab ]"},
        {"cs\"' changes quotes", "x \"a|b\"", "cs\"'", "x |'ab'"},
        {"cs then Esc ends", "f(a|b)", "cs(<Esc>", "f(a|b)"},
    };
    for (const SurroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModeDriver d(c.before);
        d.keys(c.keys);
        EXPECT_EQ(d.marked(), c.after);
        EXPECT_TRUE(surround_idle(d.surround));
        EXPECT_EQ(d.normal.pending_operator, std::nullopt);
        EXPECT_EQ(d.normal.count, std::nullopt);
        EXPECT_EQ(d.normal.operator_count, std::nullopt);
        d.buffer.check_invariants();
    }
}

TEST(SurroundKeys, EachEditIsOneUndoStep) {
    // cs([ replaces both delimiters, so if each were its own undo step a single u would leave a
    // half-changed pair.
    for (const char* keys : {"ysiw(u", "ds(u", "cs([u"}) {
        SCOPED_TRACE(keys);
        ModeDriver d("f(a|b)");
        d.keys(keys);
        EXPECT_EQ(core::fmt_buffer_text(d.buffer), "f(ab)");
    }
}

TEST(SurroundKeys, CountsStayUntilTheTarget) {
    NormalPendingState pending{.pending_operator = Operator::Yank, .operator_count = 3, .count = std::nullopt,
                               .selected_register = std::nullopt};
    SurroundState state;
    ASSERT_TRUE(start_surround(pending, state));
    EXPECT_TRUE(std::holds_alternative<surround::AddAwaitingTarget>(state));
    // The count belongs to the motion still to come, as in 2ysw], so it must survive the start
    // while the operator itself is taken over.
    EXPECT_EQ(pending.operator_count, 3u);
    EXPECT_EQ(pending.pending_operator, std::nullopt);

    NormalPendingState del{.pending_operator = Operator::Delete, .operator_count = 3, .count = 2,
                           .selected_register = std::nullopt};
    ASSERT_TRUE(start_surround(del, state));
    // For Delete the count typed before the operator is dropped at once; the one typed after it is
    // left in place.
    EXPECT_EQ(del.operator_count, std::nullopt);
    EXPECT_EQ(del.count, 2u);

    NormalPendingState reindent{.pending_operator = Operator::Reindent, .operator_count = std::nullopt,
                                .count = std::nullopt, .selected_register = std::nullopt};
    // The two starts above used this state, so it goes back to Idle to show that a refused start
    // leaves it there.
    state = surround::Idle{};
    EXPECT_FALSE(start_surround(reindent, state));  // the key goes on to the keymap
    EXPECT_EQ(reindent.pending_operator, Operator::Reindent);
    EXPECT_TRUE(surround_idle(state));
}

}  // namespace
}  // namespace nembra::app

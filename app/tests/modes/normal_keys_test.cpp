/*
 * Checks how single keys add up to Normal mode commands: counts, key sequences, finds,
 * replacements and register choices. The table types whole commands through ModeDriver and
 * afterwards expects no half-finished command. The second test calls normal_mode_handle_key one
 * key at a time, passing in the state and the trie position itself, to look at what is pending
 * between two keys.
 */
#include "app/src/modes/normal_keys.hpp"

#include <gtest/gtest.h>

#include "app/src/clipboard/clipboard.hpp"
#include "app/tests/modes/mode_driver.hpp"

namespace nembra::app {
namespace {

using testing::ModeDriver;

struct NormalCase {
    const char* name;
    const char* before;
    const char* keys;
    const char* after;
};

// Each line carries its number, so a count that is lost or kept by mistake shows in the line the
// cursor reaches.
constexpr const char* kLines = "|l1\nl2\nl3\nl4\nl5\n";

TEST(NormalKeys, KeyTable) {
    // Rows often end in a plain motion that brings a leftover to light: in "3Qj" the count
    // survives Q and j goes down three lines, in "gjj" the first j is used up by the broken
    // sequence and the second moves one line. Counts on both sides of an operator multiply, so
    // "2d2f," deletes through the fourth comma and leaves e.
    const NormalCase cases[] = {
        {"an unbound key keeps the count", kLines, "3Qj", "l1\nl2\nl3\n|l4\nl5\n"},
        {"a broken sequence drops both keys", kLines, "gjj", "l1\n|l2\nl3\nl4\nl5\n"},
        {"0 without a count is a motion", "ab|c", "0", "|abc"},
        {"1 0 is a count of ten", "|0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11", "10j",
         "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n|10\n11"},
        {"a count inside a sequence ends it", kLines, "g2j", "l1\nl2\n|l3\nl4\nl5\n"},
        {"f finds on the line", "|a,b,c", "f,", "a|,b,c"},
        {"2f finds the second", "|a,b,c", "2f,", "a,b|,c"},
        {"df deletes through the target", "|a,b,c", "df,", "|b,c"},
        {"dt deletes up to it", "|a,b,c", "dt,", "|,b,c"},
        {"2d2f multiplies", "|a,b,c,d,e", "2d2f,", "|e"},
        {"; repeats and , reverses", "|a,b,c,d", "f,;;,", "a,b|,c,d"},
        {"; with an operator", "|a,b,c", "f,d;", "a|c"},
        {"; before any find does nothing", "|a,b", "d;l", "a|,b"},
        {"f then Esc cancels the find, the operator and counts", kLines, "2d3f<Esc>j", "l1\n|l2\nl3\nl4\nl5\n"},
        {"r replaces", "|abc", "rx", "|xbc"},
        {"3r replaces three", "|abcd", "3rx", "xx|xd"},
        {"r on too short a line does nothing", "|ab", "3rx", "|ab"},
        {"r then Esc drops the count", kLines, "3r<Esc>j", "l1\n|l2\nl3\nl4\nl5\n"},
        {"\"a then daw", "|ab cd", "\"adaw\"ap", "cab| d"},
        {"p pastes the clipboard when nothing was yanked", "|ab", "p", "az|zb"},
        {"a chosen empty register does not", "|ab", "\"qp", "|ab"},
        {"yanked text wins over the clipboard", "|ab", "ylp", "a|ab"},
    };
    for (const NormalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModeDriver d(c.before);
        // Filled for all rows, so that p shows its source: zz appears when nothing was yanked and
        // no register was chosen, but not for the empty register q.
        d.clipboard.content = std::string("zz");
        d.keys(c.keys);
        EXPECT_EQ(d.marked(), c.after);
        EXPECT_TRUE(normal_key_state_idle(d.key_state));
        d.buffer.check_invariants();
    }
}

TEST(NormalKeys, IdleAndRestart) {
    NormalKeyState state;
    // Null while no key sequence is under way.
    const KeymapNode* node = nullptr;
    std::optional<LastFind> last_find;
    core::Buffer buffer("abc");
    core::Cursor cursor;
    core::Registers registers;
    Mode mode = Mode::Normal;
    // Captures by reference, so each press goes on from the state and node that the one before it
    // left.
    auto press = [&](char32_t c) {
        return normal_mode_handle_key(KeyStroke::ch(c), state, testing::default_trie(), node, last_find, buffer,
                                      cursor, registers, mode, {4, true});
    };
    EXPECT_TRUE(normal_key_state_idle(state));
    EXPECT_FALSE(press(U'g').action);
    EXPECT_TRUE(state.pending_sequence);
    EXPECT_FALSE(normal_key_state_idle(state));
    // The digit breaks off the sequence begun by g, so the change record has to start anew; the 4
    // after it merely extends the count and asks for no restart.
    EXPECT_TRUE(press(U'3').restart_change_record);
    EXPECT_FALSE(state.pending_sequence);
    EXPECT_EQ(node, nullptr);
    EXPECT_FALSE(press(U'4').restart_change_record);

    // The register choice and the operator count are not part of the idle test.
    state = NormalKeyState{};
    state.pending.selected_register = RegisterChoice{U'a', false};
    state.pending.operator_count = 2;
    EXPECT_TRUE(normal_key_state_idle(state));
    // A find waiting for its character is enough to end idleness, even with default contents.
    state.pending_find = PendingFind{};
    EXPECT_FALSE(normal_key_state_idle(state));
    reset_normal_key_state(state, node);
    EXPECT_TRUE(normal_key_state_idle(state));
    // Checked on its own, because the idle test would not notice a register left behind.
    EXPECT_EQ(state.pending.selected_register, std::nullopt);
}

}  // namespace
}  // namespace nembra::app

/*
 * Feeds Visual-mode keys to visual_loop_key and Normal-mode keys to the ModeDriver, both working
 * on the same mode, buffer and cursor. The tests read what the step reports for the last key (a
 * format request, an opened command line, a change to repeat) and the state it carries from key to
 * key: the format prefix, and the selection saved by ':' until restore_visual_command_origin uses
 * it up.
 */
#include "app/src/modes/visual_loop_keys.hpp"

#include <gtest/gtest.h>

#include "app/src/explorer/explorer_state.hpp"
#include "app/src/modes/surround_keys.hpp"
#include "app/src/modes/visual.hpp"
#include "app/src/view/line_layout.hpp"
#include "app/tests/modes/mode_driver.hpp"

namespace nembra::app {
namespace {

struct Loop {
    testing::ModeDriver d;
    VisualFormatPrefix prefix = VisualFormatPrefix::Idle;
    std::optional<VisualCommandOrigin> origin;
    // Only Visual keys write this, so it still holds the outcome of the latest one after
    // Normal-mode keys have run.
    VisualLoopOutcome last;
    explicit Loop(const char* text) : d(text) {}
    // Normal-mode keys through the driver, Visual keys through the loop step.
    void keys(std::string_view notation) {
        auto parsed = parse_key_sequence(notation);
        // A failed assertion returns from keys() only; the calling test goes on.
        ASSERT_TRUE(parsed);
        for (const KeyStroke& k : *parsed) {
            // The mode is looked at again before each key because a key may change it: in
            // "Vj<Space>ff" the V goes to the driver and the four keys after it to the loop step.
            if (!is_visual_mode(d.mode)) {
                d.key(k);
                continue;
            }
            last = visual_loop_key(k, d.mode, d.buffer, d.cursor, {d.visual, d.last_visual, prefix, origin},
                                   d.registers, d.block, 4, true);
        }
    }
};

TEST(VisualLoopKeys, SpaceFormatPrefix) {
    Loop l("a|bc\nde");
    l.keys("Vj<Space>ff");
    // The scope carries the raw ends and the mode, not whole lines: the anchor is on b, byte 1,
    // and j puts the cursor on e, byte 5.
    EXPECT_EQ(l.last.format_selection, (VisualSelectionScope{Mode::VisualLine, core::ByteOffset{1}, core::ByteOffset{5}}));
    EXPECT_EQ(l.d.mode, Mode::Normal);
    EXPECT_FALSE(l.d.visual.anchor);
    ASSERT_TRUE(l.d.last_visual);
    EXPECT_EQ(l.d.last_visual->mode, Mode::VisualLine);

    l.keys("vj<Space>fl");
    EXPECT_EQ(l.last.format_line, 1u);
    EXPECT_EQ(l.d.mode, Mode::Normal);
}

TEST(VisualLoopKeys, PrefixBrokenOrWaitingGoesToTheHandler) {
    Loop l("|abc");
    l.keys("v<Space>l");  // Space then l: l is a Visual motion
    EXPECT_EQ(l.d.cursor.byte.value(), 1u);
    EXPECT_EQ(l.prefix, VisualFormatPrefix::Idle);
    l.keys("i<Space>ff");  // with a text-object prefix pending nothing formats
    EXPECT_FALSE(l.last.format_selection);
    EXPECT_EQ(l.d.mode, Mode::Visual);
}

TEST(VisualLoopKeys, CommandLineAndBack) {
    Loop l("a|bcd");
    // The 3 is a count no command has used. Opening the command line must drop it, or the next
    // command after the return would take it.
    l.keys("vl3:");
    EXPECT_TRUE(l.last.open_command_line);
    EXPECT_EQ(l.d.mode, Mode::Command);
    EXPECT_EQ(l.origin, (VisualCommandOrigin{Mode::Visual, l.d.buffer.id(), core::ByteOffset{1}, core::ByteOffset{2},
                                           l.d.buffer.version()}));
    EXPECT_EQ(l.d.visual.count, std::nullopt);
    EXPECT_EQ(l.d.visual.anchor, core::ByteOffset{1});  // kept while the line is open

    l.d.cursor.byte = core::ByteOffset{0};  // the command line may have moved it
    restore_visual_command_origin(l.origin, l.d.buffer, l.d.cursor, l.d.visual, l.d.mode);
    EXPECT_EQ(l.d.mode, Mode::Visual);
    EXPECT_EQ(l.d.visual.anchor, core::ByteOffset{1});
    EXPECT_EQ(l.d.cursor.byte.value(), 2u);
    EXPECT_FALSE(l.origin);

    // This origin names l.d.buffer. Restoring it against another buffer must give up the
    // selection, since its offsets mean nothing in that text.
    l.keys(":");
    const core::Buffer other("other");
    restore_visual_command_origin(l.origin, other, l.d.cursor, l.d.visual, l.d.mode);
    EXPECT_EQ(l.d.mode, Mode::Normal);
    EXPECT_FALSE(l.d.visual.anchor);
}

TEST(VisualLoopKeys, ShiftsLeaveTheDoubledKeyAsTheChange) {
    Loop l("|a\nb");
    l.keys("Vj>");
    ASSERT_TRUE(l.last.last_change);
    // A repeat from Normal mode has no selection to shift, so the change is recorded as the
    // doubled Normal-mode key >>.
    EXPECT_EQ(*l.last.last_change, (ChangeRecord{KeyStroke::ch(U'>'), KeyStroke::ch(U'>')}));
    // Takes the indent back, which leaves the next outdent nothing to remove.
    l.keys("u");
    l.keys("V<lt>");  // nothing to outdent: no change to repeat
    EXPECT_FALSE(l.last.last_change);
    l.keys("vS>");  // the delimiter of a surround is no shift
    EXPECT_FALSE(l.last.last_change);
    EXPECT_EQ(core::fmt_buffer_text(l.d.buffer), "<a>\nb");
}

}  // namespace
}  // namespace nembra::app

/*
 * Runs visual-mode deletes, changes, yanks and puts on short texts and compares buffer, cursor and
 * register with the expected values. A case holds a text with '|' at the cursor, the command to
 * run, the expected text marked the same way and, last, the register. The commands take the other
 * end of the selection as an anchor, which may lie before or after the cursor. Results that a case
 * has no place for, such as the ranges of a block yank, are checked inside the command or after
 * the loop.
 */
#include "core/src/visual_ops.hpp"

#include <gtest/gtest.h>

#include "core/tests/byte_range.hpp"
#include "core/tests/edit_table.hpp"

namespace nembra::core {
namespace {

using testing::chars;
using testing::Command;
using testing::EditCase;
using testing::lines;

// The anchor is a byte offset of the text without the cursor mark.
Command vdel(uint64_t anchor) {
    return [=](Buffer& b, Cursor& c, Registers& r) { delete_visual_range(b, c, ByteOffset{anchor}, r, std::nullopt, false); };
}
// The content goes into the unnamed register first because the put takes it from there. A put that
// replaces text leaves the old text in that same register, which is what a case's last value
// shows. Shape 0 replaces characters, 1 whole lines, any other value a block.
Command vput(uint64_t anchor, RegisterContent content, int shape) {
    return [=](Buffer& b, Cursor& c, Registers& r) {
        r.unnamed = content;
        auto done = shape == 0   ? put_register_over_visual_range(b, c, ByteOffset{anchor}, r, std::nullopt)
                    : shape == 1 ? put_register_over_visual_lines(b, c, ByteOffset{anchor}, r, std::nullopt)
                                 : put_register_over_visual_block(b, c, ByteOffset{anchor}, r, std::nullopt);
        EXPECT_TRUE(done.has_value());
    };
}

TEST(VisualOps, CharwiseAndLinewise) {
    // Both ends of a range are included: cursor 1 and anchor 4 take "bcde" out of "abcdef".
    // Characters put over whole lines bring no line break with them, so "X" over the line "b" runs
    // into the next line as "Xc".
    const EditCase cases[] = {
        {"backward charwise delete", "a|bcdef", vdel(4), "a|f", chars("bcde")},
        {"forward charwise delete", "abcd|ef", vdel(1), "a|f", chars("bcde")},
        {"charwise stops at the line end", "a|b\r\ncd", vdel(1), "|a\r\ncd", chars("b")},
        {"charwise change", "x|日本y", [](Buffer& b, Cursor& c, Registers& r) {
             change_visual_range(b, c, ByteOffset{4}, r, std::nullopt, false);
         }, "x|y", chars("日本")},
        {"charwise put", "a|bcd", vput(2, chars("日"), 0), "a|日d", chars("bc")},
        {"lines put over a charwise range", "ab|cd", vput(2, lines("x\n"), 0), "|x\nabd", chars("c")},
        {"put with an empty register", "a|b", vput(0, chars(""), 0), "a|b", chars("")},
        {"charwise text over the middle line", "a\n|b\nc", vput(2, chars("X"), 1), "a\n|Xc", lines("b\n")},
        {"lines over the last lines, crlf", "a\r\n|b\r\nc", vput(6, lines("x\n"), 1), "a\r\n|x", lines("b\r\nc\r\n")},
        {"delete lines crlf", "a\r\n|b\r\nc", [](Buffer& b, Cursor& c, Registers& r) {
             // The deleted lines reach the end of the text, so the break before them goes too and
             // "a" is left without one. The register still ends in CRLF although "c" had no line
             // ending.
             delete_visual_lines(b, c, ByteOffset{6}, r, std::nullopt, false);
         }, "|a", lines("b\r\nc\r\n")},
        {"change lines keeps the first indentation", "  a|b\ncd\nef", [](Buffer& b, Cursor& c, Registers& r) {
             change_visual_lines(b, c, ByteOffset{6}, r, std::nullopt, false);
         }, "  |\nef", lines("  ab\ncd\n")},
        {"delete lines through the end keeps the final line break", "a\n|b\nc\n", [](Buffer& b, Cursor& c, Registers& r) {
             // Byte 6 is the end of the text, behind the last line break.
             delete_visual_lines(b, c, ByteOffset{6}, r, std::nullopt, false);
         }, "|a\n", lines("b\nc\n")},
        {"change lines on an empty buffer", "|", [](Buffer& b, Cursor& c, Registers& r) {
             change_visual_lines(b, c, ByteOffset{0}, r, std::nullopt, false);
         }, "|"},
        {"yank lines", "a\nb|c\nd", [](Buffer& b, Cursor& c, Registers& r) {
             yank_visual_lines(b, c, ByteOffset{0}, r, std::nullopt, false);
         }, "|a\nbc\nd", lines("a\nbc\n")},
    };
    for (const EditCase& c : cases) testing::run_edit_case(c);
}

TEST(VisualOps, Blockwise) {
    auto block = [](uint64_t anchor) {
        return [=](Buffer& b, Cursor& c, Registers& r) { delete_visual_block(b, c, ByteOffset{anchor}, r, std::nullopt, false); };
    };
    // Columns count graphemes and are cut to each line's length: columns 2-3 of the line "e" give
    // an empty row in the register. In the lone CR case the anchor is on the CR, in column 2, so
    // columns 1-2 take "b" and the CR from one line and "d" from the next, and the rest joins as
    // "ac".
    const EditCase cases[] = {
        {"block delete", "abcd\nef\ngh|ij", block(1), "a|d\ne\ngj", chars("bc\nf\nhi\n")},
        {"block past a short line", "abcd\ne\nghi|j", block(2), "a|b\ne\ngh", chars("cd\n\nij\n")},
        {"block over a lone CR", "ab\rc|d\nef", block(2), "a|c\nef", chars("b\r\nd\n")},
        {"block non-ASCII crlf", "日本語\r\nä|öü", block(3), "日|語\r\näü", chars("本\r\nö\r\n")},
        {"block change", "abc\nd|ef", [](Buffer& b, Cursor& c, Registers& r) {
             EXPECT_EQ(change_visual_block(b, c, ByteOffset{1}, r, std::nullopt, false), (BlockChange{LineIndex{0}, LineIndex{1}, 1}));
         }, "a|c\ndf", chars("b\ne\n")},
        {"block put", "abc\nd|ef", vput(1, chars("XY"), 2), "aX|Yc\ndf", chars("b\ne\n")},
        {"block put of lines goes above", "abc\nd|ef", vput(1, lines("x\n"), 2), "|x\nac\ndf", chars("b\ne\n")},
    };
    for (const EditCase& c : cases) testing::run_edit_case(c);

    Registers r;
    Buffer b("abcd\nef\nghij");
    Cursor c{ByteOffset{10}, GraphemeColumn{2}};
    YankResult y = yank_visual_block(b, c, ByteOffset{1}, r, std::nullopt, false);
    EXPECT_EQ(y.content, chars("bc\nf\nhi\n"));
    // One half-open range for each line: "ef" ends after column 1, so its range is 6-7, one byte
    // shorter than the others.
    EXPECT_EQ(y.ranges, (std::vector{byte_range(1, 3), byte_range(6, 7), byte_range(9, 11)}));
    EXPECT_EQ(c.byte.value(), 1u);
}

TEST(VisualOps, BlockInsertAndAppend) {
    auto replicate = [](uint64_t column, std::string text, bool append) {
        return [=](Buffer& b, Cursor&, Registers&) {
            b.begin_undo_group();
            replicate_block_insert(b, LineIndex{0}, LineIndex{2}, LineIndex{0}, column, text, append);
        };
    };
    const EditCase cases[] = {
        {"insert skips short lines", "|abcXde\nfg\nhijkl", replicate(3, "X", false), "|abcXde\nfg\nhijXkl"},
        {"append pads short lines", "|abcdeX\nfg\nhijkl", replicate(5, "X", true), "|abcdeX\nfg   X\nhijklX"},
        {"a typed line break is not copied", "|ab\ncd\nef", replicate(1, "x\ny", false), "|ab\ncd\nef"},
        {"non-ASCII columns", "|äXö\nüß\nab", replicate(1, "X", false), "|äXö\nüXß\naXb"},
    };
    for (const EditCase& c : cases) testing::run_edit_case(c);
}

TEST(VisualOps, SelectionRanges) {
    Buffer b("ab\n  cd  \n   ");
    // The linewise form trims blanks at both ends: "cd" ends at byte 7, before its trailing
    // spaces. A line of blanks leaves an empty range at its end, 13.
    EXPECT_EQ(visual_selection_range(b, ByteOffset{0}, ByteOffset{4}, true), byte_range(0, 7));
    EXPECT_EQ(visual_selection_range(b, ByteOffset{11}, ByteOffset{11}, true), byte_range(13, 13));
    EXPECT_EQ(visual_selection_range(b, ByteOffset{4}, ByteOffset{0}, false), byte_range(0, 5));
    EXPECT_EQ(select_text_object(b, LineIndex{1}, GraphemeColumn{2}, WordObject{}, false, std::nullopt), byte_range(5, 7));
}

}  // namespace
}  // namespace nembra::core

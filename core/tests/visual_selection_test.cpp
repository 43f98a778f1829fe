/*
 * Checks how two selection ends become a byte range for characters, or line and column bounds for
 * a block. Either end may come first, and both count as selected. Offsets are bytes, while block
 * columns are graphemes.
 */
#include <gtest/gtest.h>

#include <utility>

#include "core/src/buffer.hpp"
#include "core/src/visual_selection.hpp"
#include "core/tests/byte_range.hpp"

namespace nembra::core {
namespace {

TEST(VisualCharRange, Table) {
    struct Case {
        const char* text;
        uint64_t a, b;
        std::pair<uint64_t, uint64_t> range;
    };
    // The range ends after the whole grapheme under the later offset: the joined emoji takes 4 + 3
    // + 4 = 11 bytes. It doesn't include the line ending, so on an empty line it is empty.
    const Case cases[] = {
        {"abc", 1, 1, {1, 2}},
        {"abc", 0, 2, {0, 3}},
        {"abc", 2, 0, {0, 3}},              // backward: the same range
        {"ab\n\ncd", 3, 3, {3, 3}},         // an empty line
        {"ab\ncd", 1, 1, {1, 2}},           // the last grapheme: not past the line ending
        {"ab\ncd", 0, 2, {0, 2}},           // a later offset on the line ending
        {"ab\r\ncd", 0, 2, {0, 2}},
        {"abcd\u00e9x", 4, 4, {4, 6}},      // a two-byte grapheme
        {"e\u0301x", 0, 0, {0, 3}},         // a letter with its combining mark
        {"\U0001F469\u200D\U0001F4BBa", 0, 0, {0, 11}},
        {"a漢字", 4, 1, {1, 7}},
    };
    for (const Case& c : cases) {
        Buffer buf(c.text);
        EXPECT_EQ(visual_char_range(buf, ByteOffset{c.a}, ByteOffset{c.b}), byte_range(c.range.first, c.range.second))
            << c.text << " " << c.a << " " << c.b;
    }
}

TEST(BlockBounds, ColumnsOrderedApartFromLines) {
    Buffer b("abcdefg\nabcdefg\nabcdefg\nabcdefg");
    const ByteOffset lower_left = b.line_col_to_byte(LineIndex{3}, GraphemeColumn{1});
    const ByteOffset upper_right = b.line_col_to_byte(LineIndex{1}, GraphemeColumn{5});
    BlockBounds expect{1, 3, 1, 5};
    EXPECT_EQ(block_bounds(b, lower_left, upper_right), expect);
    EXPECT_EQ(block_bounds(b, upper_right, lower_left), expect);
    Buffer wide("漢字かな\nabcd");
    // Wide characters count as one column each, so the corner in the first line is column 3.
    EXPECT_EQ(block_bounds(wide, wide.line_col_to_byte(LineIndex{0}, GraphemeColumn{3}),
                           wide.line_col_to_byte(LineIndex{1}, GraphemeColumn{1})),
              (BlockBounds{0, 1, 1, 3}));
}

}  // namespace
}  // namespace nembra::core

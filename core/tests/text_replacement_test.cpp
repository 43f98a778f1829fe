#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/src/text_replacement.hpp"

namespace nembra::core {
namespace {

TEST(TextReplacement, AffixesStopAtCharacterBoundaries) {
    // "é" and "è" share their first byte; the cut must not split it.
    const FormatTextEdit edit = text_edit_common_affixes("xé!", "xè!");
    EXPECT_EQ(edit.prefix, 1u);
    EXPECT_EQ(edit.suffix, 1u);
    const FormatTextEdit same = text_edit_common_affixes("aaa", "aaaa");
    EXPECT_EQ(same.prefix + same.suffix, 3u);
}

TEST(TextReplacement, OffsetsFollowTheirText) {
    struct Case {
        std::string old_text;
        std::string new_text;
        std::uint64_t offset;
        std::uint64_t expected;
    };
    const std::vector<Case> cases = {
        {"abc\ndef\n", "abc\nXYZdef\n", 1, 1},           // in the prefix
        {"abc\ndef\n", "abc\nXYZdef\n", 5, 8},           // in the suffix
        {"ab\ncdef\ngh", "ab\nZZZZZZ\ngh", 6, 6},        // middle: same line and column
        {"ab\ncdef\ngh", "ab\nZ\ngh", 6, 4},             // middle: clamped to the shorter line
        {"a\nb\nc\nd", "a\r\nq", 4, 3},                  // middle: the new text has fewer lines
        {"x", "y", 99, 1},                               // past the end
    };
    for (const Case& c : cases) {
        const FormatTextEdit edit = text_edit_common_affixes(c.old_text, c.new_text);
        EXPECT_EQ(remap_offset_through_format_edit(edit, ByteOffset{c.offset}), ByteOffset{c.expected}) << c.old_text << " -> " << c.new_text;
    }
}

}  // namespace
}  // namespace nembra::core

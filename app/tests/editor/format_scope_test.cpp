#include "app/src/editor/format_scope.hpp"

#include <gtest/gtest.h>

namespace nembra::app {
namespace {

TEST(FormatScope, RangePositionsInEveryUnit) {
    // "é" is two bytes and one UTF-16 unit; the emoji four bytes and two units.
    const std::string text = "a\xC3\xA9\n\xF0\x9F\x98\x80x\nz";
    auto r = format_range_positions(text, 1, 9);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (FormatRange{0, 1, 1, 3, 1, 9, 1, 6}));

    struct Bad {
        uint64_t start, end;
        const char* message;
    } bad[] = {
        {5, 4, "format range starts at 5 after ending at 4"},
        {0, 99, "format range ends at 99, beyond document length 11"},
        {2, 4, "format range byte 2 is not a UTF-8 boundary"},
        {0, 6, "format range byte 6 is not a UTF-8 boundary"},
    };
    for (const Bad& b : bad) {
        auto e = format_range_positions(text, b.start, b.end);
        ASSERT_FALSE(e);
        EXPECT_EQ(e.error().text, b.message);
    }
}

// A range that reached the next line's first byte made clang-format reformat that line too.
TEST(FormatScope, CurrentLineEndsBeforeItsLineBreakAndClampsToTheLast) {
    struct Case {
        const char* text;
        uint64_t line, start, end;
    } cases[] = {
        {"one\ntwo\nthree", 1, 4, 7},
        {"one\ntwo\nthree", 2, 8, 13},
        {"one\ntwo\nthree", 9, 8, 13},
        {"one\r\ntwo\r\n", 0, 0, 3},  // before the CR of CR LF
        {"one\n\nthree", 1, 4, 4},      // an empty line is an empty range on it
    };
    for (const Case& c : cases) {
        core::Buffer b(c.text);
        auto scope = build_current_line_format_request(b, c.line);
        ASSERT_TRUE(scope);
        const auto& range = std::get<format_scope::CurrentLine>(*scope).range;
        EXPECT_EQ(range.start_byte, c.start) << c.line;
        EXPECT_EQ(range.end_byte, c.end) << c.line;
        EXPECT_EQ(range.end_line, range.start_line) << c.line;
    }
}

TEST(FormatScope, SelectionsByShape) {
    core::Buffer b("one\ntwo\nthr\xC3\xA9" "e\n");
    struct Case {
        SelectionShape shape;
        uint64_t anchor, cursor, start, end;
    } cases[] = {
        {SelectionShape::Characterwise, 5, 1, 1, 6},     // the later grapheme included
        {SelectionShape::Characterwise, 8, 11, 8, 13},   // ends after the two-byte é
        {SelectionShape::Characterwise, 1, 3, 1, 3},     // a selected line break is left out
        {SelectionShape::Linewise, 6, 1, 0, 7},          // whole lines, the last one's break left out
        {SelectionShape::Blockwise, 2, 9, 0, 14},
    };
    for (const Case& c : cases) {
        auto scope = build_selection_format_request(b, c.shape, core::ByteOffset{c.anchor}, core::ByteOffset{c.cursor});
        ASSERT_TRUE(scope) << scope.error().text;
        const auto& range = std::get<format_scope::Selection>(*scope).range;
        EXPECT_EQ(range.start_byte, c.start) << static_cast<int>(c.shape);
        EXPECT_EQ(range.end_byte, c.end) << static_cast<int>(c.shape);
    }
}

}  // namespace
}  // namespace nembra::app

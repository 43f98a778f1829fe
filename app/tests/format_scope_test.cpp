/*
 * Checks how formatting scopes become byte ranges: raw offsets are converted to lines, columns and
 * UTF-16 offsets, then ranges are built for the current line and for selections of three shapes.
 * Ends are exclusive, and the request tests unpack the variant alternative they expect before
 * comparing offsets.
 */
#include "app/src/formatting/format_scope.hpp"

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

TEST(FormatScope, CurrentLineTakesItsLineBreakAndClampsToTheLast) {
    core::Buffer b("one\ntwo\nthree");
    for (auto [line, start, end] : {std::tuple{1u, 4u, 8u}, {2u, 8u, 13u}, {9u, 8u, 13u}}) {
        auto scope = build_current_line_format_request(b, line);
        ASSERT_TRUE(scope);
        const auto& range = std::get<format_scope::CurrentLine>(*scope).range;
        EXPECT_EQ(range.start_byte, start) << line;
        EXPECT_EQ(range.end_byte, end) << line;
    }
}

TEST(FormatScope, SelectionsByShape) {
    // The literal is split because the hex escape would otherwise take the following e as another
    // digit.
    core::Buffer b("one\ntwo\nthr\xC3\xA9" "e\n");
    struct Case {
        SelectionShape shape;
        uint64_t anchor, cursor, start, end;
    } cases[] = {
        {SelectionShape::Characterwise, 5, 1, 1, 6},     // the later grapheme included
        {SelectionShape::Characterwise, 8, 11, 8, 13},   // ends after the two-byte é
        {SelectionShape::Linewise, 6, 1, 0, 8},          // whole lines, break included
        {SelectionShape::Blockwise, 2, 9, 0, 15},
    };
    for (const Case& c : cases) {
        auto scope = build_selection_format_request(b, c.shape, c.anchor, c.cursor);
        ASSERT_TRUE(scope) << scope.error().text;
        const auto& range = std::get<format_scope::Selection>(*scope).range;
        EXPECT_EQ(range.start_byte, c.start) << static_cast<int>(c.shape);
        EXPECT_EQ(range.end_byte, c.end) << static_cast<int>(c.shape);
    }
}

}  // namespace
}  // namespace nembra::app

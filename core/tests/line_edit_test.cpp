/*
 * Runs the line-editing commands on small buffers and compares the outcome. In the table a `|` in
 * the text marks the cursor before and after, and small wrappers turn each function into the
 * Command that testing::run_edit_case takes. The later tests call functions directly, because a
 * returned string, a byte range or the modified flag does not show in text with a cursor.
 */
#include "core/src/line_edit.hpp"

#include <gtest/gtest.h>

#include "core/tests/byte_range.hpp"
#include "core/tests/edit_table.hpp"

namespace nembra::core {
namespace {

using testing::Command;
using testing::EditCase;

// The lambda captures by value because it runs from the table, after this call has returned and
// its parameters are gone.
Command join(std::optional<uint64_t> n) {
    return [=](Buffer& b, Cursor& c, Registers&) { join_lines(b, c, n); };
}
Command toggle(std::optional<uint64_t> n) {
    return [=](Buffer& b, Cursor& c, Registers&) { toggle_case_at_cursor(b, c, n); };
}
Command replace(std::optional<uint64_t> n, char32_t ch) {
    return [=](Buffer& b, Cursor& c, Registers&) { replace_chars_at_cursor(b, c, n, ch); };
}
Command surround(uint64_t s, uint64_t e, char32_t ch) {
    return [=](Buffer& b, Cursor& c, Registers&) { surround_range(b, c, ByteOffset{s}, ByteOffset{e}, ch); };
}

// A join count is a number of lines: 3J removes two breaks, while 1J and 2J both remove one.
// Counts that are too large differ by command: J and ~ stop at the end of what is there, but r
// changes nothing, as r3 with two characters left shows. r counts clusters, so `e` with its
// combining accent becomes a single x.
TEST(LineEdits, Table) {
    const EditCase cases[] = {
        {"J indented", "f|oo\n    bar", join(std::nullopt), "foo| bar"},
        {"J trailing space", "|foo \nbar", join(std::nullopt), "foo |bar"},
        {"J trailing tab", "|foo\t\nbar", join(std::nullopt), "foo\t|bar"},
        {"J before )", "|foo\n  )", join(std::nullopt), "foo|)"},
        {"J empty line", "|\nbar", join(std::nullopt), "|bar"},
        {"J blank next", "|foo\n  \t\nx", join(std::nullopt), "fo|o\nx"},
        {"3J", "|a\nb\nc\nd", join(3), "a b| c\nd"},
        {"2J", "|a\nb\nc", join(2), "a| b\nc"},
        {"1J", "|a\nb\nc", join(1), "a| b\nc"},
        {"huge J stops at the end", "|a\r\nb\r\nc", join(UINT64_MAX), "a b| c"},
        {"J after a lone CR does nothing", "|a\rb", join(UINT64_MAX), "|a\rb"},
        {"J on the last line", "a\n|b", join(std::nullopt), "a\n|b"},
        {"J crlf", "|ä\r\n  ö\r\n", join(std::nullopt), "ä| ö\r\n"},
        {"~ count past the end", "|abC", toggle(10), "AB|c"},
        {"~ digit", "|1a", toggle(std::nullopt), "1|a"},
        {"~ non-ASCII keeps the first of a mapping", "|ßÉx", toggle(2), "Sé|x"},
        {"~ huge count", "a|b", toggle(UINT64_MAX), "a|B"},
        {"r3 too short", "a|bc", replace(3, U'x'), "a|bc"},
        {"r combining", "|e\xCC\x81z", replace(std::nullopt, U'x'), "|xz"},
        {"r2 wide", "|日本語", replace(2, U'ж'), "ж|ж語"},
        {"r huge count", "|ab", replace(UINT64_MAX, U'x'), "|ab"},
        {"surround (", "|foo", surround(0, 3, U'('), "|( foo )"},
        {"surround )", "|foo", surround(0, 3, U')'), "|(foo)"},
        {"surround quote", "x |foo", surround(2, 5, U'"'), "x |\"foo\""},
        {"surround non-ASCII", "|foo", surround(0, 3, U'«'), "|«foo«"},
        {"change surround", "(f|oo)", [](Buffer& b, Cursor& c, Registers&) {
             // An opening bracket pads the inside with spaces; the closing one in the surround
             // cases above does not.
             change_surround(b, c, BracketObject{}, U'[');
         }, "|[ foo ]"},
        {"change quotes to non-ASCII", "x \"ä|b\"", [](Buffer& b, Cursor& c, Registers&) {
             change_surround(b, c, QuoteObject{}, U'«');
         }, "x |«äb«"},
        {"delete surround", "a (f|oo) b", [](Buffer& b, Cursor& c, Registers&) {
             delete_surround(b, c, BracketObject{});
         }, "a |foo b"},
        {"delete surround without a pair", "f|oo", [](Buffer& b, Cursor& c, Registers&) {
             delete_surround(b, c, BracketObject{});
         }, "f|oo"},
        {"word object does nothing", "f|oo", [](Buffer& b, Cursor& c, Registers&) {
             change_surround(b, c, WordObject{}, U'(');
         }, "f|oo"},
    };
    for (const EditCase& c : cases) testing::run_edit_case(c);
}

TEST(LineEdits, SwapCaseAndTrimmedRange) {
    EXPECT_EQ(swap_case_text("aB1ßǅ"), "Ab1Sǅ");  // titlecase is neither upper nor lower
    EXPECT_EQ(swap_case_text("a\xff"), "A\xff");  // ill-formed bytes stay
    Buffer b("x\n  foo bar  \n   ");
    // The cursor at 3 is in the indent of the second line, which starts at 2; `foo bar` itself is
    // bytes 4 up to 11.
    EXPECT_EQ(line_trimmed_range(b, Cursor{ByteOffset{3}, GraphemeColumn{0}}), byte_range(4, 11));
    // A line of blanks gives an empty range at its end, 17, not at its start, 14.
    EXPECT_EQ(line_trimmed_range(b, Cursor{ByteOffset{15}, GraphemeColumn{0}}), byte_range(17, 17));
}

TEST(LineEdits, ToggleOfADigitStillMarksModified) {
    Buffer b("1");
    Cursor c;
    // Swapping `1` gives `1` again, so comparing the text could not show that an edit happened.
    toggle_case_at_cursor(b, c, std::nullopt);
    EXPECT_TRUE(b.modified);
}

}  // namespace
}  // namespace nembra::core

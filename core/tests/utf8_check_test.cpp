/*
 * Checks how ill-formed UTF-8 is reported, shown and kept. The error tests compare the message or
 * offset of the first bad sequence; the others follow a name through lossy display, an edit and
 * back to bytes, or through escaping.
 */
#include <gtest/gtest.h>

#include "core/src/utf8_check.hpp"

namespace nembra::core {
namespace {

TEST(Utf8Check, NamesTheFirstBadSequence) {
    struct Case {
        std::string_view bytes;
        const char* message;  // nullptr: valid
    };
    // A sequence is incomplete only when the text ends inside it. "\xE2\x82" followed by x is
    // invalid with 2 bytes, because x rules out any completion.
    const Case cases[] = {
        {"", nullptr},
        {"plain \r\n text", nullptr},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", nullptr},  // é € 😀
        {"ab\xE9x", "invalid utf-8 sequence of 1 bytes from index 2"},
        {"ab\xE9", "incomplete utf-8 byte sequence from index 2"},
        {"\xF0\x9F\x98", "incomplete utf-8 byte sequence from index 0"},
        {"\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
        {"\xC0\xAF", "invalid utf-8 sequence of 1 bytes from index 0"},      // overlong lead
        {"\xE0\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},  // overlong
        {"\xED\xA0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},  // surrogate
        {"\xF4\x90\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},  // past U+10FFFF
        {"\xE2\x82x", "invalid utf-8 sequence of 2 bytes from index 0"},
        {"a\xF0\x9F\x98x", "invalid utf-8 sequence of 3 bytes from index 1"},
        {"\xF5\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
    };
    for (const auto& c : cases) {
        auto e = first_utf8_error(c.bytes);
        if (!c.message) {
            EXPECT_FALSE(e) << e->message();
            continue;
        }
        // Fatal, since the next line dereferences the error.
        ASSERT_TRUE(e) << c.message;
        EXPECT_EQ(e->message(), c.message);
    }
}

// ASCII runs are skipped sixteen bytes at a time: a bad byte is found wherever the run ends.
TEST(Utf8Check, FindsTheBadByteAfterAnyLengthOfAscii) {
    // The lengths sit on and beside multiples of sixteen, so the bad byte falls last in a block,
    // first in the next, or in a short tail.
    for (std::size_t run : {15u, 16u, 17u, 31u, 32u, 33u, 100u}) {
        const std::string ascii(run, 'a');
        EXPECT_FALSE(first_utf8_error(ascii + "\xC3\xA9" + ascii)) << run;
        // E9 needs continuation bytes and x is none, so the valid part ends exactly at the run.
        auto bad = first_utf8_error(ascii + "\xE9x" + ascii);
        ASSERT_TRUE(bad) << run;
        EXPECT_EQ(bad->valid_up_to, run);
        auto cut = first_utf8_error(ascii + "\xF0\x9F");
        ASSERT_TRUE(cut) << run;
        EXPECT_EQ(cut->message(), "incomplete utf-8 byte sequence from index " + std::to_string(run));
    }
}

// A name shown with U+FFFD for its bad bytes and then edited keeps those bytes wherever the
// edit left the text as it was.
TEST(Utf8Check, EditingAShownNameKeepsTheBytesItCouldNotShow) {
    // The rows below are built from this shown form, hence the fatal check. In the row that adds
    // "-" and a second U+FFFD, the first one still stands for the byte FF, while the typed one
    // stays a real U+FFFD. In the last row one U+FFFD stands for two bytes, and both come back.
    const std::string shown = utf8_lossy("d\xffir");
    ASSERT_EQ(shown, "d\xEF\xBF\xBDir");
    struct Case {
        std::string original, edited, result;
    } cases[] = {
        {"d\xffir", shown + "2", "d\xffir2"},
        {"d\xffir", "x" + shown, "xd\xffir"},
        {"d\xffir", "dir", "dir"},
        {"d\xffir", "d\xEF\xBF\xBD-\xEF\xBF\xBDir", "d\xff-\xEF\xBF\xBDir"},
        {"\xe9t\xe9", "\xEF\xBF\xBDt\xC3\xA9", "\xe9t\xC3\xA9"},
        {"caf\xC3\xA9", "caf\xC3\xA9s", "caf\xC3\xA9s"},
        {"a\xF0\x9F", "a\xEF\xBF\xBD.txt", "a\xF0\x9F.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(edit_keeping_original_bytes(c.original, c.edited), c.result) << c.edited;
}

// Well-formed characters pass through unescaped; a truncated sequence gives one escape per byte.
TEST(Utf8Check, EscapedShowsEachBadByte) {
    EXPECT_EQ(utf8_escaped("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(utf8_escaped("d\xffir/\xF0\x9F"), "d\\xFFir/\\xF0\\x9F");
}

}  // namespace
}  // namespace nembra::core

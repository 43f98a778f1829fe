/*
 * Runs the word motions, the classification beneath them and the lookup of the word at a cursor
 * over tables of short texts. Each row builds a fresh Buffer, makes one call and compares the
 * answer with a written-out position, class or word. Positions are zero-based lines and grapheme
 * columns, so a letter with its combining mark takes one column however many bytes it has. A
 * motion moves between runs of one class, and the big flag joins letters and punctuation into one
 * class, which makes the runs longer.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/src/buffer.hpp"
#include "core/src/word.hpp"

namespace nembra::core {
namespace {

// Picks the function a row calls. A failure prints it as a number: 0 forward, 1 backward, 2 end.
enum class Scan { Forward, Backward, End };

// The table writes positions as plain numbers.
struct Pos {
    uint64_t line = 0;
    uint64_t col = 0;
};

// With big set, only blanks separate words: in "foo.bar baz" a forward scan from column 0 lands on
// 8 instead of stopping at the dot in column 3.
struct ScanCase {
    const char* text;
    Scan scan;
    bool big;
    Pos from;
    Pos to;
};

TEST(WordScan, Table) {
    const ScanCase cases[] = {
        {"foo.bar baz", Scan::Forward, false, {0, 0}, {0, 3}},
        {"foo.bar baz", Scan::Forward, false, {0, 3}, {0, 4}},
        {"foo.bar baz", Scan::Forward, false, {0, 4}, {0, 8}},
        {"foo.bar baz", Scan::Forward, true, {0, 0}, {0, 8}},
        {"foo\nbar", Scan::Forward, false, {0, 2}, {1, 0}},
        {"foo\nbar", Scan::End, false, {0, 2}, {1, 2}},
        {"a\n\nb", Scan::Forward, false, {0, 0}, {1, 0}},
        {"a\n\nb", Scan::Forward, false, {1, 0}, {2, 0}},
        {"a\n\nb", Scan::Backward, false, {2, 0}, {1, 0}},
        {"a\n\nb", Scan::End, false, {0, 0}, {1, 0}},
        // At the end of the buffer: the line-end position (callers clamp it).
        {"foo bar", Scan::Forward, false, {0, 6}, {0, 7}},
        {"foo bar", Scan::End, false, {0, 6}, {0, 7}},
        {"foo bar", Scan::Backward, false, {0, 0}, {0, 0}},
        {"foo bar", Scan::Backward, false, {0, 5}, {0, 4}},
        {"foo bar", Scan::End, false, {0, 0}, {0, 2}},
        // From leading blanks, b crosses the line break to the last word above.
        {"one two\n   x", Scan::Backward, false, {1, 2}, {0, 4}},
        {"x.y", Scan::Backward, false, {0, 2}, {0, 1}},
        {"x.y", Scan::Backward, true, {0, 2}, {0, 0}},
        {"x->y z", Scan::End, false, {0, 0}, {0, 2}},
        {"x->y z", Scan::End, true, {0, 0}, {0, 3}},
        // CR LF endings are not part of the line.
        {"ab\r\ncd", Scan::Forward, false, {0, 0}, {1, 0}},
        {"ab\r\ncd", Scan::End, false, {0, 1}, {1, 1}},
        // CJK ideographs are letters; U+3000 and U+00A0 are blanks.
        {"漢字\u3000かな", Scan::Forward, false, {0, 0}, {0, 3}},
        {"ab\u00a0cd", Scan::Forward, false, {0, 0}, {0, 3}},
        // A base letter with combining marks is one grapheme of its letter's class.
        {"e\u0301te x", Scan::Forward, false, {0, 0}, {0, 4}},
        {"e\u0301te x", Scan::End, false, {0, 0}, {0, 2}},
        // An emoji ZWJ sequence is one punctuation grapheme.
        {"ab\U0001F469\u200D\U0001F4BBcd", Scan::Forward, false, {0, 0}, {0, 2}},
        {"ab\U0001F469\u200D\U0001F4BBcd", Scan::Forward, false, {0, 2}, {0, 3}},
        {"ab\U0001F469\u200D\U0001F4BBcd", Scan::Forward, true, {0, 0}, {0, 5}},
    };
    for (const ScanCase& c : cases) {
        Buffer b(c.text);
        const LineIndex line{c.from.line};
        const GraphemeColumn col{c.from.col};
        LineCol got = c.scan == Scan::Forward    ? word_forward(b, line, col, c.big)
                      : c.scan == Scan::Backward ? word_backward(b, line, col, c.big)
                                                 : word_end(b, line, col, c.big);
        // Rows have no names, so the message repeats the text, scan, flag and start to tell which
        // one failed.
        EXPECT_EQ(got, (LineCol{LineIndex{c.to.line}, GraphemeColumn{c.to.col}}))
            << c.text << " scan " << static_cast<int>(c.scan) << " big " << c.big << " from (" << c.from.line << ","
            << c.from.col << ") got (" << got.line.value() << "," << got.col.value() << ")";
    }
}

// Classes reach beyond ASCII: accented, Cyrillic and CJK letters and the digit U+0663 are Word,
// while the control character U+0001 is Punctuation, not Blank.
TEST(WordClass, OfCodePoints) {
    // Only the class without the big flag is written down; the loop derives the other from it.
    struct Case {
        char32_t c;
        WordClass small;
    };
    const Case cases[] = {
        {U'a', WordClass::Word},         {U'Z', WordClass::Word},         {U'7', WordClass::Word},
        {U'_', WordClass::Word},         {U'.', WordClass::Punctuation},  {U'\x01', WordClass::Punctuation},
        {U'é', WordClass::Word},         {U'ß', WordClass::Word},         {U'ж', WordClass::Word},
        {U'漢', WordClass::Word},        {U'\u0663', WordClass::Word},    {U'\u00a7', WordClass::Punctuation},
        {U'\u2014', WordClass::Punctuation}, {U'\u00b7', WordClass::Punctuation}, {U'\U0001F600', WordClass::Punctuation},
        {U' ', WordClass::Blank},        {U'\t', WordClass::Blank},       {U'\u00a0', WordClass::Blank},
        {U'\u3000', WordClass::Blank},   {U'\u2028', WordClass::Blank},   {U'\u0085', WordClass::Blank},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grapheme_word_class(c.c, false), c.small) << static_cast<uint32_t>(c.c);
        // Big merges Punctuation into Word and leaves Blank alone: '.' becomes Word, U+3000 stays
        // Blank.
        WordClass big = c.small == WordClass::Blank ? WordClass::Blank : WordClass::Word;
        EXPECT_EQ(grapheme_word_class(c.c, true), big) << static_cast<uint32_t>(c.c);
    }
}

// A position need not hold a grapheme. In "ab" column 2 is just past the text and reads as Blank,
// while an empty line gives EmptyLine at column 0 and equally at column 9.
TEST(WordClass, AtPositions) {
    Buffer b("ab\n\nx");
    EXPECT_EQ(word_class_at(b, LineIndex{0}, GraphemeColumn{0}, false), WordClass::Word);
    EXPECT_EQ(word_class_at(b, LineIndex{0}, GraphemeColumn{2}, false), WordClass::Blank);  // line end
    EXPECT_EQ(word_class_at(b, LineIndex{1}, GraphemeColumn{0}, false), WordClass::EmptyLine);
    EXPECT_EQ(word_class_at(b, LineIndex{1}, GraphemeColumn{9}, false), WordClass::EmptyLine);
}

// The lookup takes the whole run around the cursor, so column 7, the 'a' of "bar", still gives
// "bar". From a blank it searches forward only: column 0 of "  foo(bar)" finds "foo", but column 3
// of "foo   " finds nothing although a word stands before it.
TEST(WordUnderCursor, Table) {
    struct Case {
        const char* text;
        uint64_t col;
        std::optional<std::string> word;
    };
    const Case cases[] = {
        {"  foo(bar)", 0, "foo"},
        {"  foo(bar)", 5, "("},
        {"  foo(bar)", 7, "bar"},
        {"  foo(bar)", 99, ")"},  // clamped to the last grapheme
        {"    ", 1, std::nullopt},
        {"foo   ", 3, std::nullopt},
        {"", 0, std::nullopt},
        {"a -> b", 2, "->"},
        {"x e\u0301t\u00e9 y", 2, "e\u0301t\u00e9"},
        {"\u3000漢字", 0, "漢字"},
    };
    for (const Case& c : cases) {
        Buffer b(c.text);
        // The column goes in unclamped, since bringing 99 back to the last grapheme is part of
        // what is tested. The word comes back with its original code points, combining marks
        // included.
        EXPECT_EQ(word_under_cursor(b, LineIndex{0}, GraphemeColumn{c.col}), c.word) << c.text << " col " << c.col;
    }
}

}  // namespace
}  // namespace nembra::core

/*
 * Runs text_object_range over a table of small texts and the two bracket scanners over one mixed
 * string. Each row builds its own buffer, asks for the object at a line and grapheme column, and
 * turns the returned byte range back into text, so rows compare what would be selected instead of
 * raw offsets. The scanner test works a level lower, with byte offsets in and out.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/src/buffer.hpp"
#include "core/src/textobject.hpp"

namespace nembra::core {
namespace {

// One row of the table, filled by position. For the last field an empty string and nothing differ:
// `()` has an inner object that is empty, while a text without quotes has no object.
struct Case {
    const char* text;
    uint64_t line;
    uint64_t col;
    TextObject object;
    bool around;
    // Left empty when no count is given. A huge count selects as much of the line as there is for
    // words, but finds no object for brackets, since that many enclosing pairs do not exist.
    std::optional<uint64_t> count;
    std::optional<std::string> selected;  // the text of the range, nothing for no object
};

// The order check is non-fatal, so a reversed range is reported and the text is still fetched for
// the comparison.
std::optional<std::string> selected(const Buffer& b, const Case& c) {
    auto r = text_object_range(b, LineIndex{c.line}, GraphemeColumn{c.col}, c.object, c.around, c.count);
    if (!r) return std::nullopt;
    EXPECT_LE(r->first, r->second);
    return b.text_range(r->first, r->second);
}

// With false, punctuation ends a word, so "a.b c" at column 0 gives "a"; with true only blanks do,
// which gives "a.b".
constexpr WordObject kWord{false};
constexpr WordObject kBigWord{true};
constexpr QuoteObject kDouble{U'"'};
constexpr BracketObject kParen{U'(', U')'};
constexpr BracketObject kBrace{U'{', U'}'};

TEST(TextObject, Table) {
    const Case cases[] = {
        // Words with counts; a blank run counts as a run.
        {"foo  bar", 0, 0, kWord, false, {}, "foo"},
        {"foo  bar", 0, 0, kWord, true, {}, "foo  "},
        {"foo  bar", 0, 0, kWord, false, 2, "foo  "},
        {"foo  bar", 0, 0, kWord, false, 3, "foo  bar"},
        {"foo  bar", 0, 0, kWord, false, 1000000000000, "foo  bar"},
        {"foo  bar", 0, 0, kWord, true, 2, "foo  bar"},
        {"foo  bar", 0, 3, kWord, false, {}, "  "},
        {"foo  bar", 0, 3, kWord, true, {}, "  bar"},
        {"foo  bar", 0, 6, kWord, true, {}, "  bar"},  // last word takes the blanks before it
        {"foo  bar", 0, 99, kWord, false, {}, "bar"},  // column clamped
        {"a.b c", 0, 0, kWord, false, {}, "a"},
        {"a.b c", 0, 0, kBigWord, false, {}, "a.b"},
        {"a.b c", 0, 0, kBigWord, true, {}, "a.b "},
        {"x\n\ny", 1, 0, kWord, false, {}, ""},
        {"x\n\ny", 1, 0, kWord, true, 5, ""},
        {"ab\r\ncd", 0, 1, kWord, true, {}, "ab"},  // the line ending is not a blank run
        {"漢字\u3000かな", 0, 0, kWord, true, {}, "漢字\u3000"},
        {"e\u0301e x", 0, 1, kWord, false, {}, "e\u0301e"},
        {"a \U0001F469\u200D\U0001F4BB b", 0, 2, kWord, false, {}, "\U0001F469\u200D\U0001F4BB"},
        // Quotes: pairs from the line start, the first pair closing at or after the cursor.
        {R"(say "hi" and "yo")", 0, 0, kDouble, false, {}, "hi"},
        {R"(say "hi" and "yo")", 0, 10, kDouble, false, {}, "yo"},
        {R"(say "hi" and "yo")", 0, 0, kDouble, true, {}, R"("hi" )"},
        {R"(say "hi" and "yo")", 0, 7, kDouble, false, {}, "hi"},  // on the closing quote
        {R"(say "hi" and "yo")", 0, 13, kDouble, true, {}, R"( "yo")"},  // no blanks after: take those before
        {R"(a "b" c " d)", 0, 0, kDouble, false, {}, "b"},
        {R"(a "b" c " d)", 0, 6, kDouble, false, {}, std::nullopt},
        {R"(no quotes)", 0, 0, kDouble, false, {}, std::nullopt},
        {"x \"\" y", 0, 0, kDouble, false, {}, ""},
        {"\"a\"\n\"b\"", 1, 0, kDouble, false, {}, "b"},  // the cursor line only
        {"«a» b", 0, 0, QuoteObject{U'»'}, false, {}, std::nullopt},  // one quote only
        {"«a« b", 0, 0, QuoteObject{U'«'}, false, {}, "a"},
        // Brackets, nesting and counts.
        {"f(a, g(b), c)", 0, 7, kParen, false, {}, "b"},
        {"f(a, g(b), c)", 0, 7, kParen, false, 2, "a, g(b), c"},
        {"f(a, g(b), c)", 0, 7, kParen, true, 2, "(a, g(b), c)"},
        {"f(a, g(b), c)", 0, 7, kParen, false, 3, std::nullopt},
        {"f(a, g(b), c)", 0, 7, kParen, false, 1000000000000, std::nullopt},
        {"f(a, g(b), c)", 0, 1, kParen, false, {}, "a, g(b), c"},  // on the opening bracket
        {"f(a, g(b), c)", 0, 12, kParen, false, {}, "a, g(b), c"},  // on the closing bracket
        {"f(a, g(b), c)", 0, 0, kParen, false, {}, std::nullopt},
        {"()", 0, 0, kParen, false, {}, ""},
        {"()", 0, 0, kParen, true, {}, "()"},
        {"if x {\n    y;\n}", 0, 5, kBrace, false, {}, "\n    y;\n"},
        {"if x {\n    y;\n}", 2, 0, kBrace, true, {}, "{\n    y;\n}"},
        {"if x {\r\n  y;\r\n}", 1, 2, kBrace, false, {}, "\r\n  y;\r\n"},
        {"f(\"(\", x)", 0, 7, kParen, false, {}, "\", x"},  // a bracket inside a string counts
        {"f(a]", 0, 2, BracketObject{U'[', U']'}, false, {}, std::nullopt},
        {"「漢字」", 0, 1, BracketObject{U'「', U'」'}, false, {}, "漢字"},
        {"「漢字」", 0, 0, BracketObject{U'「', U'」'}, true, {}, "「漢字」"},
        {"|a|", 0, 1, BracketObject{U'|', U'|'}, false, {}, std::nullopt},  // same open and close
    };
    // A failing row does not stop the others. The object is shown by its index because that number
    // is enough to tell words, quotes and brackets apart.
    for (const Case& c : cases) {
        Buffer b(c.text);
        EXPECT_EQ(selected(b, c), c.selected) << c.text << " at (" << c.line << "," << c.col << ") object "
                                              << c.object.index() << " around " << c.around;
    }
}

// Byte places in the text: ( at 0, [ at 3, ) at 5, ] at 8, ( at 10, ) at 12 and 13.
TEST(BracketScan, CountsOnlyThePair) {
    Buffer b("(a [b) c] (d))");
    // The [ at 3 neither opens a level nor blocks the scan.
    EXPECT_EQ(find_close_bracket_forward(b, ByteOffset{1}, U'(', U')'), ByteOffset{5});
    EXPECT_EQ(find_open_bracket_backward(b, ByteOffset{5}, U'(', U')'), ByteOffset{0});
    // The ( at 10 raises the depth and the ) at 12 lowers it again, so the answer is 13.
    EXPECT_EQ(find_close_bracket_forward(b, ByteOffset{6}, U'(', U')'), ByteOffset{13});
    // The backward scan leaves out its starting byte: the ( at 0 is not found from 0. Byte 14 on
    // the next line is the end of the text.
    EXPECT_EQ(find_open_bracket_backward(b, ByteOffset{0}, U'(', U')'), std::nullopt);
    EXPECT_EQ(find_close_bracket_forward(b, ByteOffset{14}, U'(', U')'), std::nullopt);
    EXPECT_EQ(find_open_bracket_backward(b, ByteOffset{8}, U'[', U']'), ByteOffset{3});
}

}  // namespace
}  // namespace nembra::core

/*
 * Runs cursor motions over small buffers and compares the landing place, given as a zero-based
 * line and grapheme column. A table drives apply_motion through sequences of steps on one cursor,
 * so the desired column left by one step affects the next. Further tests cover very long lines,
 * the first non-blank column, and the lower-level cursor functions called directly. Much of the
 * data is about limits: huge counts, empty lines, CR LF endings and clusters of several code
 * points.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/line_columns.hpp"
#include "core/src/motion.hpp"

namespace nembra::core {
namespace {

// Goes from line and column to a byte and then through normal-mode placement, which also sets the
// desired column. A start column therefore acts as the column that later vertical moves try to
// keep.
Cursor at(const Buffer& b, uint64_t line, uint64_t col) {
    Cursor c;
    place_cursor_normal(c, b, b.line_col_to_byte(LineIndex{line}, GraphemeColumn{col}));
    return c;
}

// The tables write positions as plain numbers.
struct Pos {
    uint64_t line = 0;
    uint64_t col = 0;
};
LineCol lc(Pos p) { return {LineIndex{p.line}, GraphemeColumn{p.col}}; }

// A missing count isn't the same as a count of 1: LastLine without one goes to the last line,
// while with one it goes to the line of that number. In the tables an empty pair of braces in the
// second place means no count.
struct Step {
    Motion motion;
    std::optional<uint64_t> count;
    Pos expect;
};

struct Case {
    const char* name;
    const char* text;
    Pos start;
    std::vector<Step> steps;  // applied in order, each checked
};

// Far more than any line, word or column count in these texts, so motions have to stop at a
// boundary. It also makes code that loops once per count impractically slow.
constexpr uint64_t kHuge = 1000000000000;

// Motions treat a count that is too large in two ways. Word, line and column motions go as far as
// they can, so 3w in "foo bar" ends on column 6, the last character. A character search that can't
// find enough targets doesn't move at all: with two commas in "a,b,c", 3f, stays at 0 while 2f,
// reaches 3.
TEST(ApplyMotion, Table) {
    using namespace motion;
    // In the first case column 10 is clamped to 2 on "xyz", but 10 stays the desired column and is
    // reached again a line further down. LineEnd stores the column it reached, so from "abc" the
    // next Down lands on 2 in the longer line. FindChar takes the character, then forward, then
    // till. MatchingBracket looks ahead on the line for its first bracket: from column 0 of "if
    // (a[1]) {" it finds the one at 3 and jumps to its partner at 8.
    const Case cases[] = {
        {"down keeps the desired column through a short line",
         "0123456789abc\nxyz\n0123456789abc",
         {0, 10},
         {{Down{}, {}, {1, 2}}, {Down{}, {}, {2, 10}}, {Up{}, 2, {0, 10}}}},
        {"down and up land on whole clusters, the last one of a shorter line, the start of an empty one",
         "abcdef\nxe\u0301y\u0301z\n\nab\r\nq",
         {0, 3},
         {{Down{}, {}, {1, 3}}, {Down{}, {}, {2, 0}}, {Down{}, {}, {3, 1}}, {Down{}, {}, {4, 0}}, {Up{}, 3, {1, 3}}}},
        {"$ then j keeps the numeric column", "abc\nabcdefgh", {0, 0}, {{LineEnd{}, {}, {0, 2}}, {Down{}, {}, {1, 2}}}},
        {"$ with a count goes down", "ab\nabcd\nx", {0, 0}, {{LineEnd{}, 2, {1, 3}}, {LineEnd{}, kHuge, {2, 0}}}},
        {"3w on the last line clamps at the end", "foo bar", {0, 0}, {{WordForward{}, 3, {0, 6}}}},
        {"w with a huge count stops at the end", "a b\nc d", {0, 0}, {{WordForward{}, kHuge, {1, 2}}}},
        {"b and e with huge counts", "a b\nc d", {1, 2},
         {{WordBackward{}, kHuge, {0, 0}}, {WordEnd{}, kHuge, {1, 2}}}},
        {"a count of 0 for a word motion does nothing", "a b", {0, 0}, {{WordForward{}, 0, {0, 0}}}},
        {"W skips punctuation", "a.b c", {0, 0}, {{WordForward{true}, {}, {0, 4}}}},
        {"h and l clamp in the line", "abc\ndef", {0, 1},
         {{Right{}, kHuge, {0, 2}}, {Left{}, kHuge, {0, 0}}, {Right{}, 1, {0, 1}}}},
        {"l never reaches the line ending", "ab\r\ncd", {0, 0}, {{Right{}, 5, {0, 1}}}},
        {"vertical counts saturate", "a\nb\nc", {1, 0},
         {{Down{}, UINT64_MAX, {2, 0}}, {Up{}, UINT64_MAX, {0, 0}}}},
        {"5G in a 3-line buffer", "a\nb\n  c", {0, 0}, {{LastLine{}, 5, {2, 2}}}},
        {"G and gg", "  a\nb\nc", {1, 0}, {{LastLine{}, {}, {2, 0}}, {FirstLine{}, {}, {0, 2}}}},
        {"gg with a count", "a\nb\nc", {0, 0}, {{FirstLine{}, 2, {1, 0}}, {FirstLine{}, kHuge, {2, 0}}}},
        {"0 and ^", "  ab", {0, 3}, {{LineStart{}, {}, {0, 0}}, {FirstNonBlank{}, 9, {0, 2}}}},
        {"paragraphs", "a\nb\n\nc", {0, 0},
         {{ParagraphForward{}, {}, {2, 0}},
          {ParagraphForward{}, {}, {3, 0}},
          {ParagraphBackward{}, {}, {2, 0}},
          {ParagraphBackward{}, {}, {0, 0}}}},
        {"consecutive empty lines are separate stops", "a\n\n\nb", {0, 0},
         {{ParagraphForward{}, {}, {1, 0}}, {ParagraphForward{}, {}, {2, 0}}, {ParagraphForward{}, kHuge, {3, 0}}}},
        {"a line of blanks is not empty", "a\n  \nb", {0, 0}, {{ParagraphForward{}, {}, {2, 0}}}},
        {"paragraph with a huge count", "a\n\nb\n\nc", {4, 0}, {{ParagraphBackward{}, kHuge, {0, 0}}}},
        {"empty lines with CR LF", "a\r\n\r\nb", {0, 0}, {{ParagraphForward{}, {}, {1, 0}}}},
        {"f with counts", "a,b,c", {0, 0},
         {{FindChar{U',', true, false}, 3, {0, 0}}, {FindChar{U',', true, false}, 2, {0, 3}}}},
        {"t right before the target stays", "a,b,c", {0, 0}, {{FindChar{U',', true, true}, {}, {0, 0}}}},
        {"t and T", "a,b,c", {0, 2},
         {{FindChar{U',', true, true}, {}, {0, 2}},
          {FindChar{U'c', true, true}, {}, {0, 3}},
          {FindChar{U'a', false, true}, {}, {0, 1}},
          {FindChar{U',', false, false}, {}, {0, 1}}}},
        {"F with a count", "a,b,c,d", {0, 6}, {{FindChar{U',', false, false}, 2, {0, 3}}}},
        {"f does not cross lines", "ab\nx", {0, 0}, {{FindChar{U'x', true, false}, {}, {0, 0}}}},
        {"f on a letter with combining marks", "xe\u0301e", {0, 0}, {{FindChar{U'e', true, false}, 2, {0, 2}}}},
        {"f over CJK and emoji", "漢\U0001F469\u200D\U0001F4BB字字", {0, 0},
         {{FindChar{U'字', true, false}, 2, {0, 3}}, {FindChar{U'漢', false, true}, {}, {0, 1}}}},
        {"f with a huge count", "a,b", {0, 0}, {{FindChar{U',', true, false}, kHuge, {0, 0}}}},
        {"% from before a bracket", "if (a[1]) {\n  x\n}", {0, 0},
         {{MatchingBracket{}, {}, {0, 8}}, {MatchingBracket{}, {}, {0, 3}}}},
        {"% across lines both ways", "if (a[1]) {\n  x\n}", {0, 10},
         {{MatchingBracket{}, {}, {2, 0}}, {MatchingBracket{}, {}, {0, 10}}}},
        {"% without a bracket after the cursor", "(a) b", {0, 3}, {{MatchingBracket{}, {}, {0, 3}}}},
        {"% ignores angle brackets", "<a>", {0, 0}, {{MatchingBracket{}, {}, {0, 0}}}},
        {"% with an unmatched bracket", "(a", {0, 0}, {{MatchingBracket{}, {}, {0, 0}}}},
        {"% on an empty line", "\n()", {0, 0}, {{MatchingBracket{}, {}, {0, 0}}}},
        {"% counts brackets in strings", "f(\")\")", {0, 1}, {{MatchingBracket{}, {}, {0, 3}}}},
        {"word motions over U+3000 and CJK", "漢字\u3000かな x", {0, 0},
         {{WordForward{}, {}, {0, 3}}, {WordEnd{}, {}, {0, 4}}, {WordForward{}, {}, {0, 6}}, {WordBackward{}, 2, {0, 0}}}},
    };
    for (const Case& c : cases) {
        Buffer b(c.text);
        // The cursor is set once per case and not between steps, so after a wrong step the later
        // failures of the same case may just be its consequence.
        Cursor cur = at(b, c.start.line, c.start.col);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            apply_motion(cur, b, s.motion, s.count);
            EXPECT_EQ(cursor_line_col(cur, b), lc(s.expect)) << c.name << ", step " << i;
        }
    }
}

// Down from column 4 lands on column 1 of "ab" while 4 is still desired. Left then moves from the
// real column 1 to 0 and makes 0 the desired one, so the next Down arrives at column 0 of the last
// line rather than 4. LineEnd finally stores 5.
TEST(ApplyMotion, HorizontalMovesSetTheDesiredColumn) {
    Buffer b("abcdef\nab\nabcdef");
    Cursor c = at(b, 0, 4);
    apply_motion(c, b, motion::Down{}, {});
    EXPECT_EQ(c.desired_col, GraphemeColumn{4});
    apply_motion(c, b, motion::Left{}, {});  // from the clamped column 1
    EXPECT_EQ(c.desired_col, GraphemeColumn{0});
    apply_motion(c, b, motion::Down{}, {});
    EXPECT_EQ(cursor_line_col(c, b), lc({2, 0}));
    apply_motion(c, b, motion::LineEnd{}, {});
    EXPECT_EQ(c.desired_col, GraphemeColumn{5});
}

// On a line long enough to be walked from column marks, moves land where counting the line's
// clusters from its start puts them: around the marks, on the last cluster, and past it.
TEST(ApplyMotion, MovesAlongAVeryLongLineCountClustersAsFromItsStart) {
    // The repeated piece takes 23 bytes but makes 12 clusters: a letter with a combining mark, a
    // CJK character and a flag built from two code points are among them. Bytes, code points and
    // columns thus drift apart, and mistaking one for another shows up quickly.
    std::string line;
    while (line.size() < 3 * kMarkedLineBytes)
        line += "ab\tc e\xCC\x81 \xE4\xB8\xAD\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7 x;";
    // The long line appears twice, once at byte 0 and once after other lines, so an offset that is
    // wrongly taken as relative to the buffer instead of the line would show on the second copy.
    const Buffer b(line + "\nshort\n" + line);
    const uint64_t last = count_graphemes(b.chunks(), 0, line.size()) - 1;
    // The byte of a column by a walk of the line's clusters from its start.
    const auto byte_of = [&](uint64_t line_start, uint64_t col) {
        // After col calls of next the position is the start of that cluster. Stepping one by one
        // is slow but simple, which makes it a fit reference for the motions under test.
        GraphemeCursor clusters(b.chunks(), line_start, line_start + line.size());
        for (uint64_t k = 0; k < col; ++k) clusters.next();
        return ByteOffset{clusters.position()};
    };
    struct Move {
        uint64_t from;
        uint64_t count;
        bool right;
        uint64_t expect;
    };
    // The columns 4095 + 2 and 4097 - 4097 both cross 4096. The rows built from last assume a long
    // line: last - 70000 is unsigned and would wrap if the line had fewer than 70001 clusters, so
    // a change to the line length or the repeated piece must keep that true.
    const Move moves[] = {
        {0, 1, true, 1},
        {0, 5000, true, 5000},
        {4095, 2, true, 4097},
        {last / 2, 9000, true, last / 2 + 9000},
        {last - 3, 3, true, last},
        {last - 3, 10, true, last},
        {last, 1, true, last},
        {0, kHuge, true, last},
        {last, 1, false, last - 1},
        {last, 70000, false, last - 70000},
        {4097, 4097, false, 0},
        {10, 11, false, 0},
    };
    for (const uint64_t start : {uint64_t{0}, b.line_to_byte(LineIndex{2}).value()}) {
        for (const Move& m : moves) {
            Cursor c;
            place_cursor_normal(c, b, byte_of(start, m.from));
            // Right and Left are different types, so both branches are wrapped in Motion to give
            // the conditional one common type.
            apply_motion(c, b, m.right ? Motion{motion::Right{}} : Motion{motion::Left{}}, m.count);
            EXPECT_EQ(c.byte, byte_of(start, m.expect)) << m.from << (m.right ? " + " : " - ") << m.count;
            // The desired column is the one reached, not the one asked for: 10 to the right from
            // last - 3 stores last.
            EXPECT_EQ(c.desired_col, GraphemeColumn{m.expect}) << m.from;
        }
    }
    // Down from the short line keeps the column; a column past the long line's end lands on its
    // last cluster.
    Cursor c;
    place_cursor_normal(c, b, b.line_to_byte(LineIndex{1}) + 3);
    apply_motion(c, b, motion::Down{}, {});
    EXPECT_EQ(c.byte, byte_of(b.line_to_byte(LineIndex{2}).value(), 3));
    // The column is written straight into the cursor to ask for one no line has. Two lines up is
    // the first long line, where the landing place is clamped to its last cluster.
    c.desired_col = GraphemeColumn{kHuge};
    apply_motion(c, b, motion::Up{}, 2);
    EXPECT_EQ(c.byte, byte_of(0, last));
}

TEST(FirstNonBlank, Table) {
    struct Case {
        const char* text;
        uint64_t col;
    };
    // A line made up of blanks gives its last column, so four spaces yield 3 and two no-break
    // spaces yield 1, and an empty line gives 0. The CR LF doesn't count as a column.
    const Case cases[] = {{"    ", 3}, {"", 0}, {"\u3000x", 1}, {"\t a", 2}, {"\u00a0\u00a0", 1}, {"x", 0}, {"  \r\n", 1}};
    for (const Case& c : cases) EXPECT_EQ(first_non_blank_col(Buffer(c.text), LineIndex{0}), GraphemeColumn{c.col}) << c.text;
}

TEST(CursorMoves, PlaceAndInsertPositions) {
    // The bytes are a 0, b 1, é 2 to 3, CR LF 4 to 5, x 6, y 7 and the last line break 8; an empty
    // line follows at 9. Normal-mode placement on byte 4 steps back to é, while insert-mode
    // placement further down may rest there as column 3.
    Buffer b("ab\u00e9\r\nxy\n");
    Cursor c;
    place_cursor_normal(c, b, ByteOffset{4});  // on the line ending
    EXPECT_EQ(c.byte.value(), 2u);
    EXPECT_EQ(c.desired_col, GraphemeColumn{2});
    place_cursor_normal(c, b, b.end_byte());  // the empty last line
    EXPECT_EQ(cursor_line_col(c, b), lc({2, 0}));
    place_cursor_normal(c, b, ByteOffset{9999});  // past the end: clamped
    EXPECT_EQ(c.byte.value(), b.len_bytes());

    Buffer marks("xe\u0301y");
    // The e starts at byte 1 and its combining mark at byte 2, so the cursor is moved back to 1.
    place_cursor_normal(c, marks, ByteOffset{2});  // inside a cluster: that cluster
    EXPECT_EQ(c.byte.value(), 1u);
    EXPECT_EQ(c.desired_col, GraphemeColumn{1});

    set_cursor_byte(c, b, ByteOffset{4});  // Insert mode: unchanged
    EXPECT_EQ(c.byte.value(), 4u);
    EXPECT_EQ(c.desired_col, GraphemeColumn{3});

    c = at(b, 0, 2);
    move_cursor_right_one(c, b);
    EXPECT_EQ(c.byte.value(), 4u);
    move_cursor_right_one(c, b);  // already past the last grapheme
    EXPECT_EQ(c.byte.value(), 4u);
    EXPECT_EQ(c.desired_col, GraphemeColumn{3});

    c = at(b, 1, 0);
    // Lands one past the last cluster, on byte 8. The call to move_cursor_to_line_end below stops
    // on the last cluster instead, and its count of 0 stays on the same line.
    move_cursor_past_line_end(c, b);
    EXPECT_EQ(c.byte.value(), 8u);
    EXPECT_EQ(c.desired_col, GraphemeColumn{2});

    c = at(b, 0, 0);
    move_cursor_to_line_end(c, b, 0);
    EXPECT_EQ(cursor_line_col(c, b), lc({0, 2}));
    move_cursor_right_in_line(c, b, UINT64_MAX);
    EXPECT_EQ(cursor_line_col(c, b), lc({0, 2}));
    move_cursor_left_in_line(c, b, 1);
    EXPECT_EQ(cursor_line_col(c, b), lc({0, 1}));

    // Line numbers start at 1, so 2 means index 1. The number 0 is taken as the first line, and
    // one past the end goes to the last line, here the empty one at index 2.
    goto_line(c, b, line_of_number(0));
    EXPECT_EQ(cursor_line_col(c, b), lc({0, 0}));
    goto_line(c, b, line_of_number(2));
    EXPECT_EQ(cursor_line_col(c, b), lc({1, 0}));
    goto_line(c, b, line_of_number(UINT64_MAX));
    EXPECT_EQ(cursor_line_col(c, b), lc({2, 0}));
}

// The commas are at 1 and 3. After the failed search the cursor is still at 0, then goes to 3;
// till backward stops just right of the comma at 1, on 2; and till forward stops just left of the
// c at 4, on 3.
TEST(CursorMoves, FindReportsWhetherItMoved) {
    Buffer b("a,b,c");
    Cursor c = at(b, 0, 0);
    EXPECT_FALSE(find_char_forward(c, b, 3, U','));
    EXPECT_EQ(c.byte.value(), 0u);
    EXPECT_TRUE(find_char_forward(c, b, 2, U','));
    EXPECT_EQ(c.byte.value(), 3u);
    EXPECT_TRUE(till_char_backward(c, b, 1, U','));
    EXPECT_EQ(c.byte.value(), 2u);
    EXPECT_FALSE(find_char_backward(c, b, 1, U'z'));
    EXPECT_TRUE(till_char_forward(c, b, 1, U'c'));
    EXPECT_EQ(c.byte.value(), 3u);
}

}  // namespace
}  // namespace nembra::core

#include "core/src/line_columns.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/indent.hpp"
#include "core/src/line_graphemes.hpp"

namespace nembra::core {
namespace {

// A long line of every kind of cluster the marks must count: tabs, combining marks, wide text,
// flags, an emoji ZWJ sequence.
std::string mixed_long_line() {
    std::string s;
    while (s.size() < 3 * kMarkedLineBytes)
        s += "ab\tc e\xCC\x81 \xE4\xB8\xAD\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7 \xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB x;";
    return s;
}

// Every mark a query on the line can return agrees with a walk from the line's start.
void expect_marks_agree(const Buffer& buffer, std::uint64_t line, std::uint64_t tab, const std::string& label) {
    const auto [start_byte, end_byte] = buffer.line_content_range(LineIndex{line});
    const std::uint64_t start = start_byte.value(), end = end_byte.value();
    for (std::uint64_t at = start; at <= end; at += (end - start) / 23 + 1) {
        const ColumnMark m = column_mark_before(buffer, LineIndex{line}, ColumnUnit::Offset, at, tab);
        ASSERT_LE(m.offset, at) << label;
        ASSERT_LE(at - m.offset, 8 * 1024) << label;
        ASSERT_TRUE(is_grapheme_boundary(buffer.chunks(), m.offset)) << label << " at " << m.offset;
        ASSERT_EQ(m.graphemes, count_graphemes(buffer.chunks(), start, m.offset)) << label << " at " << m.offset;
        ASSERT_EQ(m.cells, display_width_with_tabs(buffer.text_range(ByteOffset{start}, ByteOffset{m.offset}), tab))
            << label << " at " << m.offset;
        EXPECT_EQ(column_mark_before(buffer, LineIndex{line}, ColumnUnit::Graphemes, m.graphemes, tab), m) << label;
    }
    // The buffer's grapheme columns, which go through the marks.
    const ByteOffset middle = buffer.floor_char_boundary(ByteOffset{start + (end - start) / 2});
    const std::uint64_t graphemes = count_graphemes(buffer.chunks(), start, middle.value());
    EXPECT_EQ(buffer.line_len_graphemes(LineIndex{line}).value(), count_graphemes(buffer.chunks(), start, end)) << label;
    if (is_grapheme_boundary(buffer.chunks(), middle.value())) {
        EXPECT_EQ(buffer.byte_to_line_col(middle), std::pair(LineIndex{line}, GraphemeColumn{graphemes})) << label;
        EXPECT_EQ(buffer.line_col_to_byte(LineIndex{line}, GraphemeColumn{graphemes}), middle) << label;
    }
}

// Edits in a row on a buffer whose line 1 is long; after each, the marks (taken over from the
// marks before the edit where they can be) are checked against a fresh walk.
TEST(LineColumns, MarksFollowEditsOfALongLine) {
    struct Edit {
        const char* label;
        std::uint64_t from;  // offset into line 1
        std::uint64_t removed;
        std::string inserted;
        bool at_mark = false;  // at the mark before `from` instead
    };
    const Edit edits[] = {
        {"type at the start", 0, 0, "q"},
        {"type in the middle", 100'000, 0, "zz"},
        {"a tab moves every later tab stop", 10, 0, "\t"},
        {"a combining mark joins the cluster before a mark", 5 * 4096, 0, "\xCC\x88", true},
        {"a regional indicator pairs differently", 50'000, 0, "\xF0\x9F\x87\xA9"},
        {"remove several marks' worth", 30'000, 20'000, ""},
        {"replace across a mark", 60'000, 9'000, "\xE4\xB8\xAD\t"},
        {"type at the end", 170'000, 0, "!"},
    };
    for (std::uint64_t tab : {4u, 8u}) {
        Buffer buffer("short first line\n" + mixed_long_line() + "\nlast\n");
        const ByteOffset start = buffer.line_to_byte(LineIndex{1});
        expect_marks_agree(buffer, 1, tab, "opened");
        for (const Edit& e : edits) {
            ByteOffset at = buffer.floor_char_boundary(ByteOffset{start + e.from});
            if (e.at_mark) at = ByteOffset{column_mark_before(buffer, LineIndex{1}, ColumnUnit::Offset, at.value(), tab).offset};
            const ByteOffset to = buffer.floor_char_boundary(ByteOffset{at + e.removed});
            if (to > at) buffer.replace_text_range(at, to, "");
            if (!e.inserted.empty()) buffer.replace_text_range(at, at, e.inserted);
            expect_marks_agree(buffer, 1, tab, e.label);
        }
        // Edits of other lines move the line or leave it.
        buffer.replace_text_range(ByteOffset{0}, ByteOffset{0}, "above ");
        expect_marks_agree(buffer, 1, tab, "edit above");
        buffer.replace_text_range(buffer.end_byte(), buffer.end_byte(), "below");
        expect_marks_agree(buffer, 1, tab, "edit below");
        buffer.replace_text_range(buffer.end_byte(), buffer.end_byte(), "more");
        buffer.replace_text_range(ByteOffset{0}, ByteOffset{0}, "\n");
        buffer.replace_text_range(ByteOffset{0}, ByteOffset{3}, "");
        expect_marks_agree(buffer, 1, tab, "several edits of other lines");
        // A line break splits the line: both halves are long.
        buffer.replace_text_range(buffer.line_to_byte(LineIndex{1}) + 90'000, buffer.line_to_byte(LineIndex{1}) + 90'000, "\n");
        expect_marks_agree(buffer, 1, tab, "split, first half");
        expect_marks_agree(buffer, 2, tab, "split, second half");
    }
}

// Marks are placed only as far as a column asked about; an edit before or past the last one
// placed, then queries over the whole line, still agree with a walk from the line's start.
TEST(LineColumns, MarksPlacedOnlyAsFarAsAskedFollowEdits) {
    for (const std::uint64_t edit_at : {100u, 9'000u, 150'000u}) {
        Buffer buffer("short first line\n" + mixed_long_line() + "\nlast\n");
        const ByteOffset start = buffer.line_to_byte(LineIndex{1});
        const ColumnMark early = column_mark_before(buffer, LineIndex{1}, ColumnUnit::Offset, (start + 6'000).value(), 4);
        ASSERT_LE(early.offset, (start + 6'000).value());
        buffer.replace_text_range(buffer.floor_char_boundary(ByteOffset{start + edit_at}), buffer.floor_char_boundary(ByteOffset{start + edit_at}), "\tzz");
        expect_marks_agree(buffer, 1, 4, "edit at " + std::to_string(edit_at));
    }
}

TEST(LineColumns, ShortLinesAreWalkedFromTheirStart) {
    Buffer buffer("one\ntwo\t\xE4\xB8\xAD\n");
    EXPECT_EQ(column_mark_before(buffer, LineIndex{1}, ColumnUnit::Cells, 99, 4), (ColumnMark{4, 0, 0}));
}

}  // namespace
}  // namespace nembra::core

namespace nembra::core {
namespace {

// A long line is segmented around the columns asked for: scans forward, backward, far jumps and
// offsets all see the clusters a segmentation of the whole line has.
TEST(LineGraphemes, ALongLineSegmentedInStretchesMatchesTheWholeLine) {
    const Buffer buffer("above\n" + mixed_long_line() + "\n");
    const auto [start_byte, end_byte] = buffer.line_content_range(LineIndex{1});
    const std::uint64_t start = start_byte.value(), end = end_byte.value();
    std::vector<std::uint64_t> bounds{start};
    GraphemeCursor cursor(buffer.chunks(), start, end);
    while (const auto g = cursor.next()) bounds.push_back(g->end);
    const std::uint64_t count = bounds.size() - 1;

    const LineGraphemes g(buffer, LineIndex{1});
    ASSERT_EQ(g.count(), count);
    auto expect_column = [&](std::uint64_t col) {
        ASSERT_EQ(g.start(col), bounds[col]) << col;
        if (col == count) return;
        ASSERT_EQ(g.end(col), bounds[col + 1]) << col;
        ASSERT_EQ(g.first(col), buffer.chars_at_byte(ByteOffset{bounds[col]}).next().value_or(0)) << col;
    };
    for (std::uint64_t col = count / 2; col < count / 2 + 3000; ++col) expect_column(col);  // forward
    for (std::uint64_t col = count / 2 + 10; col-- > count / 2 - 3000;) expect_column(col);  // backward
    for (const std::uint64_t col : {count, std::uint64_t{0}, count - 1, count / 3, std::uint64_t{1}}) expect_column(col);
    for (const std::uint64_t col : {std::uint64_t{0}, count / 5, count - 1}) {
        ASSERT_EQ(g.col_of_byte(bounds[col]), col);
        ASSERT_EQ(g.col_of_byte(bounds[col + 1] - 1), col);
    }
    EXPECT_EQ(g.col_of_byte(end), count);
    EXPECT_EQ(g.col_of_byte(0), count);  // before the line
}

}  // namespace
}  // namespace nembra::core

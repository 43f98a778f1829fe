// A long soft-wrapped line laid out a stretch at a time wraps exactly as the whole line does: the
// same rows, and for the rows a partial layout holds, the same drawn text, columns and cursor
// places. Random lines mix words, runs of spaces, tabs, no-break spaces, wide, combining,
// zero-width and emoji graphemes, and inlay hints.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "app/src/view/line_layout_query.hpp"
#include "app/src/view/long_line_layout.hpp"
#include "core/src/buffer.hpp"
#include "core/src/grapheme.hpp"

namespace nembra::app {
namespace {

// Without zero-width graphemes, `pieces` is one less.
std::string random_line(std::mt19937& rng, std::size_t bytes, bool zero_width = true) {
    static const std::vector<std::string> pieces = {
        "a", "word", "function(b,c){return", " ", " ", "   ", "\t", "\xC2\xA0", "\xE4\xB8\xAD",
        "e\xCC\x81", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "\xE2\x80\x8B"};
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - (zero_width ? 1 : 2));
    std::string line;
    while (line.size() < bytes) line += pieces[pick(rng)];
    return line;
}

// Every row of a long line, gathered from partial layouts one after another.
std::vector<VisualRow> every_row(const core::Buffer& buffer, LineRange line, std::uint64_t width, std::uint32_t tab,
                                 const std::vector<InlayText>& inlays) {
    std::vector<VisualRow> rows;
    for (std::size_t first = 0;;) {
        const VisualLine part = *long_line_rows_layout(buffer, line, width, tab, inlays, first, 40);
        EXPECT_TRUE(part.held_rows);
        if (!part.held_rows) return rows;
        const auto [from, to] = *part.held_rows;
        EXPECT_LE(from, first);
        for (std::size_t r = first; r < to; ++r) rows.push_back(visual_row(part, r));
        if (to >= part.row_count) return rows;
        first = to;
    }
}

std::vector<std::string> texts_of_rows(const VisualLine& line, std::size_t from, std::size_t to) {
    std::vector<std::string> rows(to - from);
    for (const SegmentPlacement& p : line.placements)
        if (p.placed && p.row >= from && p.row < to) rows[p.row - from] += line.segments[p.segment].text;
    return rows;
}

TEST(LongLineLayout, WrapsAsTheWholeLineDoes) {
    std::mt19937 rng(25);
    for (int round = 0; round < 4; ++round) {
        const std::string content = random_line(rng, kLongLineBytes + 2000 + round * 9000);
        const core::Buffer buffer = core::buffer_from_text("first\n" + content + "\n");
        const LineRange line{6, 6 + content.size()};
        std::vector<InlayText> inlays;
        if (round % 2 == 1)
            for (std::uint64_t at = line.start + 37; at < line.end; at += 997 + round)
                inlays.push_back({round == 3 ? " : int " : ": T", at});
        if (round == 2) inlays.push_back({"hint", line.end});
        for (const std::uint64_t width : {1u, 7u, 80u}) {
            const std::uint32_t tab = round == 2 ? 8 : 4;
            SCOPED_TRACE(testing::Message() << "round " << round << " width " << width);
            const VisualLine whole =
                build_visual_line(layout_line_with_inlays(line.start, content, inlays, tab), width, false);
            ASSERT_EQ(long_line_row_count(buffer, line, width, tab, inlays), whole.row_count);
            for (const std::size_t first : {std::size_t{0}, whole.row_count / 3, whole.row_count - 2}) {
                const VisualLine part = *long_line_rows_layout(buffer, line, width, tab, inlays, first, 40);
                ASSERT_EQ(part.row_count, whole.row_count);
                ASSERT_TRUE(part.held_rows);
                const auto [from, to] = *part.held_rows;
                ASSERT_LE(from, first);
                ASSERT_GE(to, std::min(whole.row_count, first + 40));
                for (std::size_t r = from; r < to; ++r) ASSERT_EQ(visual_row(part, r), whole.rows[r]) << r;
                EXPECT_EQ(texts_of_rows(part, from, to), texts_of_rows(whole, from, to));
                for (std::size_t r = from; r < to; r += 7) {
                    const std::uint64_t offset = whole.rows[r].source_start;
                    EXPECT_EQ(display_position_with_affinity(part, offset), display_position_with_affinity(whole, offset));
                    EXPECT_EQ(source_offset_at_display(part, r, 0, true), source_offset_at_display(whole, r, 0, true));
                    EXPECT_LE(long_line_row_of(buffer, line, width, tab, inlays, core::ByteOffset{offset}), r);
                }
            }
            EXPECT_EQ(every_row(buffer, line, width, tab, inlays), whole.rows);
            // The row of an offset is the first whose range holds it, as on the whole line.
            for (std::size_t r = 0; r < whole.row_count; r += 1 + whole.row_count / 50)
                for (const std::uint64_t offset : {whole.rows[r].source_start, whole.rows[r].source_end,
                                                   whole.rows[r].source_start + 1})
                    ASSERT_EQ(long_line_row_of(buffer, line, width, tab, inlays, core::ByteOffset{offset}),
                              static_cast<std::size_t>(std::lower_bound(whole.rows.begin(), whole.rows.end(), offset,
                                                                        [](const VisualRow& row, std::uint64_t o) {
                                                                            return row.source_end < o;
                                                                        }) -
                                                       whole.rows.begin()))
                        << offset;
        }
    }
}

// Typing into a long line counts its rows again from the edit only: the result is still the whole
// line's wrapping, for edits at the start, the middle and the end, inserting and removing.
TEST(LongLineLayout, AnEditKeepsTheRowsExact) {
    std::mt19937 rng(35);
    const std::string content = random_line(rng, kLongLineBytes + 30000);
    core::Buffer buffer = core::buffer_from_text(content + "\n");
    std::uniform_int_distribution<std::size_t> anywhere(0, content.size() - 1);
    for (int round = 0; round < 12; ++round) {
        const std::uint64_t width = round % 3 == 0 ? 13 : 80;
        const LineRange before{0, buffer.line_content_range(core::LineIndex{0}).second.value()};
        long_line_row_count(buffer, before, width, 4, {});
        // At a grapheme start, so that a removal never splits one.
        std::uint64_t at = round % 4 == 0 ? 0 : round % 4 == 1 ? before.end - 1 : anywhere(rng) % before.end;
        at = core::prev_grapheme_boundary(buffer.chunks(), at + 1);
        if (round % 2 == 0)
            buffer.replace_text_range(core::ByteOffset{at}, core::ByteOffset{at}, round % 3 == 0 ? "\t" : "x y ");
        else
            buffer.replace_text_range(core::ByteOffset{at}, core::ByteOffset{core::next_grapheme_boundary(buffer.chunks(), at)}, "");
        const LineRange line{0, buffer.line_content_range(core::LineIndex{0}).second.value()};
        const std::string text = buffer.text_range(core::ByteOffset{line.start}, core::ByteOffset{line.end});
        const VisualLine whole = build_visual_line(layout_unwrapped_line(0, text, 4), width, false);
        SCOPED_TRACE(testing::Message() << "round " << round << " at " << at);
        ASSERT_EQ(long_line_row_count(buffer, line, width, 4, {}), whole.row_count);
        EXPECT_EQ(every_row(buffer, line, width, 4, {}), whole.rows);
    }
}

// The rows a cursor move asks for again are kept, but never across an edit, even one that keeps
// the line's length, nor across a change of width.
TEST(LongLineLayout, RowsAskedForAgainAfterAnEditOrAtAnotherWidthAreLaidOutAgain) {
    std::string content;
    while (content.size() < kLongLineBytes + 5000) content += "word ";
    core::Buffer buffer = core::buffer_from_text(content + "\n");
    const LineRange line{0, content.size()};
    const auto expect_whole = [&](std::uint64_t width) {
        SCOPED_TRACE(testing::Message() << "width " << width << " version " << buffer.version());
        const std::string text = buffer.text_range(core::ByteOffset{line.start}, core::ByteOffset{line.end});
        const VisualLine whole = build_visual_line(layout_unwrapped_line(0, text, 4), width, false);
        const VisualLine part = *long_line_rows_layout(buffer, line, width, 4, {}, 3, 40);
        ASSERT_TRUE(part.held_rows);
        const auto [from, to] = *part.held_rows;
        EXPECT_EQ(texts_of_rows(part, from, to), texts_of_rows(whole, from, to));
        const auto row_of = [&](std::uint64_t offset) {
            return static_cast<std::size_t>(
                std::lower_bound(whole.rows.begin(), whole.rows.end(), offset,
                                 [](const VisualRow& row, std::uint64_t o) { return row.source_end < o; }) -
                whole.rows.begin());
        };
        EXPECT_EQ(long_line_row_of(buffer, line, width, 4, {}, core::ByteOffset{4000}), row_of(4000));
    };
    expect_whole(80);
    expect_whole(80);
    buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{1}, "");
    buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "x");
    expect_whole(80);
    buffer.replace_text_range(core::ByteOffset{3990}, core::ByteOffset{4000}, "");
    buffer.replace_text_range(core::ByteOffset{3990}, core::ByteOffset{3990}, "wordwordwo");
    expect_whole(80);
    expect_whole(81);
}

// Rows are found only as far as asked: the first screen of a line needs its first rows. What a
// partial index answers is what the whole line says, and edits made while it is partial (before
// its last row found, and past it) still end in the whole line's rows.
TEST(LongLineLayout, RowsFoundOnlyAsFarAsAskedAreExact) {
    std::mt19937 rng(45);
    const std::string content = random_line(rng, kLongLineBytes * 4);
    for (const double edit_at : {-1.0, 0.0, 0.01, 0.9}) {
        SCOPED_TRACE(testing::Message() << "edit at " << edit_at);
        core::Buffer buffer = core::buffer_from_text(content + "\n");
        LineRange line{0, content.size()};
        const VisualLine first_screen = *long_line_rows_layout(buffer, line, 80, 4, {}, 0, 40);
        ASSERT_TRUE(first_screen.held_rows);
        ASSERT_GT(first_screen.row_count, first_screen.held_rows->second);
        // Nothing more can be found once the processor time is spent.
        EXPECT_FALSE(long_line_row_count_by(buffer, line, 80, 4, {}, std::chrono::nanoseconds(0)));
        if (edit_at >= 0) {
            const std::uint64_t at = core::prev_grapheme_boundary(
                buffer.chunks(), static_cast<std::uint64_t>(edit_at * static_cast<double>(line.end)) + 1);
            buffer.replace_text_range(core::ByteOffset{at}, core::ByteOffset{at}, "typed words ");
            line = {0, buffer.line_content_range(core::LineIndex{0}).second.value()};
            EXPECT_EQ(long_line_rows_up_to(buffer, line, 80, 4, {}, 10), 10u);
        }
        const std::string text = buffer.text_range(core::ByteOffset{line.start}, core::ByteOffset{line.end});
        const VisualLine whole = build_visual_line(layout_unwrapped_line(0, text, 4), 80, false);
        const std::uint64_t late = whole.rows[whole.row_count - 3].source_start + 1;
        EXPECT_EQ(long_line_row_of(buffer, line, 80, 4, {}, core::ByteOffset{late}), whole.row_count - 3);
        EXPECT_EQ(long_line_rows_up_to(buffer, line, 80, 4, {}, whole.row_count + 5), whole.row_count);
        EXPECT_EQ(long_line_row_count_by(buffer, line, 80, 4, {}, std::chrono::nanoseconds(0)), whole.row_count);
        EXPECT_EQ(every_row(buffer, line, 80, 4, {}), whole.rows);
    }
}

// Edits of the lines around a long line move its rows with it or leave them.
TEST(LongLineLayout, EditsOfOtherLinesKeepTheRowsExact) {
    std::mt19937 rng(55);
    core::Buffer buffer = core::buffer_from_text("above\n" + random_line(rng, kLongLineBytes + 9000) + "\nbelow\n");
    const auto rows_now = [&] {
        const auto [start, end] = buffer.line_content_range(core::LineIndex{1});
        const LineRange line{start.value(), end.value()};
        const VisualLine whole =
            build_visual_line(layout_unwrapped_line(start.value(), buffer.text_range(core::ByteOffset{start}, core::ByteOffset{end}), 4), 80, false);
        EXPECT_EQ(long_line_row_count(buffer, line, 80, 4, {}), whole.row_count);
        EXPECT_EQ(every_row(buffer, line, 80, 4, {}), whole.rows);
    };
    rows_now();
    buffer.replace_text_range(core::ByteOffset{2}, core::ByteOffset{2}, "typed above ");
    rows_now();
    buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{3}, "");
    rows_now();
    buffer.replace_text_range(core::ByteOffset{buffer.len_bytes() - 1}, core::ByteOffset{buffer.len_bytes() - 1}, " typed below");
    rows_now();
    // Several edits while the line was not looked at.
    buffer.replace_text_range(core::ByteOffset{buffer.len_bytes() - 1}, core::ByteOffset{buffer.len_bytes() - 1}, "!");
    buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "\n");
    buffer.replace_text_range(core::ByteOffset{1}, core::ByteOffset{2}, "");
    const auto [start, end] = buffer.line_content_range(core::LineIndex{2});
    const VisualLine whole = build_visual_line(layout_unwrapped_line(start.value(), buffer.text_range(core::ByteOffset{start}, core::ByteOffset{end}), 4), 80, false);
    EXPECT_EQ(every_row(buffer, {start.value(), end.value()}, 80, 4, {}), whole.rows);
}

// Without soft wrap, the columns of a long line and its scrolled rows come from the nearest mark
// of the line, after edits too: they equal walks from the line's start.
TEST(LongLineLayout, UnwrappedColumnsEqualWalksFromTheStart) {
    std::mt19937 rng(45);
    for (const bool zero_width : {true, false}) {
        core::Buffer buffer = core::buffer_from_text("first\n" + random_line(rng, kLongLineBytes + 40000, zero_width) + "\n");
        std::vector<InlayText> inlays;
        for (int round = 0; round < 6; ++round) {
            const std::uint32_t tab = round % 2 == 0 ? 4 : 8;
            const auto [start, end] = buffer.line_content_range(core::LineIndex{1});
            const core::TextChunks text = buffer.chunks();
            SCOPED_TRACE(testing::Message() << "zero width " << zero_width << " round " << round);
            for (core::ByteOffset at = start + 1; core::ByteOffset{at} < end; at += 4099) {
                const std::uint64_t offset = core::prev_grapheme_boundary(text, at.value());
                const auto column = display_column_of_byte(start.value(), end.value(), text, offset, tab);
                ASSERT_EQ(display_column_of_byte(buffer, core::LineIndex{1}, core::ByteOffset{offset}, tab), column) << offset;
                ASSERT_EQ(display_column_of_byte(buffer, core::LineIndex{1}, end, tab), display_column_of_byte(start.value(), end.value(), text, end.value(), tab));
                if (!column) continue;
                for (const bool prefer_end : {false, true})
                    ASSERT_EQ(byte_offset_at_display_column(buffer, core::LineIndex{1}, column->first + 1, prefer_end, tab).value(),
                              byte_offset_at_display_column(start.value(), end.value(), text, column->first + 1, prefer_end, tab));
                // A row scrolled there; a line with zero-width graphemes is cut after a few of them
                // when laid out from its start.
                if (zero_width) continue;
                const VisualLine scrolled = clipped_line_layout_with_inlays(buffer, core::LineIndex{1}, column->first, 80, tab, inlays);
                const VisualLine walked =
                    clipped_line_layout_with_inlays(text, LineRange{start.value(), end.value()}, column->first, 80, tab, inlays);
                ASSERT_EQ(scrolled.boundaries, walked.boundaries);
                ASSERT_EQ(texts_of_rows(scrolled, 0, 1), texts_of_rows(walked, 0, 1));
                ASSERT_EQ(scrolled.clipped_at, walked.clipped_at);
            }
            // Edits: a tab early moves every tab stop after it; inlays from the second round on.
            buffer.replace_text_range(core::ByteOffset{core::prev_grapheme_boundary(text, (start + 3 + round * 5000).value())}, core::ByteOffset{core::prev_grapheme_boundary(text, (start + 3 + round * 5000).value())}, round % 2 == 0 ? "\t" : "yz");
            if (round == 1) inlays.push_back({": int", (start + 20000).value()});
        }
    }
}

}  // namespace
}  // namespace nembra::app

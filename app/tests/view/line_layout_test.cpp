#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/src/view/line_layout.hpp"
#include "app/src/view/line_layout_query.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/display_width.hpp"
#include "core/src/text_source.hpp"

namespace nembra::app {
namespace {

// The drawn texts of each row, swallowed segments left out.
std::vector<std::string> row_texts(const VisualLine& line) {
    std::vector<std::string> rows(line.row_count);
    for (const SegmentPlacement& p : line.placements)
        if (p.placed) rows[p.row] += line.segments[p.segment].text;
    return rows;
}

VisualLine wrapped(std::string_view text, std::uint64_t width, std::uint32_t tab = 4) {
    return build_visual_line(layout_unwrapped_line(0, text, tab), width, false);
}

TEST(VisualLine, EmptyLine) {
    const LineLayout layout = layout_unwrapped_line(10, "", 4);
    EXPECT_TRUE(layout.segments.empty());
    EXPECT_EQ(layout.boundaries, (std::vector<ColumnBoundary>{{10, 0}}));
    const VisualLine line = build_visual_line(layout, 8, false);
    EXPECT_EQ(line.rows, (std::vector<VisualRow>{{10, 10, 0}}));
    EXPECT_TRUE(line.placements.empty());
    EXPECT_EQ(line.row_count, 1u);
    EXPECT_EQ(display_position_of_column(line, 0), (DisplayPosition{0, 0}));
    EXPECT_EQ(display_position_of_column(line, 1), std::nullopt);
}

TEST(VisualLine, TabsRunToTheNextStop) {
    const LineLayout layout = layout_unwrapped_line(100, "abcdef\tx", 4);
    ASSERT_EQ(layout.segments.size(), 9u);
    for (int k : {6, 7}) {
        EXPECT_EQ(layout.segments[k].text, " ");
        EXPECT_EQ(layout.segments[k].source_start, 106u);
        EXPECT_EQ(layout.segments[k].source_end, 107u);
        EXPECT_TRUE(layout.segments[k].breakable);
    }
    EXPECT_EQ(layout.segments[6].display_start, 6u);
    EXPECT_EQ(layout.segments[8].display_start, 8u);
    EXPECT_EQ(layout.boundaries[7], (ColumnBoundary{107, 8}));

    const LineLayout zero = layout_unwrapped_line(0, "a\tb", 0);  // tab width 0 acts as 1
    EXPECT_EQ(zero.segments[2].display_start, 2u);
}

TEST(VisualLine, GraphemeWidthsAndBreakableFlags) {
    // wide, combining, a zero-width space (shown as a one-cell substitute), ZWJ emoji, no-break space
    const std::string text = "\xE4\xB8\xAD" "e\xCC\x81" "\xE2\x80\x8B"
                             "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9" "\xC2\xA0";
    const LineLayout layout = layout_unwrapped_line(0, text, 4);
    ASSERT_EQ(layout.segments.size(), 5u);
    const std::uint64_t widths[] = {2, 1, 1, 2, 1};
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(layout.segments[k].width(), widths[k]) << k;
    EXPECT_FALSE(layout.segments[4].breakable);
    EXPECT_TRUE(new_visual_segment("\xE3\x80\x80", 0, 2, 0, 3, 0, 3, 0).breakable);
    EXPECT_FALSE(new_visual_segment("", 0, 0, 0, 0, 0, 0, 0).breakable);
    EXPECT_FALSE(new_visual_segment("\xE2\x80\xAF", 0, 1, 0, 3, 0, 3, 0).breakable);
}

TEST(VisualLine, SoftWrapExamples) {
    struct Case {
        const char* text;
        std::uint64_t width;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"abcd efgh", 5, {"abcd", "efgh"}},
        {"abc def", 3, {"abc", "def"}},
        {"abcdefgh", 3, {"abc", "def", "gh"}},
        {"    abc", 3, {"   ", " ab", "c"}},  // a run at a row start is no break point
        {"abc   ", 4, {"abc ", "  "}},       // nor is a run that reaches the line end
        {"\xE4\xB8\xAD\xE4\xB8\xAD", 1, {"\xE4\xB8\xAD", "\xE4\xB8\xAD"}},
        {"ab\tcd", 4, {"ab", "cd"}},         // a tab is a break opportunity, swallowed whole
        {"a b c d e f", 5, {"a b c", "d e f"}},
        {"", 3, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(row_texts(wrapped(c.text, c.width)), c.rows) << c.text;
}

TEST(VisualLine, SwallowedSpaceAndEndOfLineCursor) {
    const VisualLine line = wrapped("abcd efgh", 5);
    ASSERT_EQ(line.rows.size(), 2u);
    EXPECT_EQ(line.rows[0], (VisualRow{0, 5, 4}));
    EXPECT_EQ(line.rows[1], (VisualRow{5, 9, 4}));
    const SegmentPlacement& space = line.placements[4];
    EXPECT_EQ(space.segment, 4u);
    EXPECT_EQ(space.row, 0u);
    EXPECT_EQ(space.column, 4u);
    EXPECT_FALSE(space.placed);
    EXPECT_EQ(display_position_with_affinity(line, 4), (AffinityPosition{0, 4, false}));
    EXPECT_EQ(display_position_with_affinity(line, 9), (AffinityPosition{1, 4, false}));

    // A full last row clamps the end-of-line cursor to its last cell.
    const VisualLine full = wrapped("ab", 2);
    EXPECT_EQ(display_position_with_affinity(full, 2), (AffinityPosition{0, 1, false}));
    // ...but a single row never clamps.
    const VisualLine single = build_visual_line(layout_unwrapped_line(0, "ab", 4), 2, true);
    EXPECT_EQ(display_position_with_affinity(single, 2), (AffinityPosition{0, 2, false}));
}

TEST(VisualLine, ClippedRows) {
    const std::string text = "abcdefgh\tzz";
    const LineLayout layout = layout_clipped_line(0, text.size(), text, 10, 4);
    ASSERT_EQ(layout.segments.size(), 10u);  // the tab gets only 2 of its 4 cells
    EXPECT_EQ(layout.segments.back().display_end, 10u);
    EXPECT_EQ(layout.clipped_at, 9u);
    EXPECT_EQ(layout_clipped_line(0, 8, text, 8, 4).clipped_at, std::nullopt);  // nothing follows

    // A wide grapheme that does not fit stops the row; alone at column 0 it is kept.
    const std::string wide = "a\xE4\xB8\xAD";
    EXPECT_EQ(layout_clipped_line(0, wide.size(), wide, 2, 4).clipped_at, 1u);
    const LineLayout alone = layout_clipped_line(0, 3, wide.substr(1), 1, 4);
    ASSERT_EQ(alone.segments.size(), 1u);
    EXPECT_EQ(alone.segments[0].display_end, 2u);

    // Zero-width spaces are hidden format characters: each takes its substitute's cell, so a row
    // of them clips at the row's width.
    std::string zw;
    for (int k = 0; k < 100; ++k) zw += "\xE2\x80\x8B";
    const LineLayout marks = layout_clipped_line(0, zw.size(), zw, 80, 4);
    EXPECT_EQ(marks.segments.size(), 80u);
    EXPECT_EQ(marks.clipped_at, 80u * 3);

    // Every offset from the clip to the line end shows on the row's last cell.
    const VisualLine line = build_visual_line(layout_clipped_line(0, text.size(), text, 10, 4), 10, true);
    for (std::uint64_t s = 9; s <= text.size(); ++s)
        EXPECT_EQ(display_position_with_affinity(line, s), (AffinityPosition{0, 9, false})) << s;
}

TEST(VisualLine, ClippedLayoutReadsAcrossChunkSeams) {
    const std::string text = "a\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\tb\xE4\xB8\xAD" "e\xCC\x81";
    const core::StringSource source(text, 3);
    const core::TextChunks chunks = core::TextChunks::of(static_cast<const core::TextSource&>(source));
    const LineLayout split = layout_clipped_line(0, text.size(), chunks, 100, 4);
    const LineLayout whole = layout_unwrapped_line(0, text, 4);
    ASSERT_EQ(split.segments.size(), whole.segments.size());
    for (std::size_t k = 0; k < split.segments.size(); ++k) {
        EXPECT_EQ(split.segments[k].text, whole.segments[k].text);
        EXPECT_EQ(split.segments[k].display_start, whole.segments[k].display_start);
    }
    EXPECT_EQ(split.boundaries, whole.boundaries);
}

TEST(VisualLine, InlaysShowBeforeTheirOffset) {
    const std::vector<InlayText> inlays{{": T", 1}, {" = 0", 2}};
    const LineLayout layout = layout_line_with_inlays(0, "ab", inlays, 4);
    std::string drawn;
    for (const VisualSegment& s : layout.segments) drawn += s.text;
    EXPECT_EQ(drawn, "a: Tb = 0");
    EXPECT_EQ(layout.segments[1].span, kInlaySpan);
    EXPECT_EQ(layout.segments[1].source_start, 1u);
    EXPECT_EQ(layout.segments[1].source_end, 1u);
    // The cursor at an inlay's offset shows after the hint.
    EXPECT_EQ(layout.boundaries, (std::vector<ColumnBoundary>{{0, 0}, {1, 4}, {2, 9}}));
    const VisualLine line = build_visual_line(layout, 80, false);
    EXPECT_EQ(display_position_with_affinity(line, 1), (AffinityPosition{0, 4, false}));

    // Inlays beyond the line end are dropped.
    const std::vector<InlayText> beyond{{"x", 5}};
    EXPECT_EQ(layout_line_with_inlays(0, "ab", beyond, 4).segments.size(), 2u);
}

TEST(VisualLine, ScrolledRowWithInlays) {
    const std::string text = "abcdefghij";
    const std::vector<InlayText> inlays{{"::", 2}, {"!", 9}};
    // columns: a b : : c d e f g h i ! j → view [4, 8)
    const LineLayout layout = layout_clipped_line_with_inlays(0, text.size(), text, inlays, 4, 4, 4);
    std::string drawn;
    for (const VisualSegment& s : layout.segments) drawn += s.text;
    EXPECT_EQ(drawn, "cdef");  // the inlay lies in the scrolled-away part: columns, no cells
    EXPECT_EQ(layout.segments.front().display_start, 4u);
    EXPECT_EQ(layout.clipped_at, 6u);
    EXPECT_EQ(layout.boundaries.front(), (ColumnBoundary{2, 4}));

    const VisualLine line = clipped_line_layout_with_inlays(text, {0, 10}, 4, 4, 4, inlays);
    EXPECT_EQ(line.width, 8u);
    EXPECT_TRUE(line.single_row);

    // An empty line scrolled to the left keeps its start boundary only at column 0.
    EXPECT_EQ(layout_clipped_line_with_inlays(3, 3, text, {}, 0, 5, 4).boundaries.size(), 1u);
    EXPECT_TRUE(layout_clipped_line_with_inlays(3, 3, text, {}, 2, 5, 4).boundaries.empty());
    // A wide grapheme that starts left of the view is kept whole.
    const std::string wide = "a\xE4\xB8\xAD" "b";
    const LineLayout w = layout_clipped_line_with_inlays(0, wide.size(), wide, {}, 2, 3, 4);
    ASSERT_FALSE(w.segments.empty());
    EXPECT_EQ(w.segments.front().display_start, 1u);
}

TEST(VisualLineQuery, HitTestsAndAffinity) {
    // a, a zero-width space, b: the space is shown as a one-cell substitute, so b is at column 2
    const std::string text = "a\xE2\x80\x8B" "b";
    const VisualLine line = wrapped(text, 80);
    EXPECT_EQ(display_position_with_affinity(line, 1), (AffinityPosition{0, 1, false}));
    EXPECT_EQ(display_position_with_affinity(line, 4), (AffinityPosition{0, 2, false}));
    EXPECT_EQ(display_position_with_affinity(line, 2), std::nullopt);  // inside a code point
    EXPECT_EQ(source_offset_at_display(line, 0, 1, false), 1u);        // the cell draws the substitute
    EXPECT_EQ(source_offset_at_display(line, 0, 1, true), 4u);
    EXPECT_EQ(source_offset_at_display(line, 0, 2, false), 4u);  // b
    EXPECT_EQ(source_offset_at_display(line, 0, 3, false), 5u);  // past the end: the end boundary
    EXPECT_EQ(source_offset_at_display(line, 0, 7, false), 5u);
    EXPECT_EQ(source_offset_at_display(line, 1, 0, false), std::nullopt);

    const VisualLine wide = wrapped("\xE4\xB8\xAD" "x", 80);
    EXPECT_EQ(source_offset_at_display(wide, 0, 1, false), 0u);  // second cell of the wide one
    EXPECT_EQ(source_offset_at_display(wide, 0, 1, true), 3u);
}

TEST(VisualLineQuery, CellsCoveringRanges) {
    const VisualLine line = wrapped("ab\xE4\xB8\xAD" "c\xE2\x80\x8B" "d", 80);
    // a b 中(2 cells) c zwsp(its substitute's cell) d
    const std::vector<SourceRange> ranges{{1, 3}, {6, 9}};
    const std::vector<DisplayPosition> expected{{0, 1}, {0, 2}, {0, 3}, {0, 5}};
    EXPECT_EQ(cells_covering_ranges(line, ranges), expected);
    const std::vector<SourceRange> none{{20, 30}};
    EXPECT_TRUE(cells_covering_ranges(line, none).empty());
}

TEST(VisualLineQuery, ColumnFunctionsOnAPlainLine) {
    const std::string text = "a\t\xE4\xB8\xAD\xE2\x80\x8B" "b";  // a, tab to 4, 中 at 4-5, zwsp at 6, b at 7
    const std::uint64_t end = text.size();
    EXPECT_EQ(grapheme_cell_width(1, end, text, 1, 4), 3u);
    EXPECT_EQ(grapheme_cell_width(2, end, text, 4, 4), 2u);
    EXPECT_EQ(grapheme_cell_width(5, end, text, 6, 4), 1u);  // zero width still gets a cell
    EXPECT_EQ(grapheme_cell_width(end, end, text, 7, 4), 1u);

    EXPECT_EQ(byte_offset_at_display_column(0, end, text, 5, false, 4), 2u);  // second cell of 中
    EXPECT_EQ(byte_offset_at_display_column(0, end, text, 5, true, 4), 5u);
    EXPECT_EQ(byte_offset_at_display_column(0, end, text, 2, false, 4), 1u);  // inside the tab
    EXPECT_EQ(byte_offset_at_display_column(0, end, text, 6, false, 4), 5u);  // the zwsp's substitute
    EXPECT_EQ(byte_offset_at_display_column(0, end, text, 7, false, 4), 8u);  // b
    EXPECT_EQ(byte_offset_at_display_column(0, end, text, 99, false, 4), end);
    EXPECT_EQ(byte_offset_at_display_column(0, end, text, 8, false, 4), end);
    EXPECT_EQ(byte_offset_at_display_column(0, 0, text, 0, false, 4), 0u);

    using Col = std::optional<std::pair<std::uint64_t, bool>>;
    EXPECT_EQ(display_column_of_byte(0, end, text, 0, 4), (Col{{0, false}}));
    EXPECT_EQ(display_column_of_byte(0, end, text, 2, 4), (Col{{4, false}}));
    EXPECT_EQ(display_column_of_byte(0, end, text, 5, 4), (Col{{6, false}}));
    EXPECT_EQ(display_column_of_byte(0, end, text, 8, 4), (Col{{7, false}}));
    EXPECT_EQ(display_column_of_byte(0, end, text, 3, 4), std::nullopt);
    EXPECT_EQ(display_column_of_byte(0, end, text, end + 1, 4), std::nullopt);
}

// ---- random lines ----

// The four scans of display_position_of_column done plainly, as a reference for the indexed
// search.
std::optional<DisplayPosition> reference_position(const VisualLine& line, std::uint64_t x) {
    if (line.segments.empty()) return x == 0 ? std::optional<DisplayPosition>({0, 0}) : std::nullopt;
    std::optional<DisplayPosition> found;
    auto scan = [&](auto pred, bool after) {
        for (const SegmentPlacement& p : line.placements) {
            const VisualSegment& s = line.segments[p.segment];
            if (!found && pred(p, s))
                found = DisplayPosition{p.row, after ? p.column + s.width() : p.column};
        }
    };
    scan([&](auto& p, auto& s) { return p.placed && s.width() > 0 && s.display_start == x; }, false);
    scan([&](auto& p, auto& s) { return p.placed && s.width() == 0 && s.display_start == x; }, false);
    scan([&](auto& p, auto& s) { return !p.placed && s.display_start <= x && s.display_end > x; },
         false);
    for (auto it = line.placements.rbegin(); !found && it != line.placements.rend(); ++it) {
        const VisualSegment& s = line.segments[it->segment];
        if (it->placed && s.display_end <= x) found = DisplayPosition{it->row, it->column + s.width()};
    }
    if (found && !line.single_row) found->column = std::min(found->column, line.width - 1);
    return found;
}

std::string random_line(std::mt19937& rng) {
    static const char* const pieces[] = {
        "a", "b", "x", " ", "  ", "\t", "\xE4\xB8\xAD", "e\xCC\x81", "\xE2\x80\x8B",
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
        "\xC2\xA0", "word", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", "\xCC\x81"};
    std::uniform_int_distribution<int> count(0, 30);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::string s;
    for (int n = count(rng); n > 0; --n) s += pieces[pick(rng)];
    return s;
}

std::vector<InlayText> random_inlays(std::mt19937& rng, std::uint64_t start, std::string_view text) {
    std::vector<std::uint64_t> bounds{start};
    for (std::string_view g : core::graphemes(text))
        bounds.push_back(bounds.back() + g.size());
    std::uniform_int_distribution<int> count(0, 3);
    std::uniform_int_distribution<std::size_t> at(0, bounds.size() - 1);
    std::vector<std::uint64_t> offsets;
    for (int n = count(rng); n > 0; --n) offsets.push_back(bounds[at(rng)]);
    std::sort(offsets.begin(), offsets.end());
    std::vector<InlayText> out;
    for (std::uint64_t o : offsets) out.push_back({": i32 ", o});
    return out;
}

TEST(VisualLineProperty, RandomLinesKeepTheirInvariants) {
    std::mt19937 rng(2024);
    std::uniform_int_distribution<std::uint64_t> width(1, 20);
    std::uniform_int_distribution<std::uint32_t> tab(0, 8);
    for (int round = 0; round < 400; ++round) {
        const std::string text = random_line(rng);
        const std::uint64_t start = 1000;
        const std::vector<InlayText> inlays = random_inlays(rng, start, text);
        const std::uint64_t w = width(rng);
        const std::uint32_t t = tab(rng);
        const LineLayout layout = layout_line_with_inlays(start, text, inlays, t);
        const VisualLine line = build_visual_line(layout, w, false);
        const std::string label = "round " + std::to_string(round) + ": \"" + text + "\"";

        // Boundaries are ordered by offset and by column alike.
        for (std::size_t k = 1; k < line.boundaries.size(); ++k) {
            EXPECT_LE(line.boundaries[k - 1].offset, line.boundaries[k].offset) << label;
            EXPECT_LE(line.boundaries[k - 1].column, line.boundaries[k].column) << label;
        }
        // Every segment has exactly one placement, in order; rows are consecutive.
        ASSERT_EQ(line.placements.size(), line.segments.size()) << label;
        for (std::size_t k = 0; k < line.placements.size(); ++k) {
            EXPECT_EQ(line.placements[k].segment, k) << label;
            if (k > 0) {
                EXPECT_LE(line.placements[k - 1].row, line.placements[k].row) << label;
            }
        }
        EXPECT_EQ(line.row_count, line.rows.size());
        // No row is wider than the width, except one holding a single oversize grapheme.
        for (std::size_t r = 0; r < line.rows.size(); ++r) {
            if (line.rows[r].width <= w) continue;
            int wide = 0;
            for (const SegmentPlacement& p : line.placements)
                if (p.row == r && p.placed && line.segments[p.segment].width() > 0) ++wide;
            EXPECT_EQ(wide, 1) << label << " row " << r;
        }
        const std::uint64_t flat_end =
            line.segments.empty() ? 0 : line.segments.back().display_end;
        for (std::uint64_t x = 0; x <= flat_end + 2; ++x)
            ASSERT_EQ(display_position_of_column(line, x), reference_position(line, x))
                << label << " column " << x;
        // A buffer grapheme's start maps to where it is drawn and back.
        for (std::size_t k = 0; k < line.segments.size(); ++k) {
            const VisualSegment& s = line.segments[k];
            const SegmentPlacement& p = line.placements[k];
            if (!p.placed || s.width() == 0 || s.span == kInlaySpan) continue;
            if (k > 0 && line.segments[k - 1].source_start == s.source_start &&
                line.segments[k - 1].span != kInlaySpan)
                continue;  // a later cell of a tab
            const auto pos = display_position_with_affinity(line, s.source_start);
            ASSERT_TRUE(pos.has_value()) << label << " offset " << s.source_start;
            EXPECT_EQ(pos->row, p.row) << label << " offset " << s.source_start;
            EXPECT_EQ(pos->column, std::min(p.column, w - 1)) << label;
            EXPECT_EQ(source_offset_at_display(line, p.row, p.column, false), s.source_start)
                << label;
            EXPECT_EQ(source_offset_at_display(line, p.row, p.column, true), s.source_end) << label;
        }
        // Without inlays, the column functions agree with the layout.
        const LineLayout plain = layout_unwrapped_line(start, text, t);
        const std::uint64_t end = start + text.size();
        const std::string padded = std::string(start, '.') + text;
        for (const ColumnBoundary& b : plain.boundaries) {
            const auto col = display_column_of_byte(start, end, padded, b.offset, t);
            ASSERT_TRUE(col.has_value()) << label;
            EXPECT_EQ(col->first, b.column) << label;
        }
        for (const VisualSegment& s : plain.segments) {
            if (s.width() == 0) continue;
            EXPECT_EQ(byte_offset_at_display_column(start, end, padded, s.display_start, false, t),
                      s.source_start)
                << label;
        }
    }
}

}  // namespace
}  // namespace nembra::app

namespace nembra::app {
namespace {

TEST(VisualLineDeathTest, APlacementOutsideTheLineAborts) {
    VisualLine broken = wrapped("ab", 10);
    broken.placements.push_back({7, 0, 0, true});
    EXPECT_DEATH(display_position_of_column(broken, 1), "index out of bounds");
}

TEST(VisualLine, BufferLinesAcrossRopeChunks) {
    // A line far longer than a rope chunk, with wide text and tabs across the seams, then a
    // CRLF-ended line: layouts over the buffer match those of the plain text.
    std::string first;
    for (int k = 0; k < 400; ++k) first += "ab\t\xE4\xB8\xAD" "e\xCC\x81 ";
    const std::string text = first + "\r\nsecond\r\n";
    const core::Buffer buffer(text);
    const VisualLine line = visual_line_layout(buffer, core::LineIndex{0}, 37, 4, {});
    const VisualLine reference = build_visual_line(layout_unwrapped_line(0, first, 4), 37, false);
    EXPECT_EQ(line.rows, reference.rows);
    EXPECT_EQ(line.boundaries, reference.boundaries);

    const VisualLine second = plain_line_layout(buffer, core::LineIndex{1}, 80, true, 4);
    EXPECT_EQ(second.source_start, first.size() + 2);
    EXPECT_EQ(second.source_end, first.size() + 8);  // the CR LF is not part of the content
    EXPECT_EQ(second.segments.size(), 6u);

    const std::vector<InlayText> inlays{{"<>", first.size() + 5}};
    const VisualLine scrolled = clipped_line_layout_with_inlays(buffer, core::LineIndex{1}, 2, 6, 4, inlays);
    std::string drawn;
    for (const VisualSegment& s : scrolled.segments) drawn += s.text;
    EXPECT_EQ(drawn, "c<>ond");  // s e [c <> o n d] from column 2
}

}  // namespace
}  // namespace nembra::app

namespace nembra::app {
namespace {

// One segment per grapheme of the text (tabs aside), with the grapheme's own width, whatever
// mix of ASCII (CR LF and control characters included), combining marks and emoji.
TEST(VisualLine, SegmentsAreTheTextsGraphemes) {
    std::mt19937 rng(7);
    const std::vector<std::string> pieces = {"a", " ", "\r", "\n", "\r\n", "\x01", "\x7f", "e\xCC\x81", "\xCC\x81",
                                             "\xE4\xB8\xAD", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "\xC2\xA0", "~"};
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    for (int round = 0; round < 200; ++round) {
        std::string text;
        for (int k = 0; k < 12; ++k) text += pieces[pick(rng)];
        const LineLayout layout = layout_unwrapped_line(5, text, 4);
        std::size_t k = 0;
        std::uint64_t at = 0;
        for (std::string_view g : core::graphemes(text)) {
            ASSERT_LT(k, layout.segments.size()) << text;
            const VisualSegment& s = layout.segments[k++];
            EXPECT_EQ(s.source_start, 5 + at) << text;
            EXPECT_EQ(s.text, g);
            EXPECT_EQ(s.width(), static_cast<std::uint64_t>(core::grapheme_display_width(g)));
            at += g.size();
        }
        EXPECT_EQ(k, layout.segments.size()) << text;
    }
}

}  // namespace
}  // namespace nembra::app

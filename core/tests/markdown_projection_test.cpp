/*
 * Checks how one source line becomes display text: apply_projection_operations takes the line, its
 * byte range in the source and a list of hide, keep, replace and insert operations, and returns
 * spans with mappings from source offsets to display columns. The lookups then read those mappings
 * in both directions. Fixed examples cover tabs, cursor columns around changed text and the
 * wording of errors, and random operation lists check that the mappings stay whole. Offsets in
 * operations and mappings count from the source, not from the line, which is why several tests
 * start at a base other than 0.
 */
#include "core/src/markdown/projection.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/src/grapheme.hpp"

namespace nembra::core {
namespace {

using namespace projection_op;
namespace pe = projection_error;

std::string display_text(const MarkdownProjection& p) {
    std::string s;
    for (const ProjectionSpan& span : p.spans) s += span.text;
    return s;
}

// The end of the range is derived from the text, so the two lengths agree. An error is recorded as
// a failure with its description, and an empty projection is returned in its place.
MarkdownProjection apply(uint64_t base, std::string_view text, std::vector<ProjectionOperation> ops,
                         uint32_t tab_width = 4, std::vector<uint64_t> breaks = {}) {
    auto p = apply_projection_operations(base, base + text.size(), text, std::move(ops), tab_width, breaks);
    EXPECT_TRUE(p.has_value()) << (p ? "" : describe_projection_error(p.error()));
    return p.value_or(MarkdownProjection{});
}

uint64_t column_of(const MarkdownProjection& p, uint64_t source) {
    auto c = projection_display_column(p, source);
    EXPECT_TRUE(c.has_value()) << source;
    // The fallback is a column that no expectation here names, so a failed lookup cannot pass for
    // column 0.
    return c.value_or(UINT64_MAX);
}

TEST(MarkdownProjection, IdentityAndEmptyLines) {
    const std::string line = "a\tb\xc3\xa9 x";
    // The tab stands at column 1 and fills up to the stop at 4, so three spaces replace it; b, the
    // accented letter, the space and x then take columns 4 to 7, which makes the width 8. Offset
    // 54 is missing from the sources below because it lies inside the two-byte letter.
    MarkdownProjection p = apply(50, line, {});
    EXPECT_EQ(display_text(p), "a   b\xc3\xa9 x");
    EXPECT_EQ(p.display_width, 8u);
    std::vector<uint64_t> sources;
    for (const MappingPoint& m : p.cursor_mappings) sources.push_back(m.source);
    EXPECT_EQ(sources, (std::vector<uint64_t>{50, 51, 52, 53, 55, 56, 57}));  // every grapheme boundary
    EXPECT_EQ(column_of(p, 52), 4u);
    EXPECT_EQ(p.spans[0].origin, SpanOrigin::IdentityExpanded);

    // An empty line has no span but still one mapping, so that a cursor on it has a column.
    MarkdownProjection empty = apply(9, "", {});
    EXPECT_TRUE(empty.spans.empty());
    EXPECT_EQ(empty.cursor_mappings, (std::vector<MappingPoint>{{9, 0}}));
    EXPECT_EQ(empty.display_width, 0u);
}

TEST(MarkdownProjection, TabStopsRestartAtSpanBreaks) {
    // A tab fills up to the next multiple of the width: from column 3 it takes one space, and from
    // column 4, already a stop, it takes four.
    EXPECT_EQ(display_text(apply(0, "abc\t", {})), "abc ");
    EXPECT_EQ(display_text(apply(0, "abcd\t", {})), "abcd    ");
    // The break at 7 starts a second span, "xy" and the tab, whose stops count from its own start:
    // from 2 to 4 is two spaces. Counted from the line's start, the tab would run from 9 to 12 and
    // take three.
    MarkdownProjection cut = apply(0, "abcdefgxy\t", {}, 4, {7});
    EXPECT_EQ(display_text(cut), "abcdefgxy  ");
    EXPECT_EQ(cut.spans.size(), 2u);
    EXPECT_EQ(display_text(apply(0, "ab\t", {}, 0)), "ab ");  // a width below 1 counts as 1
}

TEST(MarkdownProjection, HiddenMarkersKeepTheCursorAtTheirEdges) {
    MarkdownProjection p = apply(0, "**bold**", {Hide{{0, 2}, {SpanKind::HiddenMarkup}}, Keep{{2, 6}, {SpanKind::Strong, 0, true}},
                                                Hide{{6, 8}, {SpanKind::HiddenMarkup}}});
    EXPECT_EQ(display_text(p), "bold");
    // Hidden text has no width, so its offsets share the column of the visible text beside it: 0
    // before "bold" and 4 after it.
    for (uint64_t s : {0, 1, 2}) EXPECT_EQ(column_of(p, s), 0u);
    for (uint64_t s : {6, 7, 8}) EXPECT_EQ(column_of(p, s), 4u);
    // A hidden range keeps a span of its own with no text, so the kept text is at index 1.
    EXPECT_EQ(p.spans[1].marking, (Marking{SpanKind::Strong, 7, true}));  // sub-kind ignored here
    // For headings the sub-kind does count in the comparison, unlike for strong text.
    EXPECT_NE((Marking{SpanKind::HeadingText, 1}), (Marking{SpanKind::HeadingText, 2}));
}

TEST(MarkdownProjection, ReplacementsMapBoundariesProportionally) {
    // Three source bytes become three columns, so the inner boundaries advance one column each,
    // starting from column 2 after "- ".
    MarkdownProjection task = apply(10, "- [x] a", {Replace{"\xe2\x9c\x93  ", {12, 15}, {SpanKind::TaskChecked}}});
    EXPECT_EQ(display_text(task), "- \xe2\x9c\x93   a");
    EXPECT_EQ(task.spans[1].mapping, (std::vector<MappingPoint>{{12, 2}, {13, 3}, {14, 4}, {15, 5}}));

    // One byte has no inner boundary, so the mapping jumps from column 0 straight to 3.
    MarkdownProjection widen = apply(0, "-", {Replace{"abc", {0, 1}, {SpanKind::ListMarker}}});
    EXPECT_EQ(widen.spans[0].mapping, (std::vector<MappingPoint>{{0, 0}, {1, 3}}));
    EXPECT_EQ(widen.display_width, 3u);

    // Four bytes share one column. Inner boundaries round down, 3 * 1 / 4 being 0, and only the
    // end reaches column 1.
    MarkdownProjection narrow = apply(0, "abcd", {Replace{"x", {0, 4}, {}}});
    EXPECT_EQ(narrow.spans[0].mapping, (std::vector<MappingPoint>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}}));
}

TEST(MarkdownProjection, InsertSidesDecideTheCursor) {
    // With side 1 the cursor at that offset stands after the inserted text, with side 0 before it.
    // Offset 0 therefore maps to 2, past the padding, and offset 2 maps to 4 although the display
    // is six columns wide.
    MarkdownProjection p = apply(0, "ab", {Insert{"  ", 0, 1, {SpanKind::Text}}, Insert{"  ", 2, 0, {SpanKind::Text}}});
    EXPECT_EQ(display_text(p), "  ab  ");
    EXPECT_EQ(column_of(p, 0), 2u);
    EXPECT_EQ(column_of(p, 2), 4u);
    // A hidden range after a side-0 insert does not move the cursor either.
    MarkdownProjection h = apply(0, "ab|", {Insert{"  ", 2, 0, {}}, Hide{{2, 3}, {}}});
    EXPECT_EQ(column_of(h, 2), 2u);
    // The step from 2 to 4 is the inserted padding; the hidden byte adds nothing.
    EXPECT_EQ(column_of(h, 3), 4u);
    // Several inserts at one place keep their order.
    EXPECT_EQ(display_text(apply(0, "x", {Insert{"1", 0, 0, {}}, Insert{"2", 0, 0, {}}})), "12x");
}

TEST(MarkdownProjection, InvalidOperationsAreReported) {
    // The base is 0, so the ranges in the expected messages can be read directly as indexes into
    // the text.
    auto error_of = [](std::string_view text, std::vector<ProjectionOperation> ops) {
        auto p = apply_projection_operations(0, text.size(), text, std::move(ops), 4, {});
        EXPECT_FALSE(p.has_value());
        return p ? std::string() : describe_projection_error(p.error());
    };
    EXPECT_EQ(error_of("abcdefg", {Keep{{2, 5}, {}}, Keep{{4, 6}, {}}}),
              "OverlappingOperations { first: 2..5, second: 4..6 }");
    // Ranges are half-open, so an insert at 5 only touches a range ending at 5 and does not
    // overlap it.
    EXPECT_TRUE(apply_projection_operations(0, 7, "abcdefg", {Keep{{2, 5}, {}}, Insert{"x", 5, 0, {}}}, 4, {}));
    EXPECT_EQ(error_of("abcd", {Replace{"a\tb", {0, 2}, {}}}), "ReplacementContainsTab { source_range: 0..2 }");
    // An empty range and a reversed one are separate errors: 3..3 is empty, 3..2 is invalid.
    EXPECT_EQ(error_of("abcd", {Hide{{3, 3}, {}}}), "EmptyOperation { source_byte: 3 }");
    EXPECT_EQ(error_of("abcd", {Hide{{3, 2}, {}}}), "InvalidOperationRange { source_range: 3..2 }");
    EXPECT_EQ(error_of("abcd", {Hide{{3, 9}, {}}}), "OperationOutOfBounds { operation_range: 3..9, source_range: 0..4 }");
    EXPECT_EQ(error_of("a\xc3\xa9z", {Hide{{2, 4}, {}}}), "OperationNotCharBoundary { source_byte: 2 }");
    // Offset 2 is a character boundary, unlike in the case before, but it lies between the e and
    // its combining accent, and hiding only the e would tear the grapheme apart.
    EXPECT_EQ(error_of("ae\xcc\x81z", {Hide{{0, 2}, {}}}), "OperationNotGraphemeBoundary { source_byte: 2 }");
    // Two regional indicators would join into one flag across the hidden byte.
    EXPECT_EQ(error_of("\xf0\x9f\x87\xa9|\xf0\x9f\x87\xaa", {Hide{{4, 5}, {}}}),
              "UnstableDisplayGraphemeBoundary { source_byte: 4 }");

    // The reversed range is reported as such, before its length is compared with that of the text.
    auto bad = apply_projection_operations(5, 3, "", {}, 4, {});
    ASSERT_FALSE(bad);
    EXPECT_EQ(describe_projection_error(bad.error()), "InvalidSourceRange { source_range: 5..3 }");
    auto mismatch = apply_projection_operations(0, 3, "ab", {}, 4, {});
    ASSERT_FALSE(mismatch);
    EXPECT_EQ(describe_projection_error(mismatch.error()), "SourceLengthMismatch { source_range: 0..3, source_len: 2 }");
}

TEST(MarkdownProjection, LookupsOutsideTheMapping) {
    MarkdownProjection p = apply(10, "a\xc3\xa9", {});
    auto below = projection_display_column(p, 9);
    ASSERT_FALSE(below);
    EXPECT_EQ(describe_projection_error(below.error()), "SourceOutOfRange { source_byte: 9, source_range: 10..13 }");
    // Offset 12 lies within 10..13 but in the middle of the two-byte letter, so it gets a
    // different error from an offset outside the line.
    auto inside = projection_display_column(p, 12);
    ASSERT_FALSE(inside);
    EXPECT_EQ(describe_projection_error(inside.error()), "SourceNotCursorBoundary { source_byte: 12 }");
}

TEST(MarkdownProjection, MappingPointRules) {
    // Columns repeat where source text is hidden and leave gaps where the display is wider than
    // the source, so a column may match several points or none. The flag decides which neighbour
    // is taken.
    const std::vector<MappingPoint> m{{0, 0}, {1, 0}, {2, 3}, {3, 3}, {4, 5}};
    EXPECT_EQ(mapping_point_for_column(m, 0, true).source, 1u);   // last at 0
    EXPECT_EQ(mapping_point_for_column(m, 0, false).source, 0u);  // first at 0
    EXPECT_EQ(mapping_point_for_column(m, 2, true).source, 2u);   // none at 2: first after
    EXPECT_EQ(mapping_point_for_column(m, 2, false).source, 1u);  // none at 2: last before
    EXPECT_EQ(mapping_point_for_column(m, 3, true).source, 3u);
    EXPECT_EQ(mapping_point_for_column(m, 3, false).source, 2u);
}

// Random operation lists over random lines: every grapheme boundary of the line is a cursor
// position whose column lies within the display, columns never go back, and every span's
// mapping runs from its display start to its display end.
TEST(MarkdownProjection, RandomOperationsKeepTheMappingsWhole) {
    std::mt19937 rng(7);
    const std::vector<std::string> pieces = {"a", "b", " ", "\t", "\xc3\xa9", "\xe4\xb8\xad", "*", "[", "e\xcc\x81", "#"};
    for (int round = 0; round < 300; ++round) {
        std::string line;
        // The count runs from 0 to 13, so empty lines are tried too.
        for (int i = 0, n = static_cast<int>(rng() % 14); i < n; ++i) line += pieces[rng() % pieces.size()];
        std::vector<uint64_t> bounds;
        GraphemeCursor cursor{TextChunks(line)};
        bounds.push_back(0);
        while (auto g = cursor.next()) bounds.push_back(g->end);
        // Non-overlapping operations on grapheme boundaries, in shuffled order.
        std::vector<ProjectionOperation> ops;
        for (size_t i = 0; i + 1 < bounds.size(); ++i) {
            // A range spans one or two graphemes; the loop ends when two are wanted and only one
            // is left.
            const size_t j = i + 1 + rng() % 2;
            if (j >= bounds.size()) break;
            // The boundaries count from the line's start, while operations need offsets from the
            // base of 100.
            const SourceRange r{bounds[i] + 100, bounds[j] + 100};
            switch (rng() % 5) {
                case 0: ops.push_back(Hide{r, {SpanKind::HiddenMarkup}}); break;
                case 1: ops.push_back(Replace{"\xe2\x80\xa2 ", r, {SpanKind::ListMarker}}); break;
                // An insert takes no source, yet the loop still steps over its range. No two
                // inserts therefore share an offset, and shuffling cannot change their order on
                // screen.
                case 2: ops.push_back(Insert{"\xe2\x94\x82", r.start, static_cast<uint8_t>(rng() % 2), {}}); break;
                case 3: ops.push_back(Keep{r, {SpanKind::Strong, 0, true}}); break;
                default: break;
            }
            // With the loop's own increment the next range starts at j, where this one ends, so
            // ranges may touch but not overlap.
            i = j - 1;
        }
        // The list may come in any order, so the result must not depend on it being sorted by
        // offset.
        std::shuffle(ops.begin(), ops.end(), rng);
        auto p = apply_projection_operations(100, 100 + line.size(), line, ops, 4, {});
        if (!p) {
            // Only a join that would merge clusters on screen may refuse a valid list.
            EXPECT_TRUE(std::holds_alternative<pe::UnstableDisplayGraphemeBoundary>(p.error())) << line;
            continue;
        }
        for (uint64_t b : bounds) {
            auto c = projection_display_column(*p, b + 100);
            ASSERT_TRUE(c.has_value()) << line << " at " << b;
            EXPECT_LE(*c, p->display_width);
        }
        for (size_t i = 1; i < p->cursor_mappings.size(); ++i) {
            // Sources must rise strictly, while columns may stand still, as they do across hidden
            // text.
            EXPECT_LT(p->cursor_mappings[i - 1].source, p->cursor_mappings[i].source);
            EXPECT_LE(p->cursor_mappings[i - 1].column, p->cursor_mappings[i].column);
        }
        // Together with the strict rise above, this rules out a boundary listed twice where two
        // spans meet.
        EXPECT_EQ(p->cursor_mappings.size(), bounds.size());
        for (const ProjectionSpan& s : p->spans) {
            // Checked first, and fatally, because front() and back() need at least one point.
            ASSERT_FALSE(s.mapping.empty());
            EXPECT_EQ(s.mapping.front().source, s.source_range.start);
            EXPECT_EQ(s.mapping.back().source, s.source_range.end);
        }
    }
}

}  // namespace
}  // namespace nembra::core

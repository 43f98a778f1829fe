/*
 * Checks how changed ranges and syntax spans are put on the rows of a hunk. Rows are built by
 * hand, annotated in place by annotate_hunk_lines, then read back, so no repository is needed.
 * With a highlighter made without a language the changed ranges stand alone; with the C++ one the
 * spans can be checked too.
 */
#include "core/src/git/hunk_line_annotation.hpp"

#include <gtest/gtest.h>

namespace nembra::core {
namespace {

using R = GitHunkRowKind;

GitHunkRow row(R kind, std::string text) { return {std::nullopt, std::nullopt, std::move(text), {}, {}, kind}; }

// Turns the ranges into pairs, so that one EXPECT_EQ compares both their number and their bounds.
std::vector<std::pair<std::size_t, std::size_t>> ranges(const GitHunkRow& r) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (const auto& s : r.changed_ranges) out.emplace_back(s.start, s.end);
    return out;
}
using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;

TEST(HunkLineAnnotation, MarksWhatChangedBetweenPairedLines) {
    const Highlighter plain = new_highlighter(std::nullopt);
    std::vector<GitHunkRow> rows = {row(R::Removed, "let x = 1;\r\n"), row(R::Added, "let x = 2;\r\n")};
    annotate_hunk_lines(plain, rows);
    // Offsets start at 0 and the end is exclusive: "let x = " takes 0 to 7, so the digit is {8,
    // 9}.
    EXPECT_EQ(ranges(rows[0]), (Ranges{{8, 9}}));
    EXPECT_EQ(ranges(rows[1]), (Ranges{{8, 9}}));
    EXPECT_TRUE(rows[0].syntax_spans.empty());

    rows = {row(R::Removed, "foo(a, b)\n"), row(R::Added, "foo(a, c, b)\n")};
    annotate_hunk_lines(plain, rows);
    // Text was only inserted, so the removed line has nothing to mark.
    EXPECT_EQ(ranges(rows[0]), Ranges{});
    EXPECT_EQ(ranges(rows[1]), (Ranges{{7, 10}}));  // "c, "

    // Three removed and one added: the first pair, the others whole; an empty line has none.
    rows = {row(R::Context, "same\n"), row(R::Removed, "a b\n"), row(R::Removed, "cc\n"), row(R::Removed, "d\n"),
            row(R::Added, "a c\n"), row(R::Added, "\n")};
    annotate_hunk_lines(plain, rows);
    EXPECT_EQ(ranges(rows[0]), Ranges{});
    EXPECT_EQ(ranges(rows[1]), (Ranges{{2, 3}}));
    EXPECT_EQ(ranges(rows[2]), (Ranges{{0, 2}}));
    EXPECT_EQ(ranges(rows[3]), (Ranges{{0, 1}}));
    EXPECT_EQ(ranges(rows[4]), (Ranges{{2, 3}}));
    EXPECT_EQ(ranges(rows[5]), Ranges{});
}

TEST(HunkLineAnnotation, EachSideIsHighlightedAsOneDocument) {
    const Highlighter cpp = new_highlighter(Language::Cpp);
    ASSERT_NE(cpp.config(), nullptr);
    // A comment opened on a context line and closed on an added line is a comment on both.
    std::vector<GitHunkRow> rows = {row(R::Context, "/* open\n"), row(R::Removed, "int x;\n"),
                                    row(R::Added, "close */\n")};
    annotate_hunk_lines(cpp, rows);
    // ASSERT ends the test here if there are no spans, as indexing an empty vector below would be
    // undefined.
    ASSERT_FALSE(rows[0].syntax_spans.empty());
    EXPECT_EQ(rows[0].syntax_spans[0].capture, "comment");
    ASSERT_FALSE(rows[2].syntax_spans.empty());
    EXPECT_EQ(rows[2].syntax_spans[0].capture, "comment");
    EXPECT_EQ(rows[2].syntax_spans[0].end, 8u);  // never over the line break
    ASSERT_FALSE(rows[1].syntax_spans.empty());
    EXPECT_NE(rows[1].syntax_spans[0].capture, "comment");
}

}  // namespace
}  // namespace nembra::core

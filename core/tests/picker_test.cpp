/*
 * Checks how a picker filters, ranks and selects, using plain strings as entries. The tests set a
 * query or add items, then compare the displayed rows through shown(). Selection is a row position
 * in the current display, not a tie to an entry, so the same position can name another entry after
 * a change. The last test compares filter_by_score on one matcher and on several.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/src/picker/picker.hpp"

namespace nembra::core {
namespace {

Picker<std::string> picker_of(std::vector<std::string> entries) {
    // The text function returns a view into the entry itself, so the view is good only while that
    // entry lives.
    return new_picker<std::string>(std::move(entries), [](const std::string& s) { return std::string_view(s); });
}

// The range is in display rows and may reach past the end, so the defaults give the whole display.
std::vector<std::string> shown(const Picker<std::string>& p, size_t from = 0, size_t to = SIZE_MAX) {
    std::vector<std::string> out;
    for (const std::string* e : picker_shown_entries(p, from, to)) out.push_back(*e);
    return out;
}

using Names = std::vector<std::string>;

TEST(Picker, QueriesFilterAndRankWithStableTies) {
    auto p = picker_of({"xab", "zzz", "yab", "ab", "a b"});
    EXPECT_EQ(shown(p), (Names{"xab", "zzz", "yab", "ab", "a b"}));
    picker_set_query(p, "ab");
    EXPECT_EQ(shown(p), (Names{"ab", "a b", "xab", "yab"}));  // xab and yab tie: entry order
    picker_set_query(p, "   ");
    EXPECT_EQ(shown(p), (Names{"xab", "zzz", "yab", "ab", "a b"}));
    // The escaped space belongs to the search text, so "ab" no longer matches as it would with an
    // empty gap.
    picker_set_query(p, "a\\ b");
    EXPECT_EQ(shown(p), (Names{"a b"}));
}

TEST(Picker, TiesFollowEntryOrderNotThePreviousDisplay) {
    // After "px" only paxxb is displayed. Ranking for "ab" must start from the entries again, or
    // paxxb would keep an earlier place.
    auto p = picker_of({"qab", "paxxb", "rab"});
    picker_set_query(p, "px");  // only the second
    picker_set_query(p, "ab");  // paxxb ranks below the two equal ones
    EXPECT_EQ(shown(p), (Names{"qab", "rab", "paxxb"}));
}

TEST(Picker, SelectionRules) {
    auto p = picker_of({"xa1", "xa2", "xa3", "b"});
    p.set_selected_position(2);
    picker_set_query(p, "a");  // every query change goes back to the first row
    EXPECT_EQ(p.selected_position(), 0u);

    p.set_selected_position(2);
    picker_append_items(p, {"a"});  // sorts above the highlighted row; the row position stays
    EXPECT_EQ(p.selected_position(), 2u);
    EXPECT_EQ(shown(p).front(), "a");
    // The rows were xa1, xa2, xa3 and are now a, xa1, xa2, xa3, so row 2 moves from xa3 to xa2.
    EXPECT_EQ(*picker_selected(p), "xa2");

    picker_set_items(p, {"x", "y"});  // unfiltered despite the query; selection clamped
    EXPECT_EQ(shown(p), (Names{"x", "y"}));
    EXPECT_EQ(p.selected_position(), 1u);
    // The query is still "a", which neither x nor y contains, so setting the same text again
    // empties the display.
    picker_set_query(p, p.query());  // the next query edit filters them
    EXPECT_TRUE(shown(p).empty());
    EXPECT_EQ(picker_selected(p), nullptr);

    picker_set_items(p, {});
    EXPECT_EQ(p.selected_position(), 0u);
    EXPECT_EQ(picker_selected(p), nullptr);
}

TEST(Picker, GrepBatchesShowArrivalOrder) {
    auto p = picker_of({"b"});
    picker_set_query(p, "zz");
    // No entry matches "zz", yet all three are displayed: a grep batch bypasses the query, even
    // for the entry already there.
    picker_append_grep_batch(p, {"c", "a"});
    EXPECT_EQ(shown(p), (Names{"b", "c", "a"}));
}

TEST(Picker, ShownRangesAndHighlightPositions) {
    auto p = picker_of({"src/main.cpp", "domain.cpp"});
    EXPECT_TRUE(picker_match_indices(p, 0).empty());  // empty query
    picker_set_query(p, "main");
    EXPECT_EQ(shown(p, 0, 5), (Names{"src/main.cpp", "domain.cpp"}));
    // Positions count from the start of the entry: "src/" takes 0 to 3, so "main" is 4 to 7.
    EXPECT_EQ(picker_match_indices(p, 0), (std::vector<uint32_t>{4, 5, 6, 7}));
    EXPECT_TRUE(picker_match_indices(p, 2).empty());  // past the end
    EXPECT_EQ(shown(p, 1, 2), (Names{"domain.cpp"}));
}

TEST(Picker, ParallelSlicesRankAsOnePassDoes) {
    std::vector<std::string> texts;
    // A fixed seed and wrapping unsigned arithmetic give the same texts on every run.
    uint32_t x = 12345;
    for (size_t i = 0; i < 3 * kParallelFilterThreshold; ++i) {
        std::string t;
        for (int c = 0; c < 12; ++c) {
            x = x * 1103515245 + 12345;
            // Only seven letters are used, so many texts score alike and the order of ties across
            // slices is tested too.
            t += "ab/_cdE"[(x >> 16) % 7];
        }
        texts.push_back(t);
    }
    auto text_of = [&](size_t i) { return std::string_view(texts[i]); };
    const auto atoms = parse_fuzzy_query("acd b");
    std::vector<FuzzyMatcher> one(1), four(4);
    std::vector<uint32_t> sequential, parallel;
    filter_by_score(atoms, texts.size(), text_of, one, sequential);
    filter_by_score(atoms, texts.size(), text_of, four, parallel);
    // Guards against both results being equal merely because hardly anything matched.
    EXPECT_GT(sequential.size(), 1000u);
    EXPECT_EQ(parallel, sequential);
}

}  // namespace
}  // namespace nembra::core

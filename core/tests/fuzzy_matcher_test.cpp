/*
 * Pins down the picker's fuzzy search from query text to score and highlight positions. The
 * helpers parse a query into atoms, then either return the atoms' characters or hand the atoms to
 * a new matcher for one text, so no state passes from one case to the next. Parsing is checked
 * first, then which texts match, how scores rank and add up, and which characters the best
 * alignment picks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/src/picker/fuzzy_matcher.hpp"
#include "core/src/picker/fuzzy_query.hpp"

namespace nembra::core {
namespace {

// Keeps just the characters of each atom, after unescaping and case folding; the flags have their
// own test.
std::vector<std::u32string> atom_texts(std::string_view query) {
    std::vector<std::u32string> out;
    for (const FuzzyAtom& a : parse_fuzzy_query(query)) out.push_back(a.chars);
    return out;
}

TEST(FuzzyQuery, CutsAtomsAtUnescapedSpaces) {
    const struct {
        const char* query;
        std::vector<std::u32string> atoms;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"a b", {U"a", U"b"}},
        {"  a   b  ", {U"a", U"b"}},
        {"a\\ b", {U"a b"}},
        {"a\\b", {U"a\\b"}},
        {"a\\", {U"a\\"}},
        {"a\\\\ b", {U"a\\ b"}},
        {"^a$ !b 'c", {U"^a$", U"!b", U"'c"}},  // no markers: every character is literal
        {"ABC", {U"abc"}},
        {"ÉTÉ", {U"été"}},
    };
    for (const auto& c : cases) EXPECT_EQ(atom_texts(c.query), c.atoms) << c.query;
}

TEST(FuzzyQuery, AnAtomWithDiacriticsComparesExactly) {
    auto atoms = parse_fuzzy_query("cafe café ø Øl");
    // Must be fatal, as the lines below index the atoms.
    ASSERT_EQ(atoms.size(), 4u);
    EXPECT_TRUE(atoms[0].normalize);
    EXPECT_FALSE(atoms[1].normalize);
    EXPECT_FALSE(atoms[2].normalize);
    EXPECT_FALSE(atoms[3].normalize);
    EXPECT_TRUE(atoms[0].ascii);
    EXPECT_FALSE(atoms[1].ascii);
}

// Empty when the text does not match, which differs from a low score.
std::optional<int64_t> score(std::string_view query, std::string_view text) {
    FuzzyMatcher m;
    return m.score(parse_fuzzy_query(query), text);
}

TEST(FuzzyMatcher, WhichTextsMatch) {
    const struct {
        const char* query;
        const char* text;
        bool matches;
    } cases[] = {
        {"ABC", "abc", true},
        {"ABC", "aXbXc", true},
        {"abc", "ABC", true},
        {"cba", "abc", false},
        {"a\\ b", "a b", true},
        {"a\\ b", "ab", false},
        {"a\\ b", "a-b", false},
        {"a b", "ba", true},  // two atoms, each anywhere
        {"a b", "a", false},
        {"abcd", "abc", false},
        {"x", "", false},
        // Smart folding: a plain atom matches letters with diacritics ...
        {"cafe", "café", true},
        {"CAFE", "CAFÉ", true},
        {"uber", "Über", true},
        {"lodz", "Łódź", true},
        {"o", "ø", true},
        // ... an atom with one compares exactly.
        {"café", "cafe", false},
        {"café", "CAFÉ", true},
        {"é", "e\u0301", false},  // a cluster counts by its first character
        {"e", "e\u0301x", true},
        {"日本", "src/日本語.txt", true},
        {"本日", "日本", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(score(c.query, c.text).has_value(), c.matches) << c.query << " in " << c.text;
}

TEST(FuzzyMatcher, BoundariesOrderTheScores) {
    // Each text scores strictly above the next one for the same query.
    const struct {
        const char* query;
        // Only neighbours are compared, so a new text has to go at its exact rank; a tie fails
        // too.
        std::vector<const char*> best_first;
    } cases[] = {
        {"ab", {"ab", "a b", "a/b", "a_b", "axb", "axxb"}},
        {"fb", {"foo bar", "foo/bar", "foo.bar", "fooBar", "fxxbxx"}},
        {"main", {"main.cpp", "src/main.cpp", "domain.cpp"}},
        {"x1", {"x 1", "xa1", "xb2a1"}},
    };
    for (const auto& c : cases) {
        for (size_t i = 0; i + 1 < c.best_first.size(); ++i) {
            auto hi = score(c.query, c.best_first[i]);
            auto lo = score(c.query, c.best_first[i + 1]);
            // Both texts must match before their scores are dereferenced below.
            ASSERT_TRUE(hi && lo) << c.query;
            EXPECT_GT(*hi, *lo) << c.query << ": " << c.best_first[i] << " vs " << c.best_first[i + 1];
        }
    }
}

TEST(FuzzyMatcher, ScoresFollowTheBonuses) {
    // 16 a character; the first one counts its bonus twice; gaps cost 3 then 1 each.
    EXPECT_EQ(score("a", "a"), 16 + 2 * 10);
    EXPECT_EQ(score("a", "/a"), 16 + 2 * 9);
    EXPECT_EQ(score("a", "xa"), 16);
    // The b is at no boundary itself but carries on the 10 of the a: 36 + 26 = 62.
    EXPECT_EQ(score("ab", "ab"), 36 + 16 + 10);       // consecutive keeps the first bonus
    // The first skipped character costs 3 and the other two 1 each, and b earns no bonus: 47.
    EXPECT_EQ(score("ab", "axxxb"), 36 - 3 - 2 + 16);  // a gap of three
    EXPECT_EQ(score("a b", "b a"), 36 + 36);           // atoms add up
}

std::vector<uint32_t> positions(std::string_view query, std::string_view text) {
    FuzzyMatcher m;
    std::vector<uint32_t> out;
    // Each call adds to the same vector, so positions stay in query order.
    for (const FuzzyAtom& a : parse_fuzzy_query(query)) m.append_positions(a, text, out);
    return out;
}

TEST(FuzzyMatcher, PositionsOfTheBestAlignment) {
    const struct {
        const char* query;
        const char* text;
        // Indexes of the matched characters in the text. For `fb` the shorter `fxb` gives 36 - 3 +
        // 16 = 49, while f at 4 and b at 8, both at boundaries, give 36 - 5 + 16 + 9 = 56 and win.
        std::vector<uint32_t> positions;
    } cases[] = {
        {"fb", "fxb foo/bar", {4, 8}},
        {"abc", "aXbXc", {0, 2, 4}},
        {"main", "domain/main.cpp", {7, 8, 9, 10}},
        {"b a", "ab", {1, 0}},  // atom after atom, not sorted
        {"a a", "a", {0, 0}},   // nor made unique
        {"cafe", "x/café", {2, 3, 4, 5}},
        {"ef", "e\u0301f", {0, 1}},  // clusters, not code points
        {"zz", "abc", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(positions(c.query, c.text), c.positions) << c.query << " in " << c.text;
}

}  // namespace
}  // namespace nembra::core

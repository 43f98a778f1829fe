/*
 * Feeds short texts to check_text_spelling and compares the reported words and their byte offsets.
 * The check helper joins the bundled dictionary with the word sets a test passes in, and words
 * drops the offsets so that plain lists can be compared. The cap test brings its own dictionary
 * instead, so its count does not hang on real words.
 */
#include "app/src/spelling/check_text_spelling.hpp"

#include <gtest/gtest.h>

#include "app/src/spelling/spell_dictionary.hpp"

namespace nembra::app {
namespace {

const SpellDictionary& bundled() {
    static const SpellDictionary dictionary = [] {
        auto built = SpellDictionary::bundled();
        EXPECT_TRUE(built.has_value()) << built.error();
        return std::move(*built);
    }();
    return dictionary;
}

std::vector<std::string> words(const std::vector<Misspelling>& found) {
    std::vector<std::string> out;
    for (const Misspelling& m : found) out.push_back(m.word);
    return out;
}

// Without ranges the whole text is checked; an empty list of ranges checks nothing.
std::vector<Misspelling> check(std::string_view text, std::optional<std::vector<SpellRange>> ranges = std::nullopt,
                               const SpellWordSet& global = {}) {
    const DictionaryCheck accepts = [](std::string_view w) { return bundled().accepts(w); };
    return check_text_spelling(accepts, global, {}, text, ranges);
}

TEST(CheckTextSpelling, TheBundledDictionaryJudgesWordsAsWritten) {
    const auto found = check("The quikc brown fox don\xE2\x80\x99t jumpped; I a XML abc1 TEH teh Teh.\n");
    // "teh" and "Teh" are both reported, while "I" and "a" are single letters, "XML" and "TEH" are
    // all capitals and "abc1" holds a digit.
    EXPECT_EQ(words(found), (std::vector<std::string>{"quikc", "jumpped", "teh", "Teh"}));
    EXPECT_EQ(found[0].start, 4u);
    EXPECT_EQ(found[0].end, 9u);
}

TEST(CheckTextSpelling, PersonalWordsMatchInAnyCase) {
    EXPECT_TRUE(check("teh Teh TEh TEH", std::nullopt, {"teh"}).empty());
}

TEST(CheckTextSpelling, RangesThatDoNotFitAreSkippedAndTheRestChecked) {
    const std::string text = "wrold \xC3\xA9wrold wrold";
    const std::vector<SpellRange> ranges = {
        {5, 2, SpellRangeKind::Text},              // reversed
        {7, 10, SpellRangeKind::Text},             // starts inside a character
        {0, 99, SpellRangeKind::Text},             // past the end
        {14, 19, SpellRangeKind::Text},            // the last word
        {0, 5, SpellRangeKind::Identifier},
    };
    const auto found = check(text, ranges);
    // Results come in the order of the ranges, not of the text, so the word at 14 stands before
    // the one at 0.
    ASSERT_EQ(words(found), (std::vector<std::string>{"wrold", "wrold"}));
    EXPECT_EQ(found[0].start, 14u);
    EXPECT_EQ(found[1].start, 0u);
    EXPECT_TRUE(check(text, std::vector<SpellRange>{}).empty());
}

TEST(CheckTextSpelling, IdentifierRangesSplitTheirWords) {
    // In bytes: parse 0-5, XML 5-8, Respnse 8-15, foo 16-19, barr 20-24. Offsets count from the
    // start of the text, not of the range.
    const std::string text = "parseXMLRespnse(foo_barr)";
    const auto found = check(text, std::vector<SpellRange>{{0, 15, SpellRangeKind::Identifier},
                                                          {16, 24, SpellRangeKind::Identifier}});
    EXPECT_EQ(words(found), (std::vector<std::string>{"Respnse", "barr"}));
    EXPECT_EQ(found[0].start, 8u);
}

TEST(CheckTextSpelling, StopsAtTheCap) {
    std::string text;
    // "zz " takes 3 bytes, so word n, counted from 0, starts at 3 * n.
    for (std::size_t i = 0; i < kMaxMisspellings + 10; ++i) text += "zz ";
    const DictionaryCheck none = [](std::string_view) { return false; };
    const auto found = check_text_spelling(none, {}, {}, text, std::nullopt);
    ASSERT_EQ(found.size(), kMaxMisspellings);
    EXPECT_EQ(found.back().start, 3 * (kMaxMisspellings - 1));
}

TEST(SpellDictionary, TextsTheCheckerCannotReadAreRefused) {
    EXPECT_FALSE(SpellDictionary::build("SET UTF-8\n", "").has_value());
}

}  // namespace
}  // namespace nembra::app

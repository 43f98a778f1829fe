/*
 * Checks how source text is cut into words for spell checking and which syntax captures are
 * checked at all. One splitter handles identifiers and another plain text; both return candidates
 * that pair a word with its offset, and texts() reduces these to the words for comparison. The
 * filter for personal words and the choice of range kind are tested directly on their results.
 */
#include "app/src/spelling/spell_words.hpp"

#include <gtest/gtest.h>

#include "app/src/spelling/check_text_spelling.hpp"

namespace nembra::app {
namespace {

std::vector<std::string> texts(const std::vector<SpellCandidate>& words) {
    std::vector<std::string> out;
    for (const SpellCandidate& w : words) out.emplace_back(w.text);
    return out;
}

TEST(SpellWords, IdentifiersSplitAtCaseChangesAndSeparators) {
    struct Case {
        std::string identifier;
        std::vector<std::string> words;
    } cases[] = {
        {"snake_case", {"snake", "case"}},
        {"parseXMLResponse", {"parse", "XML", "Response"}},
        {"utf8Decoder", {"utf", "Decoder"}},
        {"ABc", {"A", "Bc"}},
        {"getHTMLElement", {"get", "HTML", "Element"}},
        {"foo_bar2baz", {"foo", "bar", "baz"}},
        {"don't", {"don", "t"}},
        {"\xC3\xA9t\xC3\xA9" "Fen\xC3\xAAtre", {"\xC3\xA9t\xC3\xA9", "Fen\xC3\xAAtre"}},
        {"__", {}},
    };
    // Digits and underscores part words and are dropped. The last capital of a run goes with the
    // lower-case letters after it, so "XMLResponse" gives "XML" and "Response".
    for (const Case& c : cases) EXPECT_EQ(texts(split_identifier_words(c.identifier)), c.words) << c.identifier;
    const auto words = split_identifier_words("ab_Cd");
    ASSERT_EQ(words.size(), 2u);
    // The offset counts the dropped separator: "Cd" follows "ab_", hence 3.
    EXPECT_EQ(words[1].offset, 3u);
}

TEST(SpellWords, TextWordsAreSegmentsWithALetterOrDigit) {
    const auto words = text_spell_words("Hello, wor\xE2\x80\x99ld 42 -- x.");
    // Unlike in identifiers, digits form a word here, and the typographic apostrophe does not
    // split one.
    EXPECT_EQ(texts(words), (std::vector<std::string>{"Hello", "wor\xE2\x80\x99ld", "42", "x"}));
    EXPECT_EQ(words[1].offset, 7u);
}

TEST(SpellWords, PersonalWordsAreFilteredLowerCasedAndLimited) {
    const SpellWordSet given = {"Nembra", "teh", "abc1", "two words", std::string(129, 'q'), "", "caf\xC3\xA9",
                                "x\x01"};
    // A digit, a space, a control character, 129 letters or no letters at all rule a word out; an
    // accented letter does not.
    EXPECT_EQ(filter_personal_words(given, 100), (SpellWordSet{"nembra", "teh", "caf\xC3\xA9"}));
    EXPECT_EQ(filter_personal_words(given, 2).size(), 2u);
    EXPECT_TRUE(filter_personal_words(given, 0).empty());
}

TEST(SpellRanges, CapturesChoseWhatIsChecked) {
    struct Case {
        std::string capture;
        bool identifiers;
        std::optional<SpellRangeKind> kind;
    } cases[] = {
        {"comment", false, SpellRangeKind::Text},
        {"comment.documentation", false, SpellRangeKind::Text},
        {"commentary", true, std::nullopt},
        {"function.method", true, SpellRangeKind::Identifier},
        {"variable.parameter", true, SpellRangeKind::Identifier},
        {"variable", false, std::nullopt},
        {"function.builtin", true, std::nullopt},
        {"string", true, std::nullopt},
        {"keyword", true, std::nullopt},
        {"namespace", true, SpellRangeKind::Identifier},
    };
    for (const Case& c : cases) {
        const auto range = spell_range_for_capture(c.capture, 3, 9, c.identifiers);
        // A mismatch must end the test here, because *c.kind below needs a value on both sides.
        ASSERT_EQ(range.has_value(), c.kind.has_value()) << c.capture;
        if (range) {
            EXPECT_EQ(*range, (SpellRange{3, 9, *c.kind})) << c.capture;
        }
    }
}

}  // namespace
}  // namespace nembra::app

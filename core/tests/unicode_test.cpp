#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unicode/uchar.h>

#include "core/src/unicode.hpp"

namespace nembra::core {
namespace {

TEST(DisplayWidth, OfOneGrapheme) {
    struct Case {
        const char* grapheme;
        int width;
    };
    const Case cases[] = {
        {"", 0},
        {"a", 1},
        // Controls take the cells of the pictures the frame writer draws for them.
        {"\x01", 1},
        {"\x1B", 1},
        {"\t", 1},                                   // a tab outside layout's tab stops
        {"\r\n", 2},
        {"\x7F", 1},
        {"\xC2\x85", 1},                             // NEL, a C1 control
        {"\xE4\xB8\xAD", 2},                         // 中, East Asian wide
        {"\xEF\xBC\xA1", 2},                         // Ａ, fullwidth
        {"\xE3\x80\x80", 2},                         // ideographic space
        {"e\xCC\x81", 1},                            // e + combining acute
        {"\xCC\x81", 0},                             // a lone combining mark
        // Hidden format characters take the cell of their substitute; joiners inside a
        // grapheme take none.
        {"\xE2\x80\x8B", 1},                         // zero width space
        {"\xE2\x80\xAE", 1},                         // right-to-left override
        {"\xE2\x81\xA9", 1},                         // pop directional isolate
        {"\xEF\xBB\xBF", 1},                         // byte-order mark
        {"\xE2\x80\x8D", 0},                         // a lone zero width joiner
        {"\xE0\xA4\x95\xE0\xA5\x8D\xE2\x80\x8C", 1},      // क् + ZWNJ, one grapheme
        {"\xF0\x9F\x98\x80", 2},                     // 😀, emoji presentation by default
        {"\xE2\x9D\xA4", 1},                         // ❤, text presentation by default
        {"\xE2\x9D\xA4\xEF\xB8\x8F", 2},             // ❤ + VS16
        {"#\xEF\xB8\x8F\xE2\x83\xA3", 2},            // keycap #
        {"a\xEF\xB8\x8F", 1},                        // VS16 on a non-emoji changes nothing
        {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 2},     // flag DE
        {"\xF0\x9F\x91\x81\xE2\x80\x8D\xF0\x9F\x97\xA8", 2},  // eye ZWJ speech bubble
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 2},     // thumbs up + skin tone
        {"\xE1\x84\x80\xE1\x85\xA1", 2},             // Hangul L + V jamo
        {"\xFF", 1},                                 // an ill-formed byte shows as U+FFFD
        {"\xC2\xAD", 1},                             // soft hyphen
    };
    for (const Case& c : cases)
        EXPECT_EQ(grapheme_display_width(c.grapheme), c.width) << c.grapheme;
}

// Exactly the format characters and separators that break graphemes around them: the joiners
// and marks a grapheme keeps inside it stay text.
TEST(DisplayWidth, HiddenFormatCharactersAreTheStandAloneFormatCharacters) {
    for (UChar32 cp = 0; cp <= 0x10FFFF; ++cp) {
        const int8_t category = u_charType(cp);
        const bool stand_alone =
            (category == U_FORMAT_CHAR || category == U_LINE_SEPARATOR || category == U_PARAGRAPH_SEPARATOR) &&
            u_getIntPropertyValue(cp, UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_CONTROL;
        const bool unassigned_in_block = cp == 0x2065;  // between the isolates and the deprecated controls
        EXPECT_EQ(is_hidden_format_character(static_cast<char32_t>(cp)), stand_alone || unassigned_in_block)
            << std::hex << cp;
    }
}

TEST(DisplayWidth, OfAStringSumsItsGraphemes) {
    EXPECT_EQ(string_display_width(""), 0u);
    EXPECT_EQ(string_display_width("ab\xE4\xB8\xAD" "e\xCC\x81"), 5u);
    EXPECT_EQ(string_display_width("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
                                   "\xF0\x9F\x91\xA7x"),
              3u);
}

TEST(Properties, WhiteSpaceAlphabeticCaseAndNumbers) {
    for (char32_t cp : {U'\t', U'\n', U'\v', U'\f', U'\r', U' ', U'\u0085', U'\u00A0', U'\u1680',
                        U'\u2000', U'\u200A', U'\u2028', U'\u2029', U'\u202F', U'\u205F',
                        U'\u3000'})
        EXPECT_TRUE(is_white_space(cp)) << std::hex << static_cast<unsigned>(cp);
    for (char32_t cp : {U'a', U'_', U'\u200B', U'\uFEFF', U'\u180E'})
        EXPECT_FALSE(is_white_space(cp)) << std::hex << static_cast<unsigned>(cp);

    EXPECT_TRUE(is_alphabetic(U'a'));
    EXPECT_TRUE(is_alphabetic(U'\u00E9'));
    EXPECT_TRUE(is_alphabetic(U'\u4E2D'));
    EXPECT_TRUE(is_alphabetic(U'\u2160'));  // Roman numeral one: Nl is alphabetic
    EXPECT_FALSE(is_alphabetic(U'1'));
    EXPECT_FALSE(is_alphabetic(U'\u00A7'));

    EXPECT_TRUE(is_upper(U'A'));
    EXPECT_TRUE(is_upper(U'\u0130'));
    EXPECT_FALSE(is_upper(U'\u01C5'));  // titlecase ǅ is neither
    EXPECT_FALSE(is_lower(U'\u01C5'));
    EXPECT_TRUE(is_lower(U'\u00DF'));
    EXPECT_TRUE(is_lower(U'\u00AA'));  // ª: Other_Lowercase
    EXPECT_FALSE(is_lower(U'1'));

    EXPECT_TRUE(is_number(U'7'));
    EXPECT_TRUE(is_number(U'\u0663'));  // Arabic-Indic three (Nd)
    EXPECT_TRUE(is_number(U'\u2160'));  // Nl
    EXPECT_TRUE(is_number(U'\u00BD'));  // ½ (No)
    EXPECT_FALSE(is_number(U'a'));
}

TEST(CaseMapping, FullMappingsOfTexts) {
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
    };
    const Case cases[] = {
        {"", "", ""},
        {"Hello", "HELLO", "hello"},
        {"@AZ[`az{09 .-_~\x7F", "@AZ[`AZ{09 .-_~\x7F", "@az[`az{09 .-_~\x7F"},  // the letters' neighbours
        {"stra\xC3\x9F" "e", "STRASSE", "stra\xC3\x9F" "e"},          // ß → SS
        {"\xC4\xB0", "\xC4\xB0", "i\xCC\x87"},                       // İ lowers to i + dot
        {"\xEF\xAC\x81", "FI", "\xEF\xAC\x81"},                      // ﬁ ligature
        {"\xCE\xA3\xCE\x91\xCE\xA3", "\xCE\xA3\xCE\x91\xCE\xA3",     // ΣΑΣ: final sigma
         "\xCF\x83\xCE\xB1\xCF\x82"},
        {"a\xFF" "b\xC3", "A\xFF" "B\xC3", "a\xFF" "b\xC3"},         // ill-formed bytes survive
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_upper(c.text), c.upper) << c.text;
        EXPECT_EQ(to_lower(c.text), c.lower) << c.text;
    }
}

TEST(CaseMapping, OneGrapheme) {
    struct Case {
        const char* grapheme;
        const char* title;
        const char* toggled;
    };
    const Case cases[] = {
        {"a", "A", "A"},
        {"A", "A", "a"},
        {"\xC3\x9F", "Ss", "SS"},                       // ß
        {"\xC7\x86", "\xC7\x85", "\xC7\x84"},           // ǆ → ǅ title, Ǆ toggled
        {"\xC7\x85", "\xC7\x85", "\xC7\x85"},           // ǅ has no case to toggle
        {"E\xCC\x81", "E\xCC\x81", "e\xCC\x81"},        // the mark stays
        {"1", "1", "1"},
        {"\xFF", "\xFF", "\xFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_title_grapheme(c.grapheme), c.title) << c.grapheme;
        EXPECT_EQ(toggle_case_grapheme(c.grapheme), c.toggled) << c.grapheme;
    }
}

TEST(CaseMapping, SwapCaseKeepsOnlyTheFirstCharacter) {
    struct Case {
        char32_t in;
        char32_t out;
    };
    const Case cases[] = {
        {U'a', U'A'}, {U'Z', U'z'},           {U'1', U'1'},           {U'~', U'~'},
        {U'\u00DF', U'S'},                    // ß → first of "SS"
        {U'\u0130', U'i'},                    // İ → first of "i̇"
        {U'\u00E9', U'\u00C9'},               {U'\u03A3', U'\u03C3'}, {U'\u01C5', U'\u01C5'},
        {U'\u4E2D', U'\u4E2D'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<unsigned>(swap_case_first(c.in)), static_cast<unsigned>(c.out))
            << std::hex << static_cast<unsigned>(c.in);
}

const char* const kWordTests = "/usr/share/unicode/auxiliary/WordBreakTest.txt";

TEST(WordBreak, Conformance) {
    std::ifstream in(kWordTests);
    if (!in) GTEST_SKIP() << kWordTests << " is missing (Debian package unicode-data)";
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string text;
        std::vector<std::size_t> expected;
        std::string w;
        while (words >> w) {
            if (w == "\xC3\xB7")
                expected.push_back(text.size());
            else if (w != "\xC3\x97")
                append_utf8(text, static_cast<char32_t>(std::stoul(w, nullptr, 16)));
        }
        if (expected.empty()) continue;
        ++checked;
        const std::vector<std::size_t> got = word_boundaries(text);
        // The root locale's tailoring does not join letters across a colon (U+003A, U+FE55,
        // U+FF1A), so "a:b" stays three segments. On those lines we may only break more.
        const bool has_colon = line.find("003A") != std::string::npos ||
                               line.find("FE55") != std::string::npos ||
                               line.find("FF1A") != std::string::npos;
        if (has_colon)
            EXPECT_TRUE(std::includes(got.begin(), got.end(), expected.begin(), expected.end()))
                << line;
        else
            EXPECT_EQ(got, expected) << line;
    }
    EXPECT_GT(checked, 0);
}

TEST(WordBreak, SegmentsAndNeighbouringBoundaries) {
    const std::string text = "Can't stop,  now 3.14!";
    std::vector<std::string> got;
    for (const WordSegment& s : word_segments(text)) {
        EXPECT_EQ(text.substr(s.offset, s.text.size()), s.text);
        got.emplace_back(s.text);
    }
    const std::vector<std::string> expected{"Can't", " ", "stop", ",", "  ", "now", " ", "3.14",
                                            "!"};
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(word_segments("").empty());
    EXPECT_EQ(word_boundaries(""), std::vector<std::size_t>{0});

    EXPECT_EQ(next_word_boundary(text, 0), 5u);
    EXPECT_EQ(next_word_boundary(text, 5), 6u);
    EXPECT_EQ(next_word_boundary(text, 2), 5u);
    EXPECT_EQ(next_word_boundary(text, 99), text.size());
    EXPECT_EQ(prev_word_boundary(text, 5), 0u);
    EXPECT_EQ(prev_word_boundary(text, 8), 6u);
    EXPECT_EQ(prev_word_boundary(text, 0), 0u);
    EXPECT_EQ(prev_word_boundary(text, 99), 21u);
}

}  // namespace
}  // namespace nembra::core

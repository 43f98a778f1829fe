/*
 * Pins down regex search over a Buffer from two sides: the list of all matches, and the single
 * next or previous match from an offset. The tables give a text, a pattern and the expected
 * result, and each row gets a fresh Buffer. Results are half-open byte ranges, so multi-byte
 * characters widen the numbers. The later tests cover failures, which must stay distinct from
 * finding nothing, and one text cache shared by two buffers across edits.
 */
#include "core/src/search.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nembra::core {
namespace {

// e + combining acute, a woman technologist (ZWJ sequence), an ideographic space.
constexpr const char* kCombining = "e\xCC\x81";
// Three code points of 4, 3 and 4 bytes: an empty pattern matches at 0, 4, 7 and 11, while \X
// takes all 11 bytes as one match.
constexpr const char* kZwj = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB";
constexpr const char* kIdeoSpace = "\xE3\x80\x80";

TEST(RegexSearch, MatchLists) {
    struct Case {
        std::string text;
        std::string pattern;
        std::vector<MatchRange> matches;
    };
    const Case cases[] = {
        {"aXbXc", "X", {{1, 2}, {3, 4}}},
        {"aaa", "aa", {{0, 2}}},                      // no overlap
        {"baaac", "a*", {{0, 0}, {1, 4}, {5, 5}}},   // no empty match where one ended
        {"\xC3\xA9", "", {{0, 0}, {2, 2}}},          // empty matches step by character
        {"a\na", "^a", {{0, 1}}},                      // ^ at the start of the text only
        {"a\na", "(?m)^a", {{0, 1}, {2, 3}}},
        {"a\n", "a$", {}},                             // $ at the very end, not before a final LF
        {"a\nb", "a.b", {}},                           // . stops at LF
        {"a\nb", "(?s)a.b", {{0, 3}}},
        {"Abc abc", "abc", {{4, 7}}},                  // case-sensitive by default
        {"Abc abc", "(?i)abc", {{0, 3}, {4, 7}}},
        {"na\xC3\xAFve caf\xC3\xA9", "\\w+", {{0, 6}, {7, 12}}},
        {"na\xC3\xAFve", "\\bve\\b", {}},             // ï is a word character
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC",
         {{0, 6}, {12, 18}}},                          // 日本語の日本
        {std::string(kCombining) + "x", "\\X", {{0, 3}, {3, 4}}},
        {kCombining, ".", {{0, 1}, {1, 3}}},
        {kZwj, "\\X", {{0, 11}}},
        {kZwj, "", {{0, 0}, {4, 4}, {7, 7}, {11, 11}}},
        {std::string("a") + kIdeoSpace + "b", "\\s", {{1, 4}}},
        {"ab\r\nab", "b$", {{5, 6}}},
        {"ab\r\nab", "(?m)b\\r$", {{1, 3}}},
        {"abc", "z", {}},
    };
    for (const Case& c : cases) {
        Buffer b(c.text);
        auto got = find_regex_matches(b, c.pattern);
        ASSERT_TRUE(got.has_value()) << c.pattern;
        EXPECT_EQ(*got, c.matches) << "pattern " << c.pattern << " on " << c.text;
    }
}

TEST(RegexSearch, NextAndPreviousWithWrap) {
    struct Case {
        std::string text;
        std::string pattern;
        uint64_t from;
        bool backward;
        // Empty when the text holds no match at all, which is a successful result and not an
        // error.
        std::optional<RegexMatch> want;
    };
    // Forward takes the first listed match starting after `from`, backward the last one starting
    // before it; a match at `from` itself does not count. Without one the search wraps and sets
    // the flag: in "aXbXc" from 3 forward, the match at 3 is passed over and {1, 2} comes back as
    // wrapped.
    const Case cases[] = {
        {"aXbXc", "X", 1, false, RegexMatch{3, 4, false}},
        {"aXbXc", "X", 3, false, RegexMatch{1, 2, true}},
        {"aXbXc", "X", 1, true, RegexMatch{3, 4, true}},
        {"aXbXc", "X", 3, true, RegexMatch{1, 2, false}},
        {"aXbXc", "X", 0, false, RegexMatch{1, 2, false}},
        {"aXbXc", "X", 5, true, RegexMatch{3, 4, false}},
        {"abc", "b", 1, false, RegexMatch{1, 2, true}},  // only the wrap reaches a match at `from`
        {"abc", "b", 1, true, RegexMatch{1, 2, true}},
        {"XaXbX", "X", 0, true, RegexMatch{4, 5, true}},
        {"aaa", "aa", 0, false, RegexMatch{0, 2, true}},  // the list's matches, not a search from 1
        {"abc", "z", 1, false, std::nullopt},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5", 0, false,
         RegexMatch{12, 15, false}},
        {std::string(kZwj) + " " + kZwj, "\\X", 0, false, RegexMatch{11, 12, false}},
        {"a\r\nb\r\na", "(?m)^a", 6, true, RegexMatch{0, 1, false}},
    };
    for (const Case& c : cases) {
        Buffer b(c.text);
        auto got = find_next_regex_match(b, c.pattern, c.from, c.backward);
        ASSERT_TRUE(got.has_value()) << c.pattern;
        EXPECT_EQ(*got, c.want) << "pattern " << c.pattern << " from " << c.from << (c.backward ? " backward" : "");
    }
}

TEST(RegexSearch, CompileErrorShowsThePatternAndAMarker) {
    Buffer b("text");
    auto got = find_regex_matches(b, "a(b");
    ASSERT_FALSE(got.has_value());
    EXPECT_EQ(got.error().kind, RegexError::Kind::Compile);
    // The pattern is indented by four and the error sits after its three characters, so seven
    // spaces precede the marker.
    EXPECT_EQ(got.error().message, "regex parse error:\n    a(b\n       ^\nerror: missing closing parenthesis");

    // The marker counts display columns: after the two wide characters and the bracket.
    auto wide = find_next_regex_match(b, "\xE6\x97\xA5\xE6\x9C\xAC[", 0, false);
    ASSERT_FALSE(wide.has_value());
    // Nine spaces: four of indent, two columns for each wide character, one for the bracket.
    // Counting bytes would give eleven.
    EXPECT_EQ(wide.error().message,
              "regex parse error:\n    \xE6\x97\xA5\xE6\x9C\xAC[\n         ^\nerror: missing terminating ] for "
              "character class");
}

TEST(RegexSearch, LimitHitIsAnErrorNotNoMatch) {
    // The final b keeps $ from matching after the run of a's, so a backtracking matcher tries the
    // ways to split 40 a's between the nested repeats, a number that doubles with each a.
    Buffer b(std::string(40, 'a') + "b");
    for (bool backward : {false, true}) {
        auto next = find_next_regex_match(b, "(a+)+$", 0, backward);
        ASSERT_FALSE(next.has_value());
        EXPECT_EQ(next.error().kind, RegexError::Kind::Limit);
        EXPECT_EQ(next.error().message, "regex search stopped: match limit exceeded");
    }
    // The full list must fail too, not come back empty or cut short.
    EXPECT_FALSE(find_regex_matches(b, "(a+)+$").has_value());
}

TEST(RegexSearch, CachedTextFollowsEditsAndBuffers) {
    Buffer a("one two");
    Buffer b("two one two");
    // One cache serves both buffers, so it has to notice a change of buffer as well as an edit to
    // the same one.
    BufferTextCache cache;
    EXPECT_EQ(find_regex_matches(a, "two", cache)->size(), 1u);
    a.replace_text_range(ByteOffset{0}, ByteOffset{0}, "two ");
    EXPECT_EQ(find_regex_matches(a, "two", cache)->size(), 2u);
    EXPECT_EQ(find_regex_matches(b, "two", cache)->size(), 2u);
    // Emptying the first buffer makes the two texts differ again: stale text would still give
    // matches in the next check, and the first buffer's empty text would give none in the last.
    a.replace_text_range(ByteOffset{0}, a.end_byte(), "");
    EXPECT_EQ(find_regex_matches(a, "two", cache)->size(), 0u);
    // The outer dereference unwraps the result, the arrow the optional match; in "two one two" the
    // word starts at byte 4.
    EXPECT_EQ((*find_next_regex_match(b, "one", 0, false, cache))->start, 4u);
}

}  // namespace
}  // namespace nembra::core

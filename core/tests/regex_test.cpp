#include "core/src/regex.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/src/regex_cache.hpp"

namespace nembra::core {
namespace {

// Every match of a pattern in a subject, as (start, end) pairs.
std::vector<std::pair<std::size_t, std::size_t>> matches(const Regex& regex, std::string_view subject) {
    RegexMatcher matcher(regex);
    RegexMatchWalk walk(matcher, subject);
    std::vector<std::pair<std::size_t, std::size_t>> out;
    while (auto m = walk.next()) {
        if (!*m) break;
        out.push_back(**m);
    }
    return out;
}

TEST(RegexBudget, PatternsKeepTheirMeaningUnderTheBudget) {
    struct Case {
        std::string pattern;
        std::string subject;
        std::vector<std::pair<std::size_t, std::size_t>> expected;
    };
    const std::vector<Case> cases = {
        {"a|b", "xbxa", {{1, 2}, {3, 4}}},          // top-level alternation stays whole
        {"(*UTF)(*LIMIT_MATCH=1000)b", "ab", {{1, 2}}},  // leading options stay in front
        {"\\Qa.b", "a.b axb", {{0, 3}}},           // a quote left open
        {"(?x) a b # comment", "ab", {{0, 2}}},    // a comment up to the end
        {"(?x) a b # comment\n c", "abc", {{0, 3}}},
        {"(a)(?<n>b)", "ab", {{0, 2}}},
        {"^x", "x\nx", {{0, 1}}},
        {"", "ab", {{0, 0}, {1, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        auto regex = Regex::compile(c.pattern);
        ASSERT_TRUE(regex.has_value()) << c.pattern;
        EXPECT_TRUE(regex->has_time_budget()) << c.pattern;
        EXPECT_EQ(matches(*regex, c.subject), c.expected) << c.pattern;
    }
    auto named = Regex::compile("(a)(?<n>b)");
    EXPECT_EQ(named->capture_count(), 2u);
    EXPECT_EQ(named->group_number("n"), 2u);
}

TEST(RegexBudget, CompileErrorsPointIntoThePatternAsWritten) {
    for (std::string_view pattern : {"a)", "(a", "a\\"}) {
        auto regex = Regex::compile(pattern);
        ASSERT_FALSE(regex.has_value()) << pattern;
        EXPECT_EQ(regex.error().kind, RegexError::Kind::Compile);
        EXPECT_NE(regex.error().message.find(std::string(pattern)), std::string::npos) << regex.error().message;
    }
}

// Each start position stays under the engine's step limit, but a long line has so many start
// positions that without a budget over the whole search this would run for minutes.
TEST(RegexBudget, CatastrophicPatternOverALongLineStopsWithAnError) {
    const std::string line = std::string(200'000, 'a') + "b";
    auto regex = Regex::compile("(a|a){1,16}$");
    ASSERT_TRUE(regex.has_value());
    RegexMatcher matcher(*regex);
    auto found = matcher.find(line, 0);
    ASSERT_FALSE(found.has_value());
    EXPECT_EQ(found.error().kind, RegexError::Kind::Limit);
    EXPECT_EQ(found.error().message, "regex search stopped: time limit exceeded");
}

TEST(RegexBudget, SpentBudgetFailsLaterFinds) {
    auto regex = Regex::compile("b");
    RegexMatcher matcher(*regex);
    EXPECT_TRUE(*matcher.find("ab", 0));
    matcher.set_time_budget(std::chrono::nanoseconds(0));
    // The clock is read every few attempts, so a run of finds must stop soon.
    const std::string many(1000, 'b');
    bool stopped = false;
    for (std::size_t from = 0; from < 100 && !stopped; ++from) stopped = !matcher.find(many, from).has_value();
    EXPECT_TRUE(stopped);
}

TEST(RegexCache, KeepsResultsForRecentPatterns) {
    RegexCache cache;
    const void* first = cache.compile("a+")->code();
    EXPECT_FALSE(cache.compile("(").has_value());
    EXPECT_EQ(cache.compile("a+")->code(), first);
}

}  // namespace
}  // namespace nembra::core

#include "core/src/substitute.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nembra::core {
namespace {

TEST(Substitute, LineTable) {
    struct Case {
        std::string text;
        std::string pattern;
        std::string replacement;
        bool global;
        std::vector<LineSubstitution> want;
    };
    const Case cases[] = {
        {"aaa", "a", "b", true, {{0, 3, "bbb"}}},
        {"aaa", "a", "b", false, {{0, 1, "baa"}}},
        {"abc", "b", "b", true, {}},  // same text: not kept
        {"abc", "z", "y", true, {}},
        {"key=value", "(\\w+)=(\\w+)", "$2=$1", false, {{0, 1, "value=key"}}},
        {"a", "a", "$$", false, {{0, 1, "$"}}},
        {"a", "a", "$$1", false, {{0, 1, "$1"}}},
        {"ab", "(a)", "$2", false, {{0, 1, "b"}}},        // no such group
        {"ab", "(a)", "$1a", false, {{0, 1, "b"}}},       // the name is "1a"
        {"ab", "(a)", "${1}a", false, {{0, 1, "aab"}}},
        {"ab", "(?<w>b)", "<${w}>", false, {{0, 1, "a<b>"}}},
        {"ab", "(?<w>b)", "$w!", false, {{0, 1, "ab!"}}},
        {"ab", "(?<w>b)", "$w_x", false, {{0, 1, "a"}}},  // the name is "w_x"
        {"ab", "b", "<$0>", false, {{0, 1, "a<b>"}}},
        {"a", "(x)?a", "[$1]", false, {{0, 1, "[]"}}},    // a group that took no part
        {"a", "a", "x$", false, {{0, 1, "x$"}}},
        {"a", "a", "$-", false, {{0, 1, "$-"}}},
        {"ab", "(a)", "${1", false, {{0, 1, "${1b"}}},    // no closing brace
        {"ab", "(a)", "${}", false, {{0, 1, "b"}}},
        {"abc", "x*", "-", true, {{0, 4, "-a-b-c-"}}},
        {"ab\nab\nb", "^a", "X", true, {{0, 1, "Xb"}, {1, 1, "Xb"}}},
        {"ab\r\nab\r\n", "b$", "X", true, {{0, 1, "aX"}, {1, 1, "aX"}}},  // CR is no content
        // The empty line after a final line break stays empty; an empty text is a line.
        {"a\nb\n", "^", "# ", false, {{0, 1, "# a"}, {1, 1, "# b"}}},
        {"a\r\n", "$", ";", false, {{0, 1, "a;"}}},
        {"a\n\n", "^$", "-", false, {{1, 1, "-"}}},
        {"", "^", "# ", false, {{0, 1, "# "}}},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xE6\x9C\xAC", "\xE3\x81\xBB\xE3\x82\x93", false,
         {{0, 1, "\xE6\x97\xA5\xE3\x81\xBB\xE3\x82\x93\xE8\xAA\x9E"}}},            // 日本語 → 日ほん語
        {"e\xCC\x81!", "e\xCC\x81", "\xC3\xA9", false, {{0, 1, "\xC3\xA9!"}}},    // to the precomposed é
        {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB ok", "\\X", "X", false, {{0, 1, "X ok"}}},
        {"a\xE3\x80\x80" "b", "\\s", "_", true, {{0, 1, "a_b"}}},
        {"\xE4\xB8\x80 \xE4\xBA\x8C", "(\\S+) (\\S+)", "$2 $1", false, {{0, 1, "\xE4\xBA\x8C \xE4\xB8\x80"}}},
    };
    for (const Case& c : cases) {
        Buffer b(c.text);
        auto got = collect_line_substitutions(b, 0, b.len_lines(), c.pattern, c.replacement, c.global);
        ASSERT_TRUE(got.has_value()) << c.pattern;
        EXPECT_EQ(*got, c.want) << "s/" << c.pattern << "/" << c.replacement << "/ on " << c.text;
    }
}

TEST(Substitute, TheEmptyLastLineAloneIsSubstituted) {
    Buffer b("a\n");
    auto got = collect_line_substitutions(b, 1, 2, "^", "# ", false);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, (std::vector<LineSubstitution>{{1, 1, "# "}}));
}

TEST(Substitute, WholeBufferIsOneUndoStep) {
    Buffer b("foo 1\nbar\nfoo 2\n");
    auto s = substitute_lines(b, 0, b.len_lines(), "foo", "baz", true);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(*s, (SubstituteSummary{true, 2, 2, 2}));
    EXPECT_EQ(fmt_buffer_text(b), "baz 1\nbar\nbaz 2\n");
    EXPECT_TRUE(b.undo_to_parent().first);
    EXPECT_EQ(fmt_buffer_text(b), "foo 1\nbar\nfoo 2\n");
    EXPECT_FALSE(b.undo_to_parent().first);
    b.check_invariants();
}

TEST(Substitute, CursorLineOnlyAndCrLfEndingsKept) {
    Buffer b("x1\r\nx2\r\nx3\r\n");
    auto s = substitute_lines(b, 1, 2, "\\d$", "#", false);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(*s, (SubstituteSummary{true, 1, 1, 1}));
    EXPECT_EQ(fmt_buffer_text(b), "x1\r\nx#\r\nx3\r\n");
}

TEST(Substitute, NothingChangedRecordsNothing) {
    Buffer b("abc\nabc");
    uint64_t version = b.version();
    auto s = substitute_lines(b, 0, 99, "b", "b", true);  // the end is clamped to the last line
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(*s, SubstituteSummary{});
    EXPECT_EQ(b.version(), version);
    EXPECT_FALSE(b.modified);
    EXPECT_FALSE(b.undo_to_parent().first);
}

TEST(Substitute, ErrorsLeaveTheBufferUntouched) {
    // The first line would change, the second runs into the match limit.
    Buffer b("aaa\n" + std::string(40, 'a') + "b\n");
    uint64_t version = b.version();
    auto limit = substitute_lines(b, 0, b.len_lines(), "(a+)+$", "x", true);
    ASSERT_FALSE(limit.has_value());
    EXPECT_EQ(limit.error().kind, RegexError::Kind::Limit);
    auto bad = substitute_lines(b, 0, b.len_lines(), "(", "x", true);
    ASSERT_FALSE(bad.has_value());
    EXPECT_EQ(bad.error().kind, RegexError::Kind::Compile);
    EXPECT_EQ(b.version(), version);
    EXPECT_FALSE(b.undo_to_parent().first);
}

TEST(Substitute, OtherLineBreaksInContentDoNotShiftLaterLines) {
    // A lone CR stays in its line's content, so `.` may remove it; the lines below must still be
    // edited where they were.
    Buffer b("a\rb\nc");
    auto s = substitute_lines(b, 0, b.len_lines(), ".", "x", true);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(*s, (SubstituteSummary{true, 2, 4, 3}));
    EXPECT_EQ(fmt_buffer_text(b), "xxx\nx");
    EXPECT_TRUE(b.undo_to_parent().first);
    EXPECT_EQ(fmt_buffer_text(b), "a\rb\nc");
    b.check_invariants();
}

}  // namespace
}  // namespace nembra::core

#include "core/src/substitute.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <tuple>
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

// What the rest of the editor sees of an edit: the version and the logged changes.
void expect_same_changes(const Buffer& got, const Buffer& want, const std::string& where) {
    EXPECT_EQ(got.version(), want.version()) << where;
    ASSERT_EQ(got.changes().size(), want.changes().size()) << where;
    for (size_t k = 0; k < got.changes().size(); ++k) {
        const TextChange &g = got.changes()[k], &w = want.changes()[k];
        EXPECT_EQ(g.text, w.text) << where;
        EXPECT_EQ(std::tie(g.version, g.start, g.old_end, g.new_len), std::tie(w.version, w.start, w.old_end, w.new_len))
            << where;
        EXPECT_EQ(g.range, w.range) << where;
    }
}

// Lines split at every kind of break, ranges of every shape, matches that change the line
// structure: the substitution must give what substituting line by line in the text gives, and
// log the changes, undo and redo as one replacement of the changed span by its new text would.
TEST(Substitute, RandomSubstitutionsMatchALineByLineModel) {
    const char* pieces[] = {"a", "b", "ab", " ", "\n", "\n", "\r\n", "\r", "\v", "\f", "\xC2\x85", "\xE2\x80\xA8", "\xC3\xA9"};
    const char* patterns[] = {"a", "b+", "^", "$", "^a", "b$", "a|$", "(a)(b)?", "\\s", ".", "x*", "\\r", "\\v", "^.*$", "zz", "ab", "\xC3\xA9"};
    const char* replacements[] = {"X", "", "[$1]", "$0$0", "\n", "\r"};
    std::mt19937 random(70);
    auto pick = [&](auto& list) { return list[random() % std::size(list)]; };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Now and then thousands of lines, so that the lines are read in more than one block.
        const int count = round % 100 == 99 ? 9000 + static_cast<int>(random() % 3000) : static_cast<int>(random() % 12);
        for (int n = count; n > 0; --n) text += pick(pieces);
        const std::string pattern = pick(patterns), replacement = pick(replacements);
        const bool global = random() % 2 == 0;
        Buffer b(text);
        const uint64_t lines = b.len_lines();
        const uint64_t first = random() % (lines + 1);
        const uint64_t end = first + random() % (lines + 2 - first);

        // The model: each line looked up in the buffer and substituted by itself.
        auto regex = Regex::compile(pattern);
        ASSERT_TRUE(regex.has_value());
        RegexMatcher matcher(*regex);
        ReplacementTemplate tmpl(replacement, *regex);
        std::string want;
        std::vector<LineSubstitution> want_lines;
        SubstituteSummary want_summary;
        uint64_t copied = 0;
        std::optional<uint64_t> span_start;
        uint64_t stop = std::min(end, lines);
        // "^" must not turn the empty line after a final break into text of a range with text.
        const bool ends_in_break = lines > 1 && b.line_to_byte(LineIndex{lines - 1}) == b.end_byte();
        if (ends_in_break && stop == lines && first + 1 < lines) --stop;
        for (uint64_t l = first; l < stop; ++l) {
            const auto [start_byte, finish_byte] = b.line_content_range(LineIndex{l});
            const uint64_t start = start_byte.value(), finish = finish_byte.value();
            const std::string line = text.substr(start, finish - start);
            RegexMatchWalk walk(matcher, line);
            std::string changed;
            uint64_t count = 0;
            std::size_t at = 0;
            while (auto m = walk.next().value()) {
                if (global || count == 0) {
                    changed.append(line, at, m->first - at);
                    tmpl.expand(matcher, line, changed);
                    at = m->second;
                }
                ++count;
                if (!global) break;
            }
            changed.append(line, at);
            if (count == 0 || changed == line) continue;
            if (!span_start) span_start = start;
            want.append(text, copied, start - copied);
            want += changed;
            copied = finish;
            want_lines.push_back({l, count, changed});
            want_summary = {true, l, want_summary.substitution_count + count, want_summary.line_count + 1};
        }
        want.append(text, copied);
        const std::string where = "s/" + pattern + "/" + replacement + "/ lines " + std::to_string(first) + ".." +
                                  std::to_string(end) + " of '" + text + "'";

        auto listed = collect_line_substitutions(b, first, end, pattern, replacement, global);
        ASSERT_TRUE(listed.has_value()) << where;
        EXPECT_EQ(*listed, want_lines) << where;
        auto summary = substitute_lines(b, first, end, pattern, replacement, global);
        ASSERT_TRUE(summary.has_value()) << where;
        EXPECT_EQ(*summary, want_summary) << where;
        ASSERT_EQ(fmt_buffer_text(b), want) << where;
        b.check_invariants();
        if (!want_summary.changed) continue;
        Buffer one_edit(text);
        one_edit.replace_text_range(ByteOffset{*span_start}, ByteOffset{copied},
                                    std::string_view(want).substr(*span_start, want.size() - (text.size() - copied) - *span_start));
        expect_same_changes(b, one_edit, where);
        const auto undone = b.undo_to_parent();
        EXPECT_TRUE(undone.first) << where;
        EXPECT_EQ(undone, one_edit.undo_to_parent()) << where;
        EXPECT_EQ(fmt_buffer_text(b), text) << where;
        b.check_invariants();
        expect_same_changes(b, one_edit, where);
        EXPECT_FALSE(b.undo_to_parent().first) << where;
        const auto redone = b.redo_to_newest_child();
        EXPECT_TRUE(redone.first) << where;
        EXPECT_EQ(redone, one_edit.redo_to_newest_child()) << where;
        EXPECT_EQ(fmt_buffer_text(b), want) << where;
        b.check_invariants();
        expect_same_changes(b, one_edit, where);
    }
}

}  // namespace
}  // namespace nembra::core

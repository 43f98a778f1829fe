/*
 * Checks what the command line remembers and what it fills in, by calling the history and
 * completion functions directly on a CommandLine, with no editor running. Both rewrite `input` in
 * place and keep their progress in the line itself: browsing stashes the typed text there, and
 * completion keeps the prefix it started from. Each call therefore depends on the ones before it,
 * and the tests compare whole sequences of results.
 */
#include "app/src/editor/command_history.hpp"

#include <string>

#include <gtest/gtest.h>

#include "app/src/command_line/command_completion.hpp"
#include "app/src/keys/ex_command.hpp"

namespace nembra::app {
namespace {

// The prompt keeps its default, the one for which history browsing works; a search line is made by
// changing it afterwards.
CommandLine colon(std::string input = "") {
    CommandLine line;
    line.input = std::move(input);
    return line;
}

TEST(CommandHistory, StoresTypedLinesOnceAndDropsTheOldest) {
    CommandHistory h;
    // Blank and empty lines are dropped too. The last "w" is kept because "q " came in between.
    for (std::string_view text : {"w", "w", " \t ", "", "q ", "w"}) push_command_history(h, text);
    EXPECT_EQ(h.entries, (std::deque<std::string>{"w", "q ", "w"}));  // untrimmed; only a repeat of the newest is dropped

    CommandHistory full;
    // One push more than fits: "0" to "100" are 101 entries, so "0" is dropped from the front.
    for (int i = 0; i < 101; ++i) push_command_history(full, std::to_string(i));
    ASSERT_EQ(full.entries.size(), kCommandHistoryLimit);
    EXPECT_EQ(full.entries.front(), "1");
    EXPECT_EQ(full.entries.back(), "100");
}

TEST(CommandHistory, BrowsingRestoresWhatWasTyped) {
    CommandHistory empty;
    CommandLine line = colon("ty");
    // With no entries nothing may be stashed, since the same line goes on to browse a filled
    // history below.
    navigate_command_history(line, empty, HistoryDirection::Older);
    EXPECT_EQ(line.input, "ty");
    EXPECT_FALSE(line.stashed_input);

    CommandHistory h;
    for (std::string_view text : {"first", "second"}) push_command_history(h, text);
    std::vector<std::string> seen;
    for (auto d : {HistoryDirection::Older, HistoryDirection::Older, HistoryDirection::Older, HistoryDirection::Newer,
                   HistoryDirection::Newer, HistoryDirection::Newer}) {
        navigate_command_history(line, h, d);
        seen.push_back(line.input);
    }
    // Stays at the oldest; past the newest the typed text comes back; one more Down does nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"second", "first", "first", "second", "ty", "ty"}));
    // The stash is given up once the typed text is back, so browsing has ended.
    EXPECT_FALSE(line.stashed_input);

    CommandLine search = colon("x");
    search.prompt = '/';
    navigate_command_history(search, h, HistoryDirection::Older);
    EXPECT_EQ(search.input, "x");
}

// The second step must still match against "syntax r", not against the "syntax rust" now in the
// input, or it would never reach "syntax rc". The third step wraps.
TEST(CommandCompletion, CyclesThroughMatchingNamesAndWraps) {
    CommandLine line = colon("syntax r");
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        complete_command_line(line, CompletionDirection::Forward);
        seen.push_back(line.input);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"syntax rust", "syntax rc", "syntax rust"}));

    // Going backward starts from the last match, so the same two names come in the opposite order.
    CommandLine back = colon("syntax r");
    complete_command_line(back, CompletionDirection::Backward);
    EXPECT_EQ(back.input, "syntax rc");
    complete_command_line(back, CompletionDirection::Backward);
    EXPECT_EQ(back.input, "syntax rust");

    // An empty prefix matches the whole catalog.
    CommandLine empty = colon();
    complete_command_line(empty, CompletionDirection::Forward);
    EXPECT_EQ(empty.input, "w");
    complete_command_line(empty, CompletionDirection::Backward);
    EXPECT_EQ(empty.input, ex_command_catalog().back().name);  // from the first back to the last
}

TEST(CommandCompletion, NoMatchKeepsTheInputAndEndsHistoryBrowsing) {
    CommandLine line = colon("zzz");
    // Both fields are set by hand, as though browsing and a completion were under way. A failed
    // completion must clear them while leaving the input alone.
    line.stashed_input = "typed";
    line.completion_prefix = "zz";
    complete_command_line(line, CompletionDirection::Forward);
    EXPECT_EQ(line.input, "zzz");
    EXPECT_FALSE(line.completion_prefix);
    EXPECT_FALSE(line.stashed_input);
}

}  // namespace
}  // namespace nembra::app

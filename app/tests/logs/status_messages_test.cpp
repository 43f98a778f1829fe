// Every status message reaches the log whole, once each time it appears, through the run loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/src/state/logging.hpp"
#include "app/tests/loop/editor_fixture.hpp"

namespace nembra::app {
namespace {

// The messages the status line gave the log since `after`.
std::vector<LogEntry> status_entries(std::uint64_t after) {
    std::vector<LogEntry> out;
    for (LogEntry& e : log_entries_since(after).entries)
        if (e.source == "status") out.push_back(std::move(e));
    return out;
}

TEST(StatusMessages, EachAppearanceIsLoggedWholeOnce) {
    Editor e;  // 40 columns
    const std::uint64_t start = log_entries_since(0).last_sequence;
    const std::string command = "no-such-command-with-a-name-longer-than-the-screen";
    const std::string message = "E492: Not an editor command: " + command;
    e.ex(command);
    e.turn();
    ASSERT_EQ(e.state->status_message, message);
    std::vector<LogEntry> logged = status_entries(start);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].message, message) << "whole, past the screen's width";
    EXPECT_EQ(logged[0].level, LogLevel::Error);

    // Set again on every turn, or again after each key cleared it, as some code does: still one
    // entry.
    for (int i = 0; i < 3; ++i) {
        e.keys("j");
        ASSERT_FALSE(e.state->status_message);
        e.state->status_message = message;
        e.turn();
    }
    EXPECT_EQ(status_entries(start).size(), 1u);

    // Shown again after another one: a new entry.
    e.state->status_message = "3 substitutions on 2 lines";
    e.turn();
    e.ex(command);
    e.turn();
    logged = status_entries(start);
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[1].message, "3 substitutions on 2 lines");
    EXPECT_EQ(logged[1].level, LogLevel::Info);
    EXPECT_EQ(logged[2].message, message);

    // A failure its own code logged and showed with a prefix is not logged twice.
    const std::uint64_t before_failure = log_entries_since(0).last_sequence;
    log_error("clipboard", "copy failed: no display");
    e.state->status_message = "E: copy failed: no display";
    e.turn();
    EXPECT_TRUE(status_entries(before_failure).empty());
}

}  // namespace
}  // namespace nembra::app

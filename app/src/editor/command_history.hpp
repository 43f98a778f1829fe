#pragma once
// The submitted ":" lines of this run, oldest first, and browsing them with Up and Down. Kept in
// memory only: it starts empty and is never saved.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "app/src/editor/command_line.hpp"

namespace nembra::app {

inline constexpr std::size_t kCommandHistoryLimit = 100;

struct CommandHistory {
    std::deque<std::string> entries;  // oldest first, at most kCommandHistoryLimit
};

// Stores the line exactly as typed, unless it is blank or repeats the newest entry byte for
// byte; the oldest entry goes once the history is full.
void push_command_history(CommandHistory& history, std::string_view text);

enum class HistoryDirection : uint8_t { Older, Newer };

// Up and Down on a ":" prompt. The first step toward older entries stashes the typed input;
// stepping past the newest entry brings it back and ends browsing.
void navigate_command_history(CommandLine& line, const CommandHistory& history, HistoryDirection direction);

}  // namespace nembra::app

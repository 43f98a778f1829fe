#pragma once
// Tab completion of command names on the ":" prompt, cycling through the names of the command
// catalogue that begin with what was typed.

#include <cstdint>

#include "app/src/editor/command_line.hpp"

namespace nembra::app {

enum class CompletionDirection : uint8_t { Forward, Backward };

// Tab (forward) and Shift-Tab (backward). The first press completes the typed text to the first
// (or last) matching name; later presses cycle and wrap. No match leaves the input as it is.
void complete_command_line(CommandLine& line, CompletionDirection direction);

}  // namespace nembra::app

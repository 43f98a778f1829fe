#pragma once
// The prompt on the bottom line while it is open: ":" for an Ex command, "/" and "?" for a
// search forward or backward. The run loop keeps one `std::optional<CommandLine>`: none while
// no prompt is open.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/src/window.hpp"

namespace nembra::app {

// Where a window was scrolled when the prompt opened, so that a cancelled search can put the
// view back.
struct CommandLine {
    char prompt = ':';  // ':', '/' or '?'
    std::string input;  // UTF-8, without the prompt character
    uint64_t saved_cursor = 0;  // cursor byte offset when the prompt opened
    std::optional<core::WindowViewport> saved_viewport;  // restored only by "/" and "?" prompts

    // Tab completion: the text being completed and the candidate shown, while cycling.
    std::optional<std::string> completion_prefix;
    std::size_t completion_index = 0;

    // History browsing: what was typed before the first Up, and the entry shown.
    std::optional<std::string> stashed_input;
    std::size_t history_index = 0;

    bool is_search() const { return prompt == '/' || prompt == '?'; }
};

// A prompt opened over `window`: empty input, the cursor offset of that moment, and for a
// search prompt the window's viewport.
CommandLine open_command_line(char prompt, const core::Window& window);


}  // namespace nembra::app

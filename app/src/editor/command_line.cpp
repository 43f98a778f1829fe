/*
 * Builds a prompt from the struct's defaults; the prompt character is set before is_search() reads
 * it.
 */
#include "app/src/editor/command_line.hpp"

namespace nembra::app {

CommandLine open_command_line(char prompt, const core::Window& window) {
    CommandLine line;
    line.prompt = prompt;
    line.saved_cursor = window.cursor.byte.value();
    if (line.is_search()) line.saved_viewport = core::window_viewport(window);
    return line;
}

}  // namespace nembra::app

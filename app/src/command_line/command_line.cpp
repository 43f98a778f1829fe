/*
 * Opens a prompt with a snapshot of the window's cursor and, for a search, of its scroll position,
 * so that cancelling a search can put both back.
 */
#include "app/src/command_line/command_line.hpp"

namespace nembra::app {

CommandLine open_command_line(char prompt, const core::Window& window) {
    CommandLine line;
    line.prompt = prompt;
    line.saved_cursor = window.cursor.byte;
    if (line.is_search()) line.saved_viewport = saved_viewport_of(window);
    return line;
}

SavedViewport saved_viewport_of(const core::Window& window) {
    return {window.viewport_scroll_top, window.viewport_scroll_top_visual_row, window.viewport_scroll_left};
}

// Writes the same three scroll fields that saved_viewport_of reads, and leaves the cursor alone.
void restore_saved_viewport(core::Window& window, const SavedViewport& viewport) {
    window.viewport_scroll_top = viewport.top_line;
    window.viewport_scroll_top_visual_row = viewport.top_visual_row;
    window.viewport_scroll_left = viewport.left_column;
}

}  // namespace nembra::app

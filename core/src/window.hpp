#pragma once
// A window is a view onto one buffer: its own cursor and its own scroll position.

#include <cstdint>

#include "core/src/buffer_id.hpp"
#include "core/src/cursor.hpp"
#include "core/src/text_position.hpp"
#include "core/src/window_id.hpp"

namespace nembra::core {

struct Window {
    Cursor cursor;
    WindowId id;  // unique for the process, from next_window_id()
    BufferId buffer_id;  // the buffer shown, found with `buffer_for_id`
    LineIndex viewport_scroll_top;                     // first buffer line shown
    std::uint64_t viewport_scroll_top_visual_row = 0;  // first shown row of that line when wrapped
    std::uint64_t viewport_scroll_left = 0;            // first display column when not wrapped
};

// Where a window's view stands: its first line, the first shown row of that line when wrapped,
// and the first display column when not wrapped.
struct WindowViewport {
    LineIndex top_line;
    std::uint64_t top_visual_row = 0;
    std::uint64_t left_column = 0;
    friend bool operator==(const WindowViewport&, const WindowViewport&) = default;
};
WindowViewport window_viewport(const Window& window);
void restore_viewport(Window& window, const WindowViewport& viewport);

// The next value of the process-wide window id counter (starts at 1; a counter of its own).
WindowId next_window_id();

// A new window on a buffer, with a fresh id and the viewport at the top left.
Window make_window(BufferId buffer, Cursor cursor = {});

// The window shows another buffer from its start, the viewport at the top left; its id stays.
void show_buffer_from_start(Window& window, BufferId buffer);

}  // namespace nembra::core

/*
 * Creates windows and moves their view state in and out. Ids come from one shared atomic counter;
 * the viewport is three fields that are reset, copied out and written back together.
 */
#include "core/src/window.hpp"

#include <atomic>

namespace nembra::core {

WindowId next_window_id() {
    static std::atomic<std::uint64_t> counter{1};
    // Relaxed order is enough: the atomic add alone keeps ids distinct across threads, and no
    // other data is published through the counter.
    return WindowId{counter.fetch_add(1, std::memory_order_relaxed)};
}

Window make_window(BufferId buffer, Cursor cursor) {
    Window w;
    w.cursor = cursor;
    w.id = next_window_id();
    w.buffer_id = buffer;
    return w;
}

void show_buffer_from_start(Window& window, BufferId buffer) {
    window.buffer_id = buffer;
    window.cursor = {};
    window.viewport_scroll_top = LineIndex{0};
    window.viewport_scroll_top_visual_row = 0;
    window.viewport_scroll_left = 0;
}

WindowViewport window_viewport(const Window& window) {
    return {window.viewport_scroll_top, window.viewport_scroll_top_visual_row, window.viewport_scroll_left};
}

void restore_viewport(Window& window, const WindowViewport& viewport) {
    window.viewport_scroll_top = viewport.top_line;
    window.viewport_scroll_top_visual_row = viewport.top_visual_row;
    window.viewport_scroll_left = viewport.left_column;
}

}  // namespace nembra::core

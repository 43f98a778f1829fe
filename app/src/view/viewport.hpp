#pragma once
// The rules that move a window's viewport: three vertical policies after the cursor moved, the
// mouse wheel, and horizontal scrolling for windows without soft wrap. Vertical scrolling counts
// visual rows; the caller supplies each line's row count (0 counts as 1), and the rules ask only
// for the lines they walk, so the cost follows the window height, not the buffer length.

#include <cstdint>
#include <functional>

#include "core/src/window.hpp"

namespace nembra::app {

struct Viewport {
    std::uint64_t top_line = 0;
    std::uint64_t top_row = 0;  // first shown visual row of the top line
    friend bool operator==(const Viewport&, const Viewport&) = default;
};

// Rows of a buffer line in the window, or `at_most` when it has more: a very long line's rows
// need not all be counted to know that they fill the window.
using VisualRowCount = std::function<std::uint64_t(std::uint64_t line, std::uint64_t at_most)>;

Viewport viewport_of(const core::Window& window);
void set_viewport(core::Window& window, Viewport viewport);

// Least scroll that shows the cursor row (nothing when the height is 0).
void keep_cursor_row_visible(Viewport& viewport, std::uint64_t cursor_line,
                             std::uint64_t cursor_row, std::uint64_t height,
                             const VisualRowCount& visual_row_count);
// Puts the cursor row in the middle (the upper middle row for even heights), filling the window
// down to the buffer's end when the buffer is long enough.
void center_view_on_cursor(Viewport& viewport, std::uint64_t cursor_line, std::uint64_t cursor_row,
                           std::uint64_t height, std::uint64_t line_count,
                           const VisualRowCount& visual_row_count);
// Keeps the viewport while the cursor row is visible, otherwise centres it.
void scroll_view_to_cursor_row(Viewport& viewport, std::uint64_t cursor_line,
                               std::uint64_t cursor_row, std::uint64_t height,
                               std::uint64_t line_count, const VisualRowCount& visual_row_count);
// The same rule for windows that count one row per line.
void keep_cursor_line_visible(Viewport& viewport, std::uint64_t cursor_line, std::uint64_t height,
                              std::uint64_t line_count);
// Mouse wheel: the top line moves down by n lines.
void scroll_viewport_down(Viewport& viewport, std::uint64_t n, std::uint64_t line_count);
// Horizontal scroll that shows the cursor cell.
void scroll_to_show_column(std::uint64_t& left_column, std::uint64_t cursor_column,
                           std::uint64_t cursor_cell_width, std::uint64_t text_width);

}  // namespace nembra::app

/*
 * Decides which line and visual row sit at the top of a window and which column sits at its left
 * edge. Row-based scrolling reads its row counts through rows_of, which yields at least 1, so a
 * step over a line makes progress. choose_least_scroll walks down from the top to find whether the
 * cursor row is in view, and walk_up goes back from a chosen row to the new top. Nothing is kept
 * between calls: results go into the caller's viewport, column or window.
 */
#include "app/src/view/viewport.hpp"

#include <algorithm>
#include <limits>

namespace nembra::app {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
// The test subtracts before anything is added, so it cannot wrap itself; a sum past the range
// becomes kMax, which still compares as more than enough rows.
std::uint64_t sat_add(std::uint64_t a, std::uint64_t b) { return a > kMax - b ? kMax : a + b; }
std::uint64_t sat_sub(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : 0; }

// The line's rows, at most `at_most` (at least 1).
std::uint64_t rows_of(const VisualRowCount& count, std::uint64_t line, std::uint64_t at_most) {
    // A count of 0 becomes 1, and a callback that returns more than was asked is cut to the limit.
    return std::clamp<std::uint64_t>(count(line, std::max<std::uint64_t>(at_most, 1)), 1, std::max<std::uint64_t>(at_most, 1));
}
// Asks without a limit, because a walk upwards enters a line at its end and needs the true last
// row.
std::uint64_t last_row(const VisualRowCount& count, std::uint64_t line) {
    return rows_of(count, line, kMax) - 1;
}
// `row` kept within the line's rows.
std::uint64_t clamp_row(const VisualRowCount& count, std::uint64_t line, std::uint64_t row) {
    // Asks for one row more than the index, enough to tell whether it exists. In a line of 3 rows,
    // row 5 asks for 6, gets 3 and becomes 2; row 1 asks for 2, gets 2 and stays 1.
    return rows_of(count, line, sat_add(row, 1)) - 1;
}

Viewport walk_up(Viewport pos, std::uint64_t n, const VisualRowCount& count) {
    while (n > 0) {
        if (pos.top_row >= n) {
            pos.top_row -= n;
            return pos;
        }
        if (pos.top_line == 0) return {0, 0};
        // The extra 1 is the step from row 0 to the last row of the line above.
        n -= pos.top_row + 1;
        --pos.top_line;
        pos.top_row = last_row(count, pos.top_line);
    }
    return pos;
}

struct Choice {
    Viewport viewport;
    bool stays;  // the cursor row is already visible
};

// What keep_cursor_row_visible would choose; when it stays, `viewport` carries the top row
// clamped to the top line's rows.
Choice choose_least_scroll(Viewport vp, std::uint64_t line, std::uint64_t row, std::uint64_t h,
                           const VisualRowCount& count) {
    const std::uint64_t r = clamp_row(count, line, row);
    if (line < vp.top_line) return {{line, r}, false};
    vp.top_row = clamp_row(count, vp.top_line, vp.top_row);
    if (line == vp.top_line && vp.top_row > r) return {{line, r}, false};
    std::uint64_t d = 0;
    if (line == vp.top_line) {
        d = r - vp.top_row;
    } else {
        // The top row was clamped just before and h is at least 1 here, so the count exceeds it
        // and the subtraction cannot wrap.
        d = rows_of(count, vp.top_line, sat_add(vp.top_row, h)) - vp.top_row;
        // Stops once a window's height is covered, so a distant cursor costs at most about h
        // counts.
        for (std::uint64_t l = vp.top_line + 1; l < line && d < h; ++l) d = sat_add(d, rows_of(count, l, h));
        d = sat_add(d, r);
    }
    if (d < h) return {vp, true};
    // Places the cursor on the bottom row, with h - 1 rows above it.
    return {walk_up({line, r}, h - 1, count), false};
}

}  // namespace

Viewport viewport_of(const core::Window& window) {
    return {window.viewport_scroll_top.value(), window.viewport_scroll_top_visual_row};
}

void set_viewport(core::Window& window, Viewport viewport) {
    window.viewport_scroll_top = core::LineIndex{viewport.top_line};
    window.viewport_scroll_top_visual_row = viewport.top_row;
}

void keep_cursor_row_visible(Viewport& viewport, std::uint64_t cursor_line,
                             std::uint64_t cursor_row, std::uint64_t height,
                             const VisualRowCount& visual_row_count) {
    if (height == 0) return;
    viewport = choose_least_scroll(viewport, cursor_line, cursor_row, height, visual_row_count).viewport;
}

void center_view_on_cursor(Viewport& viewport, std::uint64_t cursor_line, std::uint64_t cursor_row,
                           std::uint64_t height, std::uint64_t line_count,
                           const VisualRowCount& count) {
    if (height == 0 || line_count == 0) return;
    const std::uint64_t line = std::min(cursor_line, line_count - 1);
    const std::uint64_t row = clamp_row(count, line, cursor_row);
    // Height 10 puts 4 rows above the cursor and leaves 5 below; height 9 puts 4 on both sides.
    Viewport pos = walk_up({line, row}, (height - 1) / 2, count);
    const std::uint64_t top_row = clamp_row(count, pos.top_line, pos.top_row);
    std::uint64_t visible = rows_of(count, pos.top_line, sat_add(top_row, height)) - top_row;
    for (std::uint64_t l = pos.top_line + 1; l < line_count && visible < height; ++l)
        visible = sat_add(visible, rows_of(count, l, height));
    // Rows missing below the buffer's end are made up above. With height 10 and the cursor on a
    // one-row last line, 5 rows are visible, so the top goes up 5 more.
    if (visible < height) pos = walk_up(pos, height - visible, count);
    viewport = pos;
}

void scroll_view_to_cursor_row(Viewport& viewport, std::uint64_t cursor_line,
                               std::uint64_t cursor_row, std::uint64_t height,
                               std::uint64_t line_count, const VisualRowCount& count) {
    if (height == 0) return;
    if (choose_least_scroll(viewport, cursor_line, cursor_row, height, count).stays) return;
    center_view_on_cursor(viewport, cursor_line, cursor_row, height, line_count, count);
}

void keep_cursor_line_visible(Viewport& viewport, std::uint64_t cursor_line, std::uint64_t height,
                              std::uint64_t line_count) {
    if (height == 0 || line_count == 0) return;
    const std::uint64_t top = viewport.top_line;
    std::uint64_t least = top;
    if (cursor_line < top)
        least = cursor_line;
    else if (cursor_line - top >= height)
        least = sat_sub(cursor_line, height - 1);
    // A top row other than 0 has no place in whole-line scrolling, so it leads to a new placement
    // even when the cursor is visible.
    if (least == top && viewport.top_row == 0) return;
    std::uint64_t centred = sat_sub(std::min(cursor_line, line_count - 1), (height - 1) / 2);
    const std::uint64_t remaining = line_count - centred;
    if (remaining < height) centred = sat_sub(centred, height - remaining);
    viewport = {centred, 0};
}

void scroll_viewport_down(Viewport& viewport, std::uint64_t n, std::uint64_t line_count) {
    const std::uint64_t last = line_count == 0 ? 0 : line_count - 1;
    viewport = {std::min(sat_add(viewport.top_line, n), last), 0};
}

void scroll_to_show_column(std::uint64_t& left_column, std::uint64_t cursor_column,
                           std::uint64_t cursor_cell_width, std::uint64_t text_width) {
    if (text_width == 0) return;
    const std::uint64_t cell = std::max<std::uint64_t>(cursor_cell_width, 1);
    if (cell >= text_width || cursor_column < left_column) {
        left_column = cursor_column;
        return;
    }
    const std::uint64_t end = sat_add(cursor_column, cell);
    // With left column 0, text width 80 and a cell of width 2 at column 85, the end is 87 and the
    // left column becomes 7, so the whole cell shows.
    if (end > sat_add(left_column, text_width)) left_column = sat_sub(end, text_width);
}

}  // namespace nembra::app

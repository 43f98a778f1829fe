/*
 * Saves line, grapheme column and scroll top for each window showing a buffer, then maps them onto
 * that buffer's later text. Both passes walk the layout's leaves and match by buffer id, so a
 * window switched to another buffer in between is skipped.
 */
#include "core/src/window_positions.hpp"

#include <algorithm>

namespace nembra::core {

WindowPositions window_positions_for_buffer(const Layout& layout, const Buffer& buffer) {
    WindowPositions out;
    for (const Window* w : layout_leaves(layout)) {
        if (w->buffer_id != buffer.id()) continue;
        // Rounds down so that a byte inside a character still converts to a column.
        const ByteOffset byte = buffer.floor_char_boundary(w->cursor.byte);
        const auto [line, column] = buffer.byte_to_line_col(byte);
        out[w->id] = {line, column, w->viewport_scroll_top};
    }
    return out;
}

void restore_window_positions(Layout& layout, const Buffer& buffer, const WindowPositions& positions) {
    const LineIndex last{buffer.len_lines() == 0 ? 0 : buffer.len_lines() - 1};
    for (Window* w : layout_leaves(layout)) {
        if (w->buffer_id != buffer.id()) continue;
        const auto saved = positions.find(w->id);
        if (saved == positions.end()) continue;
        const LineIndex line = std::min(saved->second.line, last);
        // Normal-mode rest: on a grapheme, at most the line's last one.
        const GraphemeColumn count = buffer.line_len_graphemes(line);
        // A saved column 9 on a line now holding 4 graphemes becomes 3; an empty line gives 0
        // without subtracting from zero.
        const GraphemeColumn column = std::min(saved->second.column, count == GraphemeColumn{0} ? count : count - 1);
        w->cursor.byte = buffer.line_col_to_byte(line, column);
        w->cursor.desired_col = column;
        w->viewport_scroll_top = std::min(saved->second.scroll_top, last);
        w->viewport_scroll_top_visual_row = 0;
    }
}

}  // namespace nembra::core

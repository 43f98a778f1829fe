/*
 * Records each window's cursor and top line as byte offsets, then maps those offsets through a
 * whole-text edit. window_places must run on the old text, since it turns line numbers into bytes;
 * the two carry functions need the buffer already changed.
 */
#include "app/src/editor/window_places.hpp"

#include <algorithm>

#include "app/src/editor/editor_state.hpp"
#include "core/src/layout.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {

std::vector<WindowPlace> window_places(EditorState& state) {
    std::vector<WindowPlace> places;
    auto leaves = core::layout_leaves(state.layout);
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        core::Window* window = leaves[i];
        const core::Buffer* buffer = buffer_shown(state, *window);
        if (!buffer) continue;
        // The stored scroll line may lie past the end, so it is clamped: with end_line() at 10, a
        // top of 14 becomes 9.
        const core::LineIndex top = std::min(window->viewport_scroll_top, buffer->end_line() - 1);
        places.push_back({window, i == state.focused_leaf, window->cursor.byte, buffer->line_to_byte(top)});
    }
    return places;
}

void carry_windows(const std::vector<WindowPlace>& places, core::Buffer& buffer, const core::FormatTextEdit& edit) {
    for (const WindowPlace& place : places) {
        if (place.window->buffer_id != buffer.id()) continue;
        core::place_cursor_normal(place.window->cursor, buffer, core::remap_offset_through_format_edit(edit, place.cursor));
        place.window->viewport_scroll_top = buffer.byte_to_line(core::remap_offset_through_format_edit(edit, place.top_start));
        place.window->viewport_scroll_top_visual_row = 0;
        // Must follow the placement above: place.cursor still holds the old offset, the window's
        // cursor the new one.
        if (place.focused) buffer.set_undo_cursors(place.cursor, place.window->cursor.byte);
    }
}

void carry_last_visual_selection(std::optional<LastVisualSelection>& last, const core::Buffer& buffer,
                                 const core::FormatTextEdit& edit, std::uint64_t source_version) {
    // Offsets taken at another version do not fit this edit, so such a selection stays untouched.
    if (!last || last->buffer_id != buffer.id() || last->buffer_version != source_version) return;
    auto remap = [&](core::ByteOffset offset) {
        core::Cursor placed;
        core::place_cursor_normal(placed, buffer, core::remap_offset_through_format_edit(edit, offset));
        return placed.byte;
    };
    last->anchor = remap(last->anchor);
    last->cursor = remap(last->cursor);
    last->buffer_version = buffer.version();
}

}  // namespace nembra::app

#include "app/src/main/insert_keys.hpp"

#include <algorithm>
#include <string>

#include "core/src/insert_edit.hpp"
#include "core/src/layout.hpp"
#include "core/src/motion.hpp"
#include "core/src/rope.hpp"

namespace nembra::app {
namespace {

struct Focus {
    core::Window* window = nullptr;
    core::Buffer* buffer = nullptr;
};

Focus focus_of(RunLoopState& state) {
    auto leaves = core::layout_leaves(state.layout);
    if (leaves.empty()) return {};
    core::Window* window = leaves[std::min(state.focused_leaf, leaves.size() - 1)];
    if (window->buffer_index >= state.buffers.size()) return {};
    return {window, &state.buffers[window->buffer_index]};
}

// Up and Down keep the desired column but may stand after the line's last grapheme.
void move_vertically(core::Cursor& cursor, const core::Buffer& buffer, bool down) {
    std::uint64_t desired = cursor.desired_col;
    std::uint64_t line = buffer.byte_to_line(cursor.byte);
    if (down ? line + 1 >= buffer.len_lines() : line == 0) return;
    std::uint64_t target = down ? line + 1 : line - 1;
    cursor.byte = buffer.line_col_to_byte(target, std::min(desired, buffer.line_len_graphemes(target)));
    cursor.desired_col = desired;
}

}  // namespace

LoopControl insert_mode_key(RunLoopState& state, const tui::KeyEvent& key) {
    Focus focus = focus_of(state);
    if (!focus.window) return LoopControl::Continue;
    core::Cursor& cursor = focus.window->cursor;
    core::Buffer& buffer = *focus.buffer;
    bool ctrl = key.modifiers & tui::modifier::Control;
    using tui::KeyCode;
    switch (key.code) {
        case KeyCode::Esc:
            buffer.end_undo_group();
            state.mode = Mode::Normal;
            core::move_cursor_left_in_line(cursor, buffer, 1);
            core::place_cursor_normal(cursor, buffer, cursor.byte);
            break;
        case KeyCode::Enter: core::insert_line_break_at_cursor(cursor, buffer); break;
        case KeyCode::Backspace: core::backspace_at_cursor(cursor, buffer); break;
        case KeyCode::Tab:
            if (state.settings.insert_spaces) {
                core::insert_text_at_cursor(cursor, buffer, std::string(std::max<std::uint64_t>(state.settings.tab_width, 1), ' '));
            } else {
                core::insert_char_at_cursor(cursor, buffer, U'\t');
            }
            break;
        case KeyCode::Left: core::move_cursor_left_in_line(cursor, buffer, 1); break;
        case KeyCode::Right:
            if (cursor.byte < buffer.line_content_range(buffer.byte_to_line(cursor.byte)).second) {
                core::move_cursor_right_one(cursor, buffer);
            }
            break;
        case KeyCode::Up: move_vertically(cursor, buffer, false); break;
        case KeyCode::Down: move_vertically(cursor, buffer, true); break;
        case KeyCode::Home: core::move_cursor_to_line_start(cursor, buffer); break;
        case KeyCode::End: core::move_cursor_past_line_end(cursor, buffer); break;
        case KeyCode::Char:
            if (!ctrl) core::insert_char_at_cursor(cursor, buffer, key.character);
            break;
        default: break;
    }
    return LoopControl::Continue;
}

void insert_pasted_text(RunLoopState& state, std::string_view text) {
    Focus focus = focus_of(state);
    if (!focus.window || text.empty()) return;
    std::string converted = core::convert_line_endings(core::Rope(text), focus.buffer->line_ending);
    core::insert_text_at_cursor(focus.window->cursor, *focus.buffer, converted);
}

}  // namespace nembra::app

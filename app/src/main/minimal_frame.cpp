/*
 * Composes one screen from the loop state without changing it. Buffer lines are drawn into the
 * window rectangles first, then the status line goes into the bottom row, and last a dialog for
 * the front question, so later parts cover earlier ones. The cursor request follows the same
 * order: the focused window sets it, an open command line replaces it and a dialog removes it.
 */
#include "app/src/main/minimal_frame.hpp"

#include <algorithm>
#include <string>

#include "app/src/dialog.hpp"
#include "app/src/draw.hpp"
#include "app/src/main/drains.hpp"
#include "app/src/status_line.hpp"
#include "core/src/layout_geometry.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

// Tabs become blanks up to the next stop, so each cell holds one grapheme.
std::string expand_tabs(std::string_view text, std::uint64_t tab_width) {
    std::string out;
    std::uint64_t column = 0;
    for (char c : text) {
        if (c == '\t') {
            // With tab_width 4, the text "ab" followed by a tab gives 4 - 2 % 4 = 2 blanks, so the
            // next character lands in column 4; a tab already on a stop yields 4 blanks. A
            // tab_width of 0 would divide by zero, so the caller raises it to at least 1.
            std::uint64_t n = tab_width - column % tab_width;
            out.append(n, ' ');
            column += n;
        } else {
            out.push_back(c);
            // UTF-8 continuation bytes (10xxxxxx) do not advance the column, so a two-byte letter
            // counts as one.
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
        }
    }
    return out;
}

}  // namespace

ComposedFrame compose_minimal_frame(const RunLoopState& state, ModalQuestion front) {
    ComposedFrame out;
    out.frame = tui::new_frame(state.screen_size.columns, state.screen_size.rows);
    out.cursor_style = tui::cursor_style_for_mode(static_cast<std::uint8_t>(state.mode));
    std::uint64_t tab_width = std::max<std::uint64_t>(state.settings.tab_width, 1);
    auto leaves = core::layout_leaf_rects(state.layout, editor_area(state.screen_size));
    std::size_t focused = leaves.empty() ? 0 : std::min(state.focused_leaf, leaves.size() - 1);
    for (std::size_t leaf = 0; leaf < leaves.size(); ++leaf) {
        const auto& [window, rect] = leaves[leaf];
        // A window whose index names no buffer is left blank rather than read out of bounds.
        if (window->buffer_index >= state.buffers.size()) continue;
        const core::Buffer& buffer = state.buffers[window->buffer_index];
        std::uint16_t end_x = sat_add_u16(rect.x, rect.width);
        for (std::uint16_t row = 0; row < rect.height; ++row) {
            std::uint64_t line = window->viewport_scroll_top + row;
            if (line >= buffer.len_lines()) break;
            auto [start, end] = buffer.line_content_range(line);
            draw_text(out.frame, rect.x, sat_add_u16(rect.y, row), end_x,
                      expand_tabs(buffer.text_range(start, end), tab_width), {});
        }
        if (leaf != focused) continue;
        std::uint64_t line = buffer.byte_to_line(window->cursor.byte);
        if (line < window->viewport_scroll_top || line - window->viewport_scroll_top >= rect.height) continue;
        // The cursor's column is counted on the expanded text, as drawn, so a tab before it moves
        // it by as many cells as the tab fills.
        std::string before = expand_tabs(buffer.text_range(buffer.line_to_byte(line), window->cursor.byte), tab_width);
        std::uint16_t column = tui::grapheme_count(before);
        if (column < rect.width) {
            out.cursor = tui::CursorPosition{sat_add_u16(rect.x, column),
                                             sat_add_u16(rect.y, static_cast<std::uint16_t>(line - window->viewport_scroll_top))};
        }
    }

    if (state.screen_size.rows > 0) {
        core::Rect status_rect{0, static_cast<std::uint16_t>(state.screen_size.rows - 1), state.screen_size.columns, 1};
        StatusBufferInfo info;
        if (!leaves.empty() && leaves[focused].first->buffer_index < state.buffers.size()) {
            const core::Window& window = *leaves[focused].first;
            const core::Buffer& buffer = state.buffers[window.buffer_index];
            if (buffer.path) info.path = buffer.path->string();
            info.modified = buffer.modified;
            info.crlf = buffer.line_ending == core::LineEnding::Crlf;
            info.len_bytes = buffer.len_bytes();
            core::LineCol lc = core::cursor_line_col(window.cursor, buffer);
            info.cursor_line = lc.line;
            info.cursor_column = lc.col;
        }
        StatusLineInput input{
            .rect = status_rect,
            .buffer = &info,
            .mode = state.mode,
            .command_line = state.command_line ? &*state.command_line : nullptr,
            .status_message = state.status_message ? &*state.status_message : nullptr,
            .diagnostics = {},
            .spinner_frame = std::nullopt,
            .indicators = {},
        };
        render_status_line(out.frame, input, state.theme);
        if (state.command_line) {
            // One cell comes before the typed text: three typed graphemes put the cursor at column
            // 4, and on an 80-column screen it stops at column 79.
            std::uint16_t column = sat_add_u16(1, tui::grapheme_count(state.command_line->text));
            out.cursor = tui::CursorPosition{std::min<std::uint16_t>(column, sat_sub_u16(state.screen_size.columns, 1)),
                                             status_rect.y};
        }
    }

    if (std::optional<Dialog> dialog = modal_question_dialog(state, front)) {
        draw_dialog(out.frame, core::Rect{0, 0, state.screen_size.columns, state.screen_size.rows}, *dialog, state.theme);
        out.cursor.reset();
    }
    return out;
}

}  // namespace nembra::app

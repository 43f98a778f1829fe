/*
 * Turns Insert-mode input into edits at the cursor of one buffer. A terminal key first meets the
 * completion menu if one is open, then the chord filter, and what remains becomes a key stroke
 * that types, moves, indents or leaves the mode. Entering opens the buffer's undo group and Esc
 * closes it, so the two must stay paired. A block insert in progress is carried along by
 * reference: indentation changes shift its start, and leaving copies the typed text to its other
 * lines.
 */
#include "app/src/modes/insert.hpp"

#include <algorithm>
#include <string>

#include "app/src/clipboard/clipboard.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/mode_keys.hpp"
#include "app/src/keys/key_from_event.hpp"
#include "app/src/clipboard/pasted_text.hpp"
#include "core/src/indent.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/insert_edit.hpp"
#include "core/src/line_columns.hpp"
#include "core/src/line_run.hpp"
#include "core/src/motion.hpp"
#include "core/src/unicode.hpp"
#include "core/src/utf8.hpp"
#include "core/src/visual_ops.hpp"

namespace nembra::app {

// The values fill InsertSettings by position, so they must keep the order of its fields; swapping
// the two booleans would still compile.
InsertSettings insert_settings_of(const EditorState& editor) {
    return {tab_width_of(editor), editor.settings.insert_spaces, editor.settings.auto_indent};
}

// Leaves the mode by sending Esc through the key handler, so a block insert is finished and the
// undo group closed just as for a typed key. With no focused window there is no buffer to finish,
// and the mode alone changes.
void leave_insert_mode(EditorState& state) {
    core::Window* window = focused_window_of(state);
    if (!window) {
        state.mode = Mode::Normal;
        return;
    }
    insert_mode_handle_key(KeyStroke::named(KeyCode::Esc), state.mode, *buffer_shown(state, *window),
                           window->cursor, state.block_insert, insert_settings_of(state));
}

namespace {

// A key value that is no Unicode scalar value would make the text invalid UTF-8.
bool is_scalar_value(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

bool is_closing_bracket(char32_t c) { return c == U')' || c == U']' || c == U'}'; }

// True when the white space that ends at byte starts at the line's first byte: after four blanks
// on a fresh line it holds, after "x " it does not.
bool only_white_space_before(const core::Buffer& buffer, uint64_t byte) {
    return core::ByteOffset{core::line_run_start_before(buffer, byte, core::is_white_space)} ==
           buffer.line_to_byte(buffer.byte_to_line(core::ByteOffset{byte}));
}

// The modifiers must equal Control exactly, so Ctrl-Shift-Space is no request and falls under the
// ignored chords.
bool is_completion_request(const tui::KeyEvent& key) {
    return key.code == tui::KeyCode::Char && key.character == U' ' && key.modifiers == tui::modifier::Control;
}

bool block_active(const BlockInsertState& block) { return block.kind != BlockInsertKind::None; }

// Insert mode may stand just after a line's last grapheme, where typing appends: Right and End
// reach it, and so does a move up or down to a line no longer than the desired column.
void move_lines(core::Cursor& cursor, const core::Buffer& buffer, bool down) {
    const core::LineIndex line = buffer.byte_to_line(cursor.byte);
    // Up on the first line and Down on the last do nothing. A move leaves desired_col alone, so
    // passing over a short line does not lose the column.
    if (down ? line + 1 >= buffer.end_line() : line == core::LineIndex{0}) return;
    cursor.byte = buffer.line_col_to_byte(core::LineIndex{down ? line + 1 : line - 1}, cursor.desired_col);
}

// The cursor, and the block start on the same first line, follow an indentation change.
void follow_indent_change(core::Buffer& buffer, core::Cursor& cursor, BlockInsertState& block, core::LineIndex line,
                          const core::IndentChange& change, uint64_t tab_width) {
    // Re-indenting changes bytes after the line's start, so line_start is the same before and
    // after, while cursor.byte still holds the old offset that the remapping needs.
    core::ByteOffset line_start = buffer.line_to_byte(line);
    core::set_cursor_byte(cursor, buffer,
                          line_start + core::remap_col_after_reindent(change, cursor.byte - line_start, tab_width));
    if (!block_active(block) || line != block.first_line || core::ByteOffset{block.start} < line_start) return;
    core::ByteOffset mapped = line_start + core::remap_col_after_reindent(change, core::ByteOffset{block.start} - line_start, tab_width);
    // Bounded by the line's content and by a character boundary, since the start is later used to
    // slice the typed text; the column is then derived from it anew.
    block.start = buffer.floor_char_boundary(std::min(mapped, buffer.line_content_range(line).second)).value();
    block.column = buffer.byte_to_line_col(core::ByteOffset{block.start}).second.value();
}

void tab_to_next_stop(core::Buffer& buffer, core::Cursor& cursor, const InsertSettings& s) {
    if (!s.insert_spaces) {
        core::insert_text_at_cursor(cursor, buffer, "\t");
        return;
    }
    uint64_t tab = core::clamp_tab_width(s.tab_width);
    // The cells before the cursor, from the nearest mark of a long line.
    const core::ColumnMark from =
        core::column_mark_before(buffer, buffer.byte_to_line(cursor.byte), core::ColumnUnit::Offset, cursor.byte.value(), tab);
    uint64_t width = from.cells;
    const std::string stretch = buffer.text_range(core::ByteOffset{from.offset}, cursor.byte);
    for (std::string_view g : core::graphemes(stretch))
        width += core::grapheme_cells(g, width, tab);
    // With a tab width of 4 and 6 cells before the cursor this adds 4 - 6 % 4 = 2 blanks; on a
    // stop, at 8 cells, it adds 4.
    core::insert_text_at_cursor(cursor, buffer, std::string(tab - width % tab, ' '));
}

void outdent_cursor_line(core::Buffer& buffer, core::Cursor& cursor, BlockInsertState& block,
                         const InsertSettings& s) {
    uint64_t tab = core::clamp_tab_width(s.tab_width);
    core::LineIndex line = buffer.byte_to_line(cursor.byte);
    if (auto change = core::outdent_line(buffer, line, 1, tab, s.insert_spaces))
        follow_indent_change(buffer, cursor, block, line, *change, tab);
}

void type_character(core::Buffer& buffer, core::Cursor& cursor, BlockInsertState& block, char32_t c,
                    const InsertSettings& s) {
    if (!is_scalar_value(c)) return;
    // Decided before the insertion, because afterwards the bracket itself would stand before the
    // cursor and the test would fail.
    bool reindent = s.auto_indent && is_closing_bracket(c) && only_white_space_before(buffer, cursor.byte.value());
    core::ByteOffset at = cursor.byte;
    core::insert_char_at_cursor(cursor, buffer, c);
    if (!reindent) return;
    uint64_t tab = core::clamp_tab_width(s.tab_width);
    // The bracket must be in the text and the syntax reparsed before its indentation is looked up
    // at the saved offset. The cast to char loses nothing, as reindent is true for three ASCII
    // brackets alone.
    buffer.reparse_held_syntax();
    if (auto width = core::closing_bracket_indent(buffer, at, static_cast<char>(c), tab))
        set_cursor_line_indent(buffer, cursor, block, *width, tab, s.insert_spaces);
}

// Order matters: the typed text is read up to the cursor before the cursor steps left, and the
// copies are made before the undo group closes, so one undo takes back the typing and the copies
// together.
void leave_insert(Mode& mode, core::Buffer& buffer, core::Cursor& cursor, BlockInsertState& block) {
    BlockInsertState finished = block;
    block = BlockInsertState{};
    // A cursor moved to before the start gives no typed text to copy. With a start of 20 and the
    // cursor at 23, the three bytes from 20 up to 23 are copied.
    if (block_active(finished) && cursor.byte >= core::ByteOffset{finished.start}) {
        core::ByteOffset start = buffer.floor_char_boundary(core::ByteOffset{finished.start});
        core::replicate_block_insert(buffer, finished.first_line, finished.last_line, finished.first_line,
                                     finished.column, buffer.text_range(start, cursor.byte),
                                     finished.kind == BlockInsertKind::BlockAppend);
    }
    core::move_cursor_left_in_line(cursor, buffer, 1);
    buffer.end_undo_group();
    mode = Mode::Normal;
}

}  // namespace

void insert_mode_handle_key(const KeyStroke& key, Mode& mode, core::Buffer& buffer, core::Cursor& cursor,
                            BlockInsertState& block, InsertSettings settings) {
    switch (key.kind) {
        case KeyCode::Backspace: core::backspace_at_cursor(cursor, buffer); return;
        case KeyCode::Enter:
            core::insert_line_break_indented(cursor, buffer, core::clamp_tab_width(settings.tab_width),
                                             settings.insert_spaces, settings.auto_indent);
            return;
        case KeyCode::Left: core::move_cursor_left_in_line(cursor, buffer, 1); return;
        case KeyCode::Right: core::move_cursor_right_one(cursor, buffer); return;
        case KeyCode::Up: move_lines(cursor, buffer, false); return;
        case KeyCode::Down: move_lines(cursor, buffer, true); return;
        case KeyCode::Home: core::move_cursor_to_line_start(cursor, buffer); return;
        case KeyCode::End: core::move_cursor_past_line_end(cursor, buffer); return;
        case KeyCode::Tab: tab_to_next_stop(buffer, cursor, settings); return;
        case KeyCode::BackTab: outdent_cursor_line(buffer, cursor, block, settings); return;
        case KeyCode::Char: type_character(buffer, cursor, block, key.character, settings); return;
        case KeyCode::Esc: leave_insert(mode, buffer, cursor, block); return;
        case KeyCode::PageUp:
        case KeyCode::PageDown:
        case KeyCode::F:
        default: return;  // no stroke holds the other codes
    }
}

// Character keys alone are filtered: an arrow key held with Ctrl is not ignored here.
bool insert_mode_ignores_key(const tui::KeyEvent& key) {
    constexpr uint8_t chord = tui::modifier::Control | tui::modifier::Alt | tui::modifier::Super |
                              tui::modifier::Hyper | tui::modifier::Meta;
    return key.code == tui::KeyCode::Char && (key.modifiers & chord) != 0 && !is_completion_request(key);
}

namespace {

bool is_ctrl_char(const tui::KeyEvent& key, char32_t c) {
    return key.code == tui::KeyCode::Char && key.character == c && key.modifiers == tui::modifier::Control;
}

// The open menu's own keys; false for a key that closes it and goes on to Insert mode.
bool completion_menu_key(const tui::KeyEvent& key, CompletionMenu& menu, core::Buffer& buffer, core::Cursor& cursor,
                         std::optional<CompletionMenu>& slot, InsertKeyOutcome& outcome) {
    // A second request while the menu is open is swallowed, leaving the menu as it is.
    if (is_completion_request(key)) return true;
    if (key.code == tui::KeyCode::Esc) {
        close_completion_menu(slot);
        return true;
    }
    // With no candidates there is nothing to move through or accept, so Enter, Tab and the arrows
    // close the menu and then act in the text.
    if (menu.candidates.empty()) return false;
    const bool up = key.code == tui::KeyCode::Up || is_ctrl_char(key, U'p');
    const bool down = key.code == tui::KeyCode::Down || is_ctrl_char(key, U'n');
    if (up || down) {
        // The selection stops at both ends instead of wrapping round.
        if (up && menu.selected > 0) --menu.selected;
        if (down && menu.selected + 1 < menu.candidates.size()) ++menu.selected;
        return true;
    }
    if (key.code == tui::KeyCode::Enter || key.code == tui::KeyCode::Tab) {
        // menu refers into slot, so the candidate is accepted before the slot is closed.
        if (auto command = accept_completion(menu, buffer, cursor))
            outcome = InsertKeyOutcome{InsertKeyOutcome::Kind::RunCommand, std::move(command)};
        close_completion_menu(slot);
        return true;
    }
    return false;
}

}  // namespace

InsertKeyOutcome insert_mode_handle_key_with_menu(const tui::KeyEvent& key, Mode& mode, core::Buffer& buffer,
                                                  core::Cursor& cursor, BlockInsertState& block,
                                                  std::optional<CompletionMenu>& menu, InsertSettings settings) {
    InsertKeyOutcome outcome;
    if (menu) {
        if (completion_menu_key(key, *menu, buffer, cursor, menu, outcome)) return outcome;
        close_completion_menu(menu);
    } else if (is_completion_request(key)) {
        return InsertKeyOutcome{InsertKeyOutcome::Kind::RequestCompletion, std::nullopt};
    }
    if (insert_mode_ignores_key(key)) return outcome;
    if (auto stroke = key_stroke_from_event(key)) insert_mode_handle_key(*stroke, mode, buffer, cursor, block, settings);
    return outcome;
}

// The undo group opens before the new line is made, so that the line and the text typed on it undo
// together.
void open_line(core::Buffer& buffer, core::Cursor& cursor, bool below, InsertSettings settings) {
    buffer.begin_undo_group();
    core::open_line_indented(cursor, buffer, below, core::clamp_tab_width(settings.tab_width),
                             settings.insert_spaces, settings.auto_indent);
}

void set_cursor_line_indent(core::Buffer& buffer, core::Cursor& cursor, BlockInsertState& block, uint64_t width,
                            uint64_t tab_width, bool insert_spaces) {
    tab_width = core::clamp_tab_width(tab_width);
    core::LineIndex line = buffer.byte_to_line(cursor.byte);
    // When no change is returned, the cursor and the block start need no shift.
    if (auto change = core::set_line_indent(buffer, line, width, tab_width, insert_spaces))
        follow_indent_change(buffer, cursor, block, line, *change, tab_width);
}

void enter_insert(InsertEntry entry, core::Buffer& buffer, core::Cursor& cursor, Mode& mode) {
    switch (entry) {
        case InsertEntry::AtCursor: break;
        case InsertEntry::AtFirstNonBlank: core::move_cursor_to_first_non_blank(cursor, buffer); break;
        case InsertEntry::AfterCursor: core::move_cursor_right_one(cursor, buffer); break;
        case InsertEntry::AtLineEnd: core::move_cursor_past_line_end(cursor, buffer); break;
    }
    buffer.begin_undo_group();
    mode = Mode::Insert;
}

// Invalid UTF-8 is replaced before the line endings are converted, and the converted text is
// returned as it went in, so a repeat of the change can insert the same bytes.
std::optional<std::string> insert_pasted_text(core::Buffer& buffer, core::Cursor& cursor, std::string_view text) {
    std::string converted = convert_line_endings(valid_utf8_or_replaced(text), buffer.line_ending);
    if (converted.empty()) return std::nullopt;
    core::insert_text_at_cursor(cursor, buffer, converted);
    return converted;
}

}  // namespace nembra::app

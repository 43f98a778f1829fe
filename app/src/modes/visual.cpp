/*
 * Turns one key at a time into a change of the selection or a command over it.
 * visual_mode_handle_key first saves the selection for reselect_visual, then lets the key complete
 * whatever is pending (a count, a surround character, a text object), then tries the keys that
 * need VisualState. What is left goes through the handler of the current kind into the shared
 * handle_table_key. Anchor and mode belong together: ending a selection clears the anchor and sets
 * the next mode, and a handler that finds no anchor falls back to Normal. Yanks and refused puts
 * travel back in the VisualOutcome.
 */
#include "app/src/modes/visual.hpp"

#include <algorithm>
#include <utility>

#include "app/src/keys/key_count.hpp"
#include "app/src/keys/motion_keys.hpp"
#include "app/src/modes/normal_pending.hpp"
#include "app/src/keys/text_object_keys.hpp"
#include "core/src/edit_placement.hpp"
#include "core/src/indent.hpp"
#include "core/src/line_edit.hpp"
#include "core/src/motion.hpp"
#include "core/src/visual_ops.hpp"
#include "core/src/visual_selection.hpp"

namespace nembra::app {

namespace {

bool is_ctrl_v(const KeyStroke& key) { return key.kind == KeyCode::Char && key.ctrl && key.character == U'v'; }

// Clears both halves of the selection state together: the handlers test on entry that a Visual
// mode has an anchor.
void exit_visual(std::optional<core::ByteOffset>& anchor, Mode& mode) {
    anchor.reset();
    mode = Mode::Normal;
}

std::pair<core::LineIndex, core::LineIndex> selected_lines(const core::Buffer& buffer, core::ByteOffset anchor,
                                                           core::ByteOffset cursor) {
    core::LineIndex a = buffer.byte_to_line(anchor), b = buffer.byte_to_line(cursor);
    return {std::min(a, b), std::max(a, b)};
}

// Switching between the kinds keeps anchor and cursor; the kind's own key leaves Visual mode.
void switch_kind(Mode target, Mode& mode, std::optional<core::ByteOffset>& anchor) {
    if (mode == target)
        exit_visual(anchor, mode);
    else
        mode = target;
}

// The outcome carries an error text exactly when the put was refused; a put that worked gives an
// empty outcome.
VisualOutcome put_outcome(std::expected<void, std::string> put) {
    VisualOutcome out;
    if (!put) out.error = std::move(put.error());
    return out;
}

enum class Kind : uint8_t { Char, Line, Block };

// The command table shared by the three kinds; `kind` picks the core function. `block` is null for
// Char and Line, so it may be dereferenced only under Kind::Block. The count reaches the motion at
// the end and nothing else: `3>` shifts by one level, just as `>` does.
VisualOutcome handle_table_key(Kind kind, const KeyStroke& key, Mode& mode, core::Buffer& buffer,
                               core::Cursor& cursor, std::optional<core::ByteOffset>& anchor, core::Registers& registers,
                               BlockInsertState* block, std::optional<uint64_t> count, uint64_t tab_width,
                               bool insert_spaces) {
    if (!anchor) {
        mode = Mode::Normal;
        return {};
    }
    const core::ByteOffset a = *anchor;
    constexpr core::RegisterName kUnnamed = std::nullopt;
    if (key.kind == KeyCode::Esc) {
        exit_visual(anchor, mode);
        return {};
    }
    // Tested apart from the switch below, which takes characters without Ctrl: there a `v` means
    // the characterwise kind.
    if (is_ctrl_v(key)) {
        switch_kind(Mode::VisualBlock, mode, anchor);
        return {};
    }
    if (key.kind == KeyCode::Char && !key.ctrl) {
        switch (key.character) {
            case U'<':
            case U'>': {
                // Line indices are worked out before the shift, because the shift moves the byte
                // offsets behind them.
                auto [first, last] = selected_lines(buffer, a, cursor.byte);
                shift_line_range(buffer, cursor, first, last, key.character == U'>', tab_width, insert_spaces);
                exit_visual(anchor, mode);
                return {};
            }
            case U'c':
                if (kind == Kind::Char) {
                    core::change_visual_range(buffer, cursor, a, registers, kUnnamed, false);
                } else if (kind == Kind::Line) {
                    core::change_visual_lines(buffer, cursor, a, registers, kUnnamed, false);
                } else {
                    // The insert state is filled after the change: cursor.byte is by then the
                    // place where typing starts, and the lines and first column come from the
                    // change's own result.
                    core::BlockChange b = core::change_visual_block(buffer, cursor, a, registers, kUnnamed, false);
                    *block = BlockInsertState{b.first_line, b.last_line, b.first_col, cursor.byte.value(),
                                              BlockInsertKind::BlockInsert};
                }
                // exit_visual does not fit here, since it would set Normal mode while the change
                // goes on in Insert.
                anchor.reset();
                mode = Mode::Insert;
                return {};
            case U'd':
                if (kind == Kind::Char)
                    core::delete_visual_range(buffer, cursor, a, registers, kUnnamed, false);
                else if (kind == Kind::Line)
                    core::delete_visual_lines(buffer, cursor, a, registers, kUnnamed, false);
                else
                    core::delete_visual_block(buffer, cursor, a, registers, kUnnamed, false);
                exit_visual(anchor, mode);
                return {};
            case U'p': {
                // A count pastes once.
                VisualOutcome out = put_outcome(
                    kind == Kind::Char   ? core::put_register_over_visual_range(buffer, cursor, a, registers, kUnnamed)
                    : kind == Kind::Line ? core::put_register_over_visual_lines(buffer, cursor, a, registers, kUnnamed)
                                         : core::put_register_over_visual_block(buffer, cursor, a, registers, kUnnamed));
                // Visual mode ends even when the put is refused; the error in `out` is then what
                // tells the caller.
                exit_visual(anchor, mode);
                return out;
            }
            case U'y': {
                VisualOutcome out;
                if (kind == Kind::Char)
                    out.yank = core::yank_visual_range(buffer, cursor, a, registers, kUnnamed, false);
                else if (kind == Kind::Line)
                    out.yank = core::yank_visual_lines(buffer, cursor, a, registers, kUnnamed, false);
                else
                    out.yank = core::yank_visual_block(buffer, cursor, a, registers, kUnnamed, false);
                exit_visual(anchor, mode);
                return out;
            }
            case U'v': switch_kind(Mode::Visual, mode, anchor); return {};
            case U'V': switch_kind(Mode::VisualLine, mode, anchor); return {};
            case U'I':
            case U'A': {
                // In the other two kinds the key is swallowed and the selection stays as it was.
                if (kind != Kind::Block) return {};
                // A block over columns 2 to 5 gives column 2 for `I` and column 6, just past the
                // block, for `A`. The saturating add keeps a last column at the top of the range
                // from wrapping to 0.
                core::BlockBounds b = core::block_bounds(buffer, a, cursor.byte);
                bool append = key.character == U'A';
                anchor.reset();
                begin_block_insert(buffer, cursor, mode, *block, core::LineIndex{b.first_line}, core::LineIndex{b.last_line},
                                   append ? core::sat_add(b.last_col, 1) : b.first_col, append);
                return {};
            }
            default: break;
        }
    }
    // Keys without a command arrive here, Ctrl combinations and non-character keys among them. A
    // motion moves the cursor alone, so the selection stretches from the unmoved anchor; a key
    // that is no motion changes nothing.
    if (auto motion = motion_for_key(key)) core::apply_motion(cursor, buffer, core_motion(*motion), count);
    return {};
}

}  // namespace

bool is_visual_mode(Mode mode) {
    return mode == Mode::Visual || mode == Mode::VisualLine || mode == Mode::VisualBlock;
}

void enter_visual(Mode kind, Mode& mode, const core::Cursor& cursor, VisualState& state) {
    state = VisualState{};
    // Set after the state is replaced, which would otherwise wipe the anchor again.
    state.anchor = cursor.byte;
    mode = kind;
}

bool reselect_visual(const std::optional<LastVisualSelection>& last, const core::Buffer& buffer,
                     core::Cursor& cursor, VisualState& state, Mode& mode) {
    // Byte offsets mean nothing in another buffer, so that case returns false with state, cursor
    // and mode untouched. The saved version is not compared: an edited buffer still gets its
    // selection back, fitted to the present text.
    if (!last || last->buffer_id != buffer.id()) return false;
    // The text may have changed since: both ends are kept inside it.
    state = VisualState{};
    // The clamp comes first, so the boundary search starts inside the text. If the buffer now ends
    // at byte 40, a saved anchor of 55 becomes 40; an offset that falls inside a multi-byte
    // character moves back to that character's start.
    state.anchor = buffer.floor_char_boundary(std::min(last->anchor, buffer.end_byte()));
    core::place_cursor_normal(cursor, buffer, buffer.floor_char_boundary(std::min(last->cursor, buffer.end_byte())));
    mode = last->mode;
    return true;
}

void shift_line_range(core::Buffer& buffer, core::Cursor& cursor, core::LineIndex first_line, core::LineIndex last_line,
                      bool right, uint64_t tab_width, bool insert_spaces) {
    tab_width = core::clamp_tab_width(tab_width);
    if (right)
        core::indent_line_range(buffer, {first_line, last_line}, 1, tab_width, insert_spaces);
    else
        core::outdent_line_range(buffer, {first_line, last_line}, 1, tab_width, insert_spaces);
    // Placed by line number, as the cursor's byte offset from before the shift may no longer mark
    // the same text.
    core::goto_line(cursor, buffer, first_line);
}

void begin_block_insert(core::Buffer& buffer, core::Cursor& cursor, Mode& mode, BlockInsertState& block,
                        core::LineIndex first_line, core::LineIndex last_line, uint64_t column, bool append) {
    // Opened before the padding, so that undoing the insert takes the padding back with it.
    buffer.begin_undo_group();
    // The column must exist before line_col_to_byte looks it up: a line of 3 columns has no place
    // for column 6 until it is padded.
    core::pad_line_to_col(buffer, first_line, column);
    core::set_cursor_byte(cursor, buffer, buffer.line_col_to_byte(first_line, core::GraphemeColumn{column}));
    mode = Mode::Insert;
    // cursor.byte is read after the cursor was placed, so the block remembers the byte where
    // typing starts.
    block = BlockInsertState{first_line, last_line, column, cursor.byte.value(),
                             append ? BlockInsertKind::BlockAppend : BlockInsertKind::BlockInsert};
}

void select_visual_range(Mode mode, const core::Buffer& buffer, core::Cursor& cursor,
                         std::optional<core::ByteOffset>& anchor, core::ByteOffset start, core::ByteOffset end) {
    if (mode == Mode::VisualLine) {
        core::LineIndex first = buffer.byte_to_line(start);
        core::LineIndex last = buffer.byte_to_line(end);
        if (end > start && last > first && buffer.line_to_byte(last) == end) --last;
        anchor = buffer.line_to_byte(first);
        core::place_first_non_blank(cursor, buffer, last);
        return;
    }
    anchor = start;
    auto [line, col] = buffer.byte_to_line_col(end);
    // The character under the cursor is part of the selection, so the cursor goes one column
    // before the exclusive end: a range over columns 3 to 6 ends at 7 and puts it on 6. Column 0
    // has nothing before it on its line and is kept.
    core::place_cursor_normal(cursor, buffer, buffer.line_col_to_byte(line, col == core::GraphemeColumn{0} ? col : col - 1));
}

VisualOutcome visual_char_handle_key(const KeyStroke& key, Mode& mode, core::Buffer& buffer, core::Cursor& cursor,
                                     std::optional<core::ByteOffset>& anchor, core::Registers& registers,
                                     std::optional<uint64_t> count, uint64_t tab_width, bool insert_spaces) {
    return handle_table_key(Kind::Char, key, mode, buffer, cursor, anchor, registers, nullptr, count, tab_width,
                            insert_spaces);
}

VisualOutcome visual_line_handle_key(const KeyStroke& key, Mode& mode, core::Buffer& buffer, core::Cursor& cursor,
                                     std::optional<core::ByteOffset>& anchor, core::Registers& registers,
                                     std::optional<uint64_t> count, uint64_t tab_width, bool insert_spaces) {
    return handle_table_key(Kind::Line, key, mode, buffer, cursor, anchor, registers, nullptr, count, tab_width,
                            insert_spaces);
}

VisualOutcome visual_block_handle_key(const KeyStroke& key, Mode& mode, core::Buffer& buffer, core::Cursor& cursor,
                                      std::optional<core::ByteOffset>& anchor, core::Registers& registers,
                                      BlockInsertState& block, std::optional<uint64_t> count, uint64_t tab_width,
                                      bool insert_spaces) {
    return handle_table_key(Kind::Block, key, mode, buffer, cursor, anchor, registers, &block, count, tab_width,
                            insert_spaces);
}

VisualOutcome visual_mode_handle_key(const KeyStroke& key, Mode& mode, core::Buffer& buffer, core::Cursor& cursor,
                                     VisualState& state, std::optional<LastVisualSelection>& last,
                                     core::Registers& registers, BlockInsertState& block, uint64_t tab_width,
                                     bool insert_spaces) {
    // If either half is missing both are reset; past this point the anchor may be dereferenced and
    // the mode is one of the three kinds.
    if (!state.anchor || !is_visual_mode(mode)) {
        state.anchor.reset();
        mode = Mode::Normal;
        return {};
    }
    // Taken before the key acts, since commands clear the anchor and edits move the offsets. The
    // key that ends a selection thus leaves behind the ends it acted on.
    last = LastVisualSelection{buffer.id(), *state.anchor, cursor.byte, buffer.version(), mode};

    // Digits gather in state.count until a text object or a command table takes them.
    if (auto digit = count_digit(key, state.count)) {
        state.count = extend_count(state.count, *digit);
        return {};
    }

    if (state.surround_pending) {
        // Cleared first, as a single key answers the `S`. A character surrounds the selection;
        // another key, such as Esc, leaves Visual mode with the text unchanged.
        state.surround_pending = false;
        if (key.kind == KeyCode::Char) {
            auto [start, end] =
                core::visual_selection_range(buffer, *state.anchor, cursor.byte, mode == Mode::VisualLine);
            core::surround_range(buffer, cursor, start, end, key.character);
        }
        exit_visual(state.anchor, mode);
        return {};
    }

    if (state.prefix != TextObjectPrefix::None) {
        bool around = state.prefix == TextObjectPrefix::Around;
        // The prefix lasts for one key and the count goes with it: in `2i` plus an object key, the
        // 2 typed before the `i` is taken here. A key that names no object drops both and keeps
        // the selection.
        state.prefix = TextObjectPrefix::None;
        std::optional<uint64_t> count = std::exchange(state.count, std::nullopt);
        auto object = text_object_for_key(key);
        if (!object) return {};
        auto [line, col] = buffer.byte_to_line_col(cursor.byte);
        auto range = core::select_text_object(buffer, line, col, *object, around, count);
        if (range && range->first < range->second)
            select_visual_range(mode, buffer, cursor, state.anchor, range->first, range->second);
        return {};
    }

    if (key.kind == KeyCode::Char && !key.ctrl) {
        const bool block_kind = mode == Mode::VisualBlock;
        switch (key.character) {
            case U'S':
                // This break leaves the switch, not the function: in VisualBlock `S`, `a` and `i`
                // go on to the block table.
                if (block_kind) break;
                state.surround_pending = true;
                return {};
            case U'a':
            case U'i':
                if (block_kind) break;
                state.prefix = key.character == U'a' ? TextObjectPrefix::Around : TextObjectPrefix::Inner;
                return {};
            case U'o': {
                // Saved because the next line overwrites it: anchor 10 and cursor 25 become anchor
                // 25 and cursor 10. The same stretch stays selected, but motions now move its
                // other end.
                const core::ByteOffset old_anchor = *state.anchor;
                state.anchor = cursor.byte;
                core::place_cursor_normal(cursor, buffer, old_anchor);
                return {};
            }
            case U'=': {
                // Lines rather than bytes are carried across the reindent: new indentation moves
                // the offsets, while `first` still names the same line afterwards.
                auto [first, last_line] = selected_lines(buffer, *state.anchor, cursor.byte);
                core::reindent_lines(buffer, first, last_line, core::clamp_tab_width(tab_width), insert_spaces);
                core::place_first_non_blank(cursor, buffer, first);
                exit_visual(state.anchor, mode);
                return {};
            }
            default: break;
        }
    }

    // Moved out of the state so that it applies to this key alone; otherwise a `3` typed before
    // one motion would also multiply the next.
    std::optional<uint64_t> count = std::exchange(state.count, std::nullopt);
    switch (mode) {
        case Mode::Visual:
            return visual_char_handle_key(key, mode, buffer, cursor, state.anchor, registers, count, tab_width,
                                          insert_spaces);
        case Mode::VisualLine:
            return visual_line_handle_key(key, mode, buffer, cursor, state.anchor, registers, count, tab_width,
                                          insert_spaces);
        // VisualBlock is what remains, because the guard let three modes through and the branches
        // that change the mode have returned.
        default:
            return visual_block_handle_key(key, mode, buffer, cursor, state.anchor, registers, block, count,
                                           tab_width, insert_spaces);
    }
}

}  // namespace nembra::app

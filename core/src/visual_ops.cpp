/*
 * Applies yank, delete, change and put to the text between an anchor and the cursor, as a run of
 * characters, whole lines or a block of columns. Each operation first turns the two positions into
 * byte ranges, line numbers or block bounds, then passes the selected text to a register and the
 * edit to the buffer. The change functions return with an undo group open, which their caller has
 * to end after the typed text, while the put functions close the group they open. The block
 * operations share one deletion routine, and a block change hands back the lines and column that
 * the later replication of typed text needs.
 */
#include "core/src/visual_ops.hpp"

#include <algorithm>

#include "core/src/edit_placement.hpp"
#include "core/src/indent.hpp"
#include "core/src/motion.hpp"
#include "core/src/unicode.hpp"

namespace nembra::core {

namespace {

// Ends each row of a block copied to a register, so the text has the same line breaks as the
// buffer.
std::string_view eol_of(const Buffer& buffer) { return buffer.line_ending == LineEnding::Crlf ? "\r\n" : "\n"; }

std::pair<uint64_t, uint64_t> selected_lines(const Buffer& buffer, ByteOffset anchor, ByteOffset cursor) {
    LineIndex a = buffer.byte_to_line(anchor), b = buffer.byte_to_line(cursor);
    return {std::min(a, b).value(), std::max(a, b).value()};
}

// The kind of register content, not the shape of the selection, decides where the text goes, so
// callers work out both a line and a byte and only one of them is used.
void put_text(Buffer& buffer, Cursor& cursor, const RegisterContent& content, uint64_t line_for_lines,
              ByteOffset byte_for_chars) {
    if (content.linewise)
        put_lines_at(buffer, cursor, line_for_lines, content.text);
    else
        put_chars_at(buffer, cursor, byte_for_chars, content.text);
}

}  // namespace

ByteRange visual_selection_range(const Buffer& buffer, ByteOffset anchor, ByteOffset cursor, bool linewise) {
    if (!linewise) return visual_char_range(buffer, anchor, cursor);
    auto [first, last] = selected_lines(buffer, anchor, cursor);
    uint64_t lead = leading_white_bytes(buffer.line_text(LineIndex{first}));
    uint64_t tail = trimmed_end_bytes(buffer.line_text(LineIndex{last}));
    ByteOffset start = buffer.line_to_byte(LineIndex{first}) + lead;
    // On a single line of only white space the trimmed end lies before the first non-blank. With a
    // lead of 4 and a tail of 0 the end becomes 4, which gives an empty range instead of one that
    // ends before it starts.
    ByteOffset end = buffer.line_to_byte(LineIndex{last}) + (first == last && tail < lead ? lead : tail);
    return {start, end};
}

std::optional<ByteRange> select_text_object(const Buffer& buffer, LineIndex line, GraphemeColumn column,
                                            const TextObject& object, bool around, std::optional<uint64_t> count) {
    return text_object_range(buffer, line, column, object, around, count);
}

// ---- Charwise ----

std::optional<YankResult> yank_visual_range(Buffer& buffer, Cursor& cursor, ByteOffset anchor, Registers& registers,
                                            RegisterName name, bool append) {
    auto [s, e] = visual_char_range(buffer, anchor, cursor.byte);
    return yank_range(buffer, cursor, s, e, registers, name, append);
}

void delete_visual_range(Buffer& buffer, Cursor& cursor, ByteOffset anchor, Registers& registers, RegisterName name,
                         bool append) {
    auto [s, e] = visual_char_range(buffer, anchor, cursor.byte);
    delete_range(buffer, cursor, s, e, registers, name, append);
}

void change_visual_range(Buffer& buffer, Cursor& cursor, ByteOffset anchor, Registers& registers, RegisterName name,
                         bool append) {
    auto [s, e] = visual_char_range(buffer, anchor, cursor.byte);
    // Opened before the deletion, so that it and the text typed afterwards are undone as one step.
    buffer.begin_undo_group();
    change_range(buffer, cursor, s, e, registers, name, append);
}

std::expected<void, std::string> put_register_over_visual_range(Buffer& buffer, Cursor& cursor, ByteOffset anchor,
                                                                Registers& registers, RegisterName name) {
    // Read before the selection is written to a register below, since that write may replace the
    // very content being put.
    RegisterContent content = read_register_for_put(buffer, registers, name);
    // An empty register leaves the selection in place instead of deleting it.
    if (content.text.empty()) return {};
    // Checked before the group is opened and the register written, so a refusal changes neither
    // the buffer nor the registers.
    if (auto ok = check_put_size(buffer, content.text.size()); !ok) return ok;
    auto [start, end] = visual_char_range(buffer, anchor, cursor.byte);
    // Looked up while the selected text is still there; linewise content is put at this line,
    // other content at `start`.
    LineIndex line = buffer.byte_to_line(start);
    buffer.begin_undo_group();
    write_register(registers, std::nullopt, false, RegisterContent{buffer.text_range(start, end), false});
    recorded_delete(buffer, start, end);
    put_text(buffer, cursor, content, line.value(), start);
    buffer.end_undo_group();
    return {};
}

// ---- Linewise ----

std::optional<YankResult> yank_visual_lines(Buffer& buffer, Cursor& cursor, ByteOffset anchor, Registers& registers,
                                            RegisterName name, bool append) {
    if (buffer.len_bytes() == 0) return std::nullopt;
    auto [first, last] = selected_lines(buffer, anchor, cursor.byte);
    write_register(registers, name, append, RegisterContent{lines_text_with_eol(buffer, first, last), true});
    place_first_non_blank(cursor, buffer, LineIndex{first});
    return YankResult{read_register(registers, name),
                      {{buffer.line_to_byte(LineIndex{first}), buffer.line_to_byte(LineIndex{last + 1})}}};
}

void delete_visual_lines(Buffer& buffer, Cursor& cursor, ByteOffset anchor, Registers& registers, RegisterName name,
                         bool append) {
    auto [first, last] = selected_lines(buffer, anchor, cursor.byte);
    auto [s, e] = line_range_bytes(buffer, first, last);
    // With no bytes to remove, the register keeps its content and the cursor stays.
    if (s == e) return;
    // The lines are copied before the deletion, as their text comes from the buffer.
    write_register(registers, name, append, RegisterContent{lines_text_with_eol(buffer, first, last), true});
    LineIndex line = buffer.byte_to_line(s);
    recorded_delete(buffer, s, e);
    place_after_line_delete(cursor, buffer, line.value());
}

void change_visual_lines(Buffer& buffer, Cursor& cursor, ByteOffset anchor, Registers& registers, RegisterName name,
                         bool append) {
    // Opened ahead of the empty-buffer return, so the caller finds an open group on either path.
    buffer.begin_undo_group();
    if (buffer.len_bytes() == 0) return;
    auto [first, selected_last] = selected_lines(buffer, anchor, cursor.byte);
    uint64_t last = last_text_line(buffer, first, selected_last);
    write_register(registers, name, append, RegisterContent{lines_text_with_eol(buffer, first, last), true});
    // An own copy of the first line's indent, taken before the deletion removes that line.
    std::string indent(leading_whitespace(buffer.line_text(LineIndex{first})));
    ByteOffset start = buffer.line_to_byte(LineIndex{first});
    recorded_delete(buffer, start, buffer.line_content_range(LineIndex{last}).second);
    recorded_insert(buffer, start, indent);
    set_cursor_byte(cursor, buffer, ByteOffset{start + indent.size()});
}

std::expected<void, std::string> put_register_over_visual_lines(Buffer& buffer, Cursor& cursor, ByteOffset anchor,
                                                                Registers& registers, RegisterName name) {
    RegisterContent content = read_register_for_put(buffer, registers, name);
    if (content.text.empty() || buffer.len_bytes() == 0) return {};
    if (auto ok = check_put_size(buffer, content.text.size()); !ok) return ok;
    auto [first, last] = selected_lines(buffer, anchor, cursor.byte);
    buffer.begin_undo_group();
    auto [s, e] = line_range_bytes(buffer, first, last);
    write_register(registers, std::nullopt, false, RegisterContent{lines_text_with_eol(buffer, first, last), true});
    recorded_delete(buffer, s, e);
    uint64_t line = std::min(first, buffer.len_lines() - 1);
    put_text(buffer, cursor, content, first, buffer.line_to_byte(LineIndex{line}));
    buffer.end_undo_group();
    return {};
}

// ---- Blockwise ----

namespace {

// Each line's piece of the block, or the empty range at the line end when it is too short.
ByteRange block_piece(const Buffer& buffer, uint64_t line, uint64_t c1, uint64_t c2) {
    // `c2` is included, so the piece ends where the next column starts: columns 2 to 4 end at
    // column 5. The saturating add keeps a `c2` at the maximum from wrapping round to 0.
    return {buffer.line_col_to_byte(LineIndex{line}, GraphemeColumn{c1}),
            buffer.line_col_to_byte(LineIndex{line}, GraphemeColumn{sat_add(c2, 1)})};
}

}  // namespace

YankResult yank_visual_block(Buffer& buffer, Cursor& cursor, ByteOffset anchor, Registers& registers,
                             RegisterName name, bool append) {
    BlockBounds b = block_bounds(buffer, anchor, cursor.byte);
    std::string text;
    std::vector<ByteRange> ranges;
    // Each line adds a row, even when its piece is empty: columns 1 to 2 of "abcd", "x" and "efgh"
    // give "bc", an empty row and "fg", each with a line ending.
    for (uint64_t line = b.first_line; line <= b.last_line; ++line) {
        auto piece = block_piece(buffer, line, b.first_col, b.last_col);
        text += buffer.text_range(piece.first, piece.second);
        text += eol_of(buffer);
        ranges.push_back(piece);
    }
    write_register(registers, name, append, RegisterContent{std::move(text), false});
    // The cursor goes to the top left corner, whichever corners the anchor and cursor were at.
    place_cursor_normal(cursor, buffer, buffer.line_col_to_byte(LineIndex{b.first_line}, GraphemeColumn{b.first_col}));
    return YankResult{read_register(registers, name), std::move(ranges)};
}

void delete_visual_block_text(Buffer& buffer, uint64_t first_line, uint64_t last_line, uint64_t first_col,
                              uint64_t last_col, Registers& registers, RegisterName name, bool append) {
    std::string text;
    std::vector<ByteRange> pieces;
    last_line = std::min(last_line, buffer.len_lines() - 1);
    // This pass only reads, so the ranges and the copied text all describe the buffer before the
    // first deletion.
    for (uint64_t line = first_line; line <= last_line; ++line) {
        auto piece = block_piece(buffer, line, first_col, last_col);
        text += buffer.text_range(piece.first, piece.second);
        text += eol_of(buffer);
        pieces.push_back(piece);
    }
    // Bottom up: a piece may end in a lone CR, which is a line break of its own, and removing
    // it must not move the pieces above.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) recorded_delete(buffer, it->first, it->second);
    write_register(registers, name, append, RegisterContent{std::move(text), false});
}

void delete_visual_block(Buffer& buffer, Cursor& cursor, ByteOffset anchor, Registers& registers, RegisterName name,
                         bool append) {
    BlockBounds b = block_bounds(buffer, anchor, cursor.byte);
    buffer.begin_undo_group();
    delete_visual_block_text(buffer, b.first_line, b.last_line, b.first_col, b.last_col, registers, name, append);
    buffer.end_undo_group();
    // Worked out after the deletion, since the first line may now be shorter.
    place_cursor_normal(cursor, buffer, buffer.line_col_to_byte(LineIndex{b.first_line}, GraphemeColumn{b.first_col}));
}

BlockChange change_visual_block(Buffer& buffer, Cursor& cursor, ByteOffset anchor, Registers& registers,
                                RegisterName name, bool append) {
    BlockBounds b = block_bounds(buffer, anchor, cursor.byte);
    buffer.begin_undo_group();
    delete_visual_block_text(buffer, b.first_line, b.last_line, b.first_col, b.last_col, registers, name, append);
    const LineIndex first{b.first_line};
    // A first line that ends before the block gets spaces, so typing starts at the block's column:
    // with two graphemes and column 5 it gets three. The other lines are left to
    // `replicate_block_insert`.
    pad_line_to_col(buffer, first, b.first_col);
    set_cursor_byte(cursor, buffer, buffer.line_col_to_byte(first, GraphemeColumn{b.first_col}));
    return {first, LineIndex{b.last_line}, b.first_col};
}

std::expected<void, std::string> put_register_over_visual_block(Buffer& buffer, Cursor& cursor, ByteOffset anchor,
                                                                Registers& registers, RegisterName name) {
    RegisterContent content = read_register_for_put(buffer, registers, name);
    if (content.text.empty()) return {};
    if (auto ok = check_put_size(buffer, content.text.size()); !ok) return ok;
    BlockBounds b = block_bounds(buffer, anchor, cursor.byte);
    buffer.begin_undo_group();
    // Only now does the block's old text go to a register; `content` was read before it.
    delete_visual_block_text(buffer, b.first_line, b.last_line, b.first_col, b.last_col, registers, std::nullopt,
                             false);
    // The content is put once, at the block's top left corner, and not repeated on each line. The
    // corner is looked up again because the deletion has changed the line.
    put_text(buffer, cursor, content, b.first_line,
             buffer.line_col_to_byte(LineIndex{b.first_line}, GraphemeColumn{b.first_col}));
    buffer.end_undo_group();
    return {};
}

void pad_line_to_col(Buffer& buffer, LineIndex line, uint64_t column) {
    GraphemeColumn n = buffer.line_len_graphemes(line);
    // Also keeps the subtractions below from going under zero.
    if (n >= GraphemeColumn{column}) return;
    // A column far past the line would need a huge run of spaces: refuse what no put may make.
    if (!check_put_size(buffer, GraphemeColumn{column} - n)) return;
    // Goes in before the line break: a line of 3 graphemes and column 8 get five spaces.
    recorded_insert(buffer, buffer.line_content_range(line).second, std::string(GraphemeColumn{column} - n, ' '));
}

void replicate_block_insert(Buffer& buffer, LineIndex first_line, LineIndex last_line, LineIndex typed_line,
                            uint64_t column, std::string_view text, bool append) {
    if (text.empty() || text.find('\n') != std::string_view::npos || last_line < first_line) return;
    last_line = std::min(last_line, buffer.end_line() - 1);
    // Bottom up, so that a text holding another kind of line break cannot move the lines left.
    for (LineIndex line = last_line + 1; line-- > first_line;) {
        // The typed line already holds the text.
        if (line == typed_line || line >= buffer.end_line()) continue;
        if (append) {
            // Append and insert differ on short lines: for column 4, a line of 2 graphemes gets
            // two spaces and the text when appending, and is left alone when inserting.
            pad_line_to_col(buffer, line, column);
        } else if (buffer.line_len_graphemes(line) < GraphemeColumn{column}) {
            continue;
        }
        if (buffer.line_len_graphemes(line) < GraphemeColumn{column}) continue;  // padding was refused
        // The byte is looked up per line, since the same column can lie at different bytes.
        recorded_insert(buffer, buffer.line_col_to_byte(line, GraphemeColumn{column}), text);
    }
}

}  // namespace nembra::core

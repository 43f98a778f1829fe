/*
 * Turns each editing command into one recorded insert or delete, followed by a cursor update. The
 * edit position is a byte offset worked out beforehand, while line and column lookups still
 * describe the old text. Commands that end at a line start set the desired column to zero
 * themselves; plain text and line joins go through set_cursor_byte.
 */
#include "core/src/insert_edit.hpp"

#include <string>

#include "core/src/edit_placement.hpp"
#include "core/src/motion.hpp"
#include "core/src/utf8.hpp"

namespace nembra::core {

namespace {
std::string_view eol_of(const Buffer& buffer) { return buffer.line_ending == LineEnding::Crlf ? "\r\n" : "\n"; }
}  // namespace

void insert_text_at_cursor(Cursor& cursor, Buffer& buffer, std::string_view text) {
    if (text.empty()) return;
    recorded_insert(buffer, cursor.byte, text);
    set_cursor_byte(cursor, buffer, cursor.byte + text.size());
}

void insert_char_at_cursor(Cursor& cursor, Buffer& buffer, char32_t character) {
    std::string encoded;
    append_utf8(encoded, character);
    insert_text_at_cursor(cursor, buffer, encoded);
}

void insert_line_break_at_cursor(Cursor& cursor, Buffer& buffer) {
    std::string_view eol = eol_of(buffer);
    recorded_insert(buffer, cursor.byte, eol);
    cursor.byte += eol.size();
    cursor.desired_col = GraphemeColumn{};
}

void insert_line_above(Cursor& cursor, Buffer& buffer) {
    ByteOffset start = buffer.line_to_byte(buffer.byte_to_line(cursor.byte));
    recorded_insert(buffer, start, eol_of(buffer));
    // The break went in at the old line's start, so this offset now begins the new empty line;
    // adding the ending's length would land on the line pushed down.
    cursor.byte = start;
    cursor.desired_col = GraphemeColumn{};
}

void insert_line_below(Cursor& cursor, Buffer& buffer) {
    // The content range stops before the line's own ending. With "ab\n" the new "\n" goes in at 2
    // and the cursor moves to 3, the empty line.
    ByteOffset end = buffer.line_content_range(buffer.byte_to_line(cursor.byte)).second;
    std::string_view eol = eol_of(buffer);
    recorded_insert(buffer, end, eol);
    cursor.byte = end + eol.size();
    cursor.desired_col = GraphemeColumn{};
}

void backspace_at_cursor(Cursor& cursor, Buffer& buffer) {
    auto [line, col] = buffer.byte_to_line_col(cursor.byte);
    if (col > GraphemeColumn{0}) {
        // Columns count graphemes, so one step back may span several bytes.
        ByteOffset start = buffer.line_col_to_byte(line, col - 1);
        recorded_delete(buffer, start, cursor.byte);
        cursor.byte = start;
        cursor.desired_col = col - 1;
        return;
    }
    if (line == LineIndex{0}) return;
    // A lone CR (or another break kept as content) ends the previous line's content at the
    // cursor already: there is no LF or CR LF to remove.
    ByteOffset prev_end = buffer.line_content_range(line - 1).second;
    if (prev_end >= cursor.byte) return;
    recorded_delete(buffer, prev_end, cursor.byte);
    set_cursor_byte(cursor, buffer, prev_end);
}

}  // namespace nembra::core

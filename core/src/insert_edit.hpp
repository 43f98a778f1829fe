#pragma once
// Edits at the cursor for Insert mode, the open-line commands and pasting: each changes the
// text by one recorded edit and moves the cursor along. None of them indents; callers add the
// indentation after a line break.

#include <string_view>

#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"

namespace nembra::core {

void insert_text_at_cursor(Cursor& cursor, Buffer& buffer, std::string_view text);
void insert_char_at_cursor(Cursor& cursor, Buffer& buffer, char32_t character);
// The buffer's own line ending (CR LF or LF).
void insert_line_break_at_cursor(Cursor& cursor, Buffer& buffer);
// 'O': an empty line above the cursor line, the cursor on it.
void insert_line_above(Cursor& cursor, Buffer& buffer);
// 'o': an empty line below the cursor line, the cursor on it.
void insert_line_below(Cursor& cursor, Buffer& buffer);
// Removes the grapheme before the cursor, or at a line start the previous line's LF or CR LF.
void backspace_at_cursor(Cursor& cursor, Buffer& buffer);

}  // namespace nembra::core

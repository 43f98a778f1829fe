#pragma once
// Small Normal-mode edits on the cursor line or around a range: join lines, swap case,
// replace characters, and adding, changing or deleting a pair of delimiters. Each is one undo
// step. Columns are grapheme columns; a count is optional.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"
#include "core/src/textobject.hpp"

namespace nembra::core {

// 'J'.
void join_lines(Buffer& buffer, Cursor& cursor, std::optional<uint64_t> count);
// '~'.
void toggle_case_at_cursor(Buffer& buffer, Cursor& cursor, std::optional<uint64_t> count);
// Per character: swaps the case, keeping only the first character of a longer mapping.
std::string swap_case_text(std::string_view text);
// 'r' followed by a character: each grapheme becomes one `ch`.
void replace_chars_at_cursor(Buffer& buffer, Cursor& cursor, std::optional<uint64_t> count, char32_t ch);

// An opening bracket gives the pair with an inner space on each side, a closing one the bare
// pair, any other character itself on both sides.
std::pair<std::string, std::string> surround_pair(char32_t ch);
void surround_range(Buffer& buffer, Cursor& cursor, ByteOffset start, ByteOffset end, char32_t ch);
// Replaces or removes the delimiters of the quote or bracket object around the cursor; a word
// object, or no object found, does nothing.
void change_surround(Buffer& buffer, Cursor& cursor, const TextObject& object, char32_t ch);
void delete_surround(Buffer& buffer, Cursor& cursor, const TextObject& object);
// The cursor line from its first to after its last non-blank (empty at the end of a blank line).
ByteRange line_trimmed_range(const Buffer& buffer, const Cursor& cursor);

}  // namespace nembra::core

#pragma once
// The small steps every editing command is built from: the recorded insertion and removal,
// the first-non-blank placement, and saturating count arithmetic.

#include <cstdint>
#include <string_view>

#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"

namespace nembra::core {

// A removal of [start, end) recorded for undo; nothing when the range is empty.
void recorded_delete(Buffer& buffer, ByteOffset start, ByteOffset end);
// An insertion recorded for undo; nothing for an empty text.
void recorded_insert(Buffer& buffer, ByteOffset pos, std::string_view text);

// Normal and Insert placement are `place_cursor_normal` and `set_cursor_byte` of the motions.
// The first non-blank of `line` (clamped to the last line), clamped to the last grapheme.
void place_first_non_blank(Cursor& cursor, const Buffer& buffer, LineIndex line);

// The byte just after the grapheme at `byte`, never past the end of its line's content.
ByteOffset inclusive_end(const Buffer& buffer, ByteOffset byte);

// Saturating arithmetic for counts, which are unbounded.
constexpr uint64_t sat_add(uint64_t a, uint64_t b) { return a + b < a ? UINT64_MAX : a + b; }
constexpr uint64_t sat_mul(uint64_t a, uint64_t b) { return a != 0 && b > UINT64_MAX / a ? UINT64_MAX : a * b; }
constexpr uint64_t sat_sub(uint64_t a, uint64_t b) { return a > b ? a - b : 0; }

}  // namespace nembra::core

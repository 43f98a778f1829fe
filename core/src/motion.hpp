#pragma once
// The cursor motions of Normal mode and the small cursor moves that Insert mode, the command
// line and the run loop call directly. Motions never edit text. A Normal-mode cursor rests on a
// grapheme (column at most the line's grapheme count minus one, 0 on an empty line); Insert mode
// may stand just after the last one. Counts are unbounded: the moves saturate and stop once a
// repetition changes nothing.

#include <cstdint>
#include <optional>
#include <variant>

#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"
#include "core/src/word.hpp"

namespace nembra::core {

namespace motion {
struct Left {};
struct Right {};
struct Down {};
struct Up {};
struct WordForward {
    bool big = false;
};
struct WordEnd {
    bool big = false;
};
struct WordBackward {
    bool big = false;
};
struct LineStart {};
struct FirstNonBlank {};
struct LineEnd {};
struct FirstLine {};
struct LastLine {};
struct ParagraphForward {};
struct ParagraphBackward {};
struct FindChar {
    char32_t target = 0;
    bool forward = true;
    bool till = false;
};
struct MatchingBracket {};
}  // namespace motion

// The variant index is the stored tag (0 Left … 15 MatchingBracket).
using Motion = std::variant<motion::Left, motion::Right, motion::Down, motion::Up, motion::WordForward,
                            motion::WordEnd, motion::WordBackward, motion::LineStart, motion::FirstNonBlank,
                            motion::LineEnd, motion::FirstLine, motion::LastLine, motion::ParagraphForward,
                            motion::ParagraphBackward, motion::FindChar, motion::MatchingBracket>;

// An absent count means 1.
void apply_motion(Cursor& cursor, const Buffer& buffer, const Motion& motion, std::optional<uint64_t> count);

// The first grapheme whose first code point is not White_Space; the last grapheme on a line of
// blanks; 0 on an empty line.
GraphemeColumn first_non_blank_col(const Buffer& buffer, LineIndex line);

LineCol cursor_line_col(const Cursor& cursor, const Buffer& buffer);
// The line of `byte`, its column clamped to the last grapheme; desired_col follows.
void place_cursor_normal(Cursor& cursor, const Buffer& buffer, ByteOffset byte);
// The byte unchanged (an Insert-mode position); desired_col follows.
void set_cursor_byte(Cursor& cursor, const Buffer& buffer, ByteOffset byte);

void move_cursor_left_in_line(Cursor& cursor, const Buffer& buffer, uint64_t n);
void move_cursor_right_in_line(Cursor& cursor, const Buffer& buffer, uint64_t n);
// May reach the position just after the last grapheme (append after the cursor).
void move_cursor_right_one(Cursor& cursor, const Buffer& buffer);
// Vertical moves keep desired_col.
void move_cursor_up_lines(Cursor& cursor, const Buffer& buffer, uint64_t n);
void move_cursor_down_lines(Cursor& cursor, const Buffer& buffer, uint64_t n);
void move_cursor_to_line_start(Cursor& cursor, const Buffer& buffer);
void move_cursor_to_first_non_blank(Cursor& cursor, const Buffer& buffer);
// The last grapheme of the line n - 1 below the cursor line (0 counts as 1).
void move_cursor_to_line_end(Cursor& cursor, const Buffer& buffer, uint64_t n);
// Just after the last grapheme of the cursor line (append at the line end).
void move_cursor_past_line_end(Cursor& cursor, const Buffer& buffer);
// The line a 1-based line number names; 0 names the first line, as it does in a count.
constexpr LineIndex line_of_number(uint64_t n) { return LineIndex{n > 0 ? n - 1 : 0}; }
// `line` (clamped to the last line), at its first non-blank.
void goto_line(Cursor& cursor, const Buffer& buffer, LineIndex line);

void paragraph_forward(Cursor& cursor, const Buffer& buffer, uint64_t n);
void paragraph_backward(Cursor& cursor, const Buffer& buffer, uint64_t n);
// On the cursor line only; false, and the cursor untouched, with fewer than n matches.
bool find_char_forward(Cursor& cursor, const Buffer& buffer, uint64_t n, char32_t target);
bool till_char_forward(Cursor& cursor, const Buffer& buffer, uint64_t n, char32_t target);
bool find_char_backward(Cursor& cursor, const Buffer& buffer, uint64_t n, char32_t target);
bool till_char_backward(Cursor& cursor, const Buffer& buffer, uint64_t n, char32_t target);
// % : the partner of the first bracket at or after the cursor on its line; untouched if none.
void matching_bracket(Cursor& cursor, const Buffer& buffer);

}  // namespace nembra::core

/*
 * Turns cursor motions and counts into new cursor positions in a buffer. Most moves derive line
 * and grapheme column from cursor.byte, work out a target line and column, and pass them to go_to,
 * which writes the byte and desired_col together. The vertical moves write the byte alone, so the
 * remembered column outlives a pass over short lines. apply_motion maps each Motion alternative
 * onto these functions, and other code can call the exported ones directly. Finds and bracket
 * matches that come up empty leave the cursor as it was.
 */
#include "core/src/motion.hpp"

#include <algorithm>
#include <limits>

#include "core/src/line_columns.hpp"
#include "core/src/line_graphemes.hpp"
#include "core/src/textobject.hpp"
#include "core/src/unicode.hpp"

namespace nembra::core {

namespace {

// Serves both as the ceiling of saturated sums and as a column beyond any line, which clamped_byte
// turns into the last grapheme.
constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

// Compares before adding, because a + b would already have wrapped. With a = kMax - 2 and b = 5, 5
// > 2 gives kMax.
uint64_t sat_add(uint64_t a, uint64_t b) { return b > kMax - a ? kMax : a + b; }
uint64_t sat_sub(uint64_t a, uint64_t b) { return b > a ? 0 : a - b; }
// A line or a column moved by a count, saturating as the raw value does.
template <typename Tag>
StrongTypedef<Tag, uint64_t> sat_add(StrongTypedef<Tag, uint64_t> a, uint64_t n) {
    return StrongTypedef<Tag, uint64_t>{sat_add(a.value(), n)};
}
template <typename Tag>
StrongTypedef<Tag, uint64_t> sat_sub(StrongTypedef<Tag, uint64_t> a, uint64_t n) {
    return StrongTypedef<Tag, uint64_t>{sat_sub(a.value(), n)};
}

// end_line is one past the last line, so this counts on the buffer having at least one line.
LineIndex last_line(const Buffer& buffer) { return buffer.end_line() - 1; }

// The byte of (line, col) with col clamped to the last grapheme. A line of ordinary length is
// walked once, only as far as the column: a key that moves down a line costs what the column
// does, not what the line's length does.
// A very long line is walked from the last column mark before the column instead, so that a key
// costs what the distance to a mark does: neither its length nor its column is counted whole.
ByteOffset clamped_byte(const Buffer& buffer, LineIndex line, GraphemeColumn column,
                        GraphemeColumn* clamped_col = nullptr) {
    const auto [start, end] = buffer.line_content_range(line);
    const uint64_t col = column.value();
    uint64_t at = start.value();
    uint64_t k = 0;
    if (end - start > kMarkedLineBytes) {
        // A mark never stands at the line's end, so the walk from it still meets the last cluster.
        const ColumnMark from = column_mark_before(buffer, line, ColumnUnit::Graphemes, col, kAnyTabWidth);
        // Offset and count are taken from the mark together. k then still counts graphemes from
        // the line's start, and the loop below can compare it with col directly.
        at = from.offset;
        k = from.graphemes;
    }
    GraphemeCursor clusters(buffer.chunks(), at, end.value());
    // The last cluster ends the walk: a column past it lands on it.
    for (; k < col; ++k) {
        const std::optional<GraphemeRange> cluster = clusters.next();
        // For "abc" with column 9 the walk passes a and b, sees that c ends the line, and stops
        // with at = 2 and k = 2. An empty line has no cluster, so both keep their starting values.
        if (!cluster || cluster->end == end.value()) break;
        at = cluster->end;
    }
    if (clamped_col) *clamped_col = GraphemeColumn{k};
    return ByteOffset{at};
}

// To (line, col) clamped to the last grapheme, desired_col following.
void go_to(Cursor& cursor, const Buffer& buffer, LineIndex line, GraphemeColumn col) {
    // desired_col receives the column actually reached, not the one asked for. A move to column
    // kMax on a five-grapheme line therefore remembers 4.
    cursor.byte = clamped_byte(buffer, line, col, &cursor.desired_col);
}

bool line_is_empty(const Buffer& buffer, LineIndex line) {
    auto [start, end] = buffer.line_content_range(line);
    return start == end;
}

// The column of the n-th grapheme starting with `target`, scanning away from the cursor.
std::optional<uint64_t> nth_match(const LineGraphemes& g, uint64_t col, uint64_t n, char32_t target, bool forward) {
    // A count of 0 acts as 1. Without this, the --n below would wrap on the first match and the
    // search would fail.
    n = std::max<uint64_t>(n, 1);
    if (forward) {
        // Starts after the cursor, so the grapheme under it is never the match. The && decrements
        // n on matches only.
        for (uint64_t c = col + 1; c < g.count(); ++c)
            if (g.first(c) == target && --n == 0) return c;
    } else {
        // The decrement sits in the condition, so the body sees col - 1 down to 0, and column 0
        // ends the loop at once without wrapping.
        for (uint64_t c = std::min(col, g.count()); c-- > 0;)
            if (g.first(c) == target && --n == 0) return c;
    }
    return std::nullopt;
}

bool find_char(Cursor& cursor, const Buffer& buffer, uint64_t n, char32_t target, bool forward, bool till) {
    LineCol at = cursor_line_col(cursor, buffer);
    LineGraphemes g(buffer, at.line);
    std::optional<uint64_t> found = nth_match(g, at.col.value(), n, target, forward);
    if (!found) return false;
    GraphemeColumn col{*found};
    // Till stops one grapheme short of the match on the cursor's side. In "a,b" with the cursor at
    // 0, a forward till to the comma finds column 1 and lands on 0: the cursor stays put, but the
    // result is still true.
    if (till) col = forward ? std::max(col - 1, at.col) : col + 1;
    go_to(cursor, buffer, at.line, col);
    return true;
}

bool is_bracket(char32_t c) { return c == U'(' || c == U')' || c == U'[' || c == U']' || c == U'{' || c == U'}'; }

// The default covers the closing brace and also every character that is not a bracket, so callers
// must check is_bracket first.
char32_t partner(char32_t c) {
    switch (c) {
        case U'(': return U')';
        case U')': return U'(';
        case U'[': return U']';
        case U']': return U'[';
        case U'{': return U'}';
        default: return U'{';
    }
}

}  // namespace

GraphemeColumn first_non_blank_col(const Buffer& buffer, LineIndex line) {
    LineGraphemes g(buffer, line);
    for (uint64_t c = 0; c < g.count(); ++c)
        if (!is_white_space(g.first(c))) return GraphemeColumn{c};
    // Reached when the whole line is blank: three spaces give column 2. The saturating subtraction
    // turns an empty line's count of 0 into column 0.
    return GraphemeColumn{sat_sub(g.count(), 1)};
}

LineCol cursor_line_col(const Cursor& cursor, const Buffer& buffer) {
    // Only the byte counts here. desired_col may hold a larger column after a vertical move onto a
    // shorter line.
    auto [line, col] = buffer.byte_to_line_col(cursor.byte);
    return {line, col};
}

void place_cursor_normal(Cursor& cursor, const Buffer& buffer, ByteOffset byte) {
    // The clamp comes first so that the boundary search gets a byte within the buffer. A byte in
    // the middle of a multi-byte character then falls back to that character's start.
    byte = buffer.floor_char_boundary(std::min(byte, buffer.end_byte()));
    auto [line, col] = buffer.byte_to_line_col(byte);
    // A byte inside a cluster counts as that cluster.
    if (col > GraphemeColumn{0} && buffer.line_col_to_byte(line, col) > byte) --col;
    // go_to also pulls a position after the last grapheme back onto it. After deleting the c of
    // "abc", a caller passes byte 2 and the cursor rests on b at byte 1.
    go_to(cursor, buffer, line, col);
}

void set_cursor_byte(Cursor& cursor, const Buffer& buffer, ByteOffset byte) {
    cursor.byte = byte;
    cursor.desired_col = buffer.byte_to_line_col(byte).second;
}

void move_cursor_left_in_line(Cursor& cursor, const Buffer& buffer, uint64_t n) {
    LineCol at = cursor_line_col(cursor, buffer);
    go_to(cursor, buffer, at.line, sat_sub(at.col, n));
}

void move_cursor_right_in_line(Cursor& cursor, const Buffer& buffer, uint64_t n) {
    LineCol at = cursor_line_col(cursor, buffer);
    go_to(cursor, buffer, at.line, sat_add(at.col, n));
}

void move_cursor_right_one(Cursor& cursor, const Buffer& buffer) {
    LineCol at = cursor_line_col(cursor, buffer);
    // The limit is the grapheme count itself, not one less, so the result goes through
    // set_cursor_byte. go_to would pull it back onto the last grapheme.
    const GraphemeColumn col = std::min(sat_add(at.col, 1), buffer.line_len_graphemes(at.line));
    set_cursor_byte(cursor, buffer, buffer.line_col_to_byte(at.line, col));
}

void move_cursor_up_lines(Cursor& cursor, const Buffer& buffer, uint64_t n) {
    const LineIndex line = sat_sub(buffer.byte_to_line(cursor.byte), n);
    // The clamped column is not written back. From column 10, a three-grapheme line puts the byte
    // at column 2, and the next long line gets column 10 again.
    cursor.byte = clamped_byte(buffer, line, cursor.desired_col);
}

void move_cursor_down_lines(Cursor& cursor, const Buffer& buffer, uint64_t n) {
    // The saturating sum keeps a huge count from wrapping round to a line above the cursor; min
    // then stops it at the last line.
    const LineIndex line = std::min(sat_add(buffer.byte_to_line(cursor.byte), n), last_line(buffer));
    cursor.byte = clamped_byte(buffer, line, cursor.desired_col);
}

void move_cursor_to_line_start(Cursor& cursor, const Buffer& buffer) {
    go_to(cursor, buffer, cursor_line_col(cursor, buffer).line, GraphemeColumn{0});
}

void move_cursor_to_first_non_blank(Cursor& cursor, const Buffer& buffer) {
    const LineIndex line = cursor_line_col(cursor, buffer).line;
    go_to(cursor, buffer, line, first_non_blank_col(buffer, line));
}

void move_cursor_to_line_end(Cursor& cursor, const Buffer& buffer, uint64_t n) {
    // Counts 0 and 1 both give 0 lines below, and 3 gives 2.
    uint64_t below = sat_sub(std::max<uint64_t>(n, 1), 1);
    const LineIndex line = std::min(sat_add(cursor_line_col(cursor, buffer).line, below), last_line(buffer));
    go_to(cursor, buffer, line, GraphemeColumn{kMax});
}

void move_cursor_past_line_end(Cursor& cursor, const Buffer& buffer) {
    const LineIndex line = cursor_line_col(cursor, buffer).line;
    // Both fields are set by hand because this position is one past what go_to allows. desired_col
    // becomes the grapheme count, matching the byte.
    cursor.byte = buffer.line_content_range(line).second;
    cursor.desired_col = buffer.line_len_graphemes(line);
}

void goto_line(Cursor& cursor, const Buffer& buffer, LineIndex line) {
    line = std::min(line, last_line(buffer));
    go_to(cursor, buffer, line, first_non_blank_col(buffer, line));
}

void paragraph_forward(Cursor& cursor, const Buffer& buffer, uint64_t n) {
    LineIndex i = cursor_line_col(cursor, buffer).line;
    const LineIndex last = last_line(buffer);
    for (; n > 0 && i < last; --n) {
        ++i;
        while (i < last && !line_is_empty(buffer, i)) ++i;
    }
    go_to(cursor, buffer, i, GraphemeColumn{0});
}

void paragraph_backward(Cursor& cursor, const Buffer& buffer, uint64_t n) {
    LineIndex i = cursor_line_col(cursor, buffer).line;
    for (; n > 0 && i > LineIndex{0}; --n) {
        --i;
        while (i > LineIndex{0} && !line_is_empty(buffer, i)) --i;
    }
    go_to(cursor, buffer, i, GraphemeColumn{0});
}

bool find_char_forward(Cursor& cursor, const Buffer& buffer, uint64_t n, char32_t target) {
    return find_char(cursor, buffer, n, target, true, false);
}
bool till_char_forward(Cursor& cursor, const Buffer& buffer, uint64_t n, char32_t target) {
    return find_char(cursor, buffer, n, target, true, true);
}
bool find_char_backward(Cursor& cursor, const Buffer& buffer, uint64_t n, char32_t target) {
    return find_char(cursor, buffer, n, target, false, false);
}
bool till_char_backward(Cursor& cursor, const Buffer& buffer, uint64_t n, char32_t target) {
    return find_char(cursor, buffer, n, target, false, true);
}

void matching_bracket(Cursor& cursor, const Buffer& buffer) {
    LineCol at = cursor_line_col(cursor, buffer);
    LineGraphemes g(buffer, at.line);
    // The first bracket found settles the outcome: if it has no partner, later brackets on the
    // line are not tried.
    for (uint64_t c = at.col.value(); c < g.count(); ++c) {
        char32_t b = g.first(c);
        if (!is_bracket(b)) continue;
        bool opening = b == U'(' || b == U'[' || b == U'{';
        const ByteOffset start{g.start(c)};
        // Both searches take the opening bracket before the closing one, hence the swapped
        // arguments. The forward search starts one byte on, just after the opening bracket itself.
        std::optional<ByteOffset> match = opening ? find_close_bracket_forward(buffer, start + 1, b, partner(b))
                                                  : find_open_bracket_backward(buffer, start, partner(b), b);
        if (match) place_cursor_normal(cursor, buffer, *match);
        return;
    }
}

void apply_motion(Cursor& cursor, const Buffer& buffer, const Motion& m, std::optional<uint64_t> count) {
    // An explicit 0 stays 0 here, and each motion gives it its own meaning: Down moves no lines,
    // while LineEnd and FindChar treat it as 1.
    uint64_t n = count.value_or(1);
    auto repeat_word = [&](WordScan scan, bool big) {
        // A zero count leaves the cursor wholly untouched, desired_col included.
        if (count == 0u) return;
        LineCol to = repeat_word_scan(buffer, cursor_line_col(cursor, buffer), scan, big, n);
        go_to(cursor, buffer, to.line, to.col);
    };
    std::visit(
        [&]<class M>(const M& v) {
            using namespace motion;
            if constexpr (std::is_same_v<M, Left>) {
                move_cursor_left_in_line(cursor, buffer, n);
            } else if constexpr (std::is_same_v<M, Right>) {
                move_cursor_right_in_line(cursor, buffer, n);
            } else if constexpr (std::is_same_v<M, Down>) {
                move_cursor_down_lines(cursor, buffer, n);
            } else if constexpr (std::is_same_v<M, Up>) {
                move_cursor_up_lines(cursor, buffer, n);
            } else if constexpr (std::is_same_v<M, WordForward>) {
                repeat_word(WordScan::Forward, v.big);
            } else if constexpr (std::is_same_v<M, WordEnd>) {
                repeat_word(WordScan::End, v.big);
            } else if constexpr (std::is_same_v<M, WordBackward>) {
                repeat_word(WordScan::Backward, v.big);
            } else if constexpr (std::is_same_v<M, LineStart>) {
                move_cursor_to_line_start(cursor, buffer);
            } else if constexpr (std::is_same_v<M, FirstNonBlank>) {
                move_cursor_to_first_non_blank(cursor, buffer);
            } else if constexpr (std::is_same_v<M, LineEnd>) {
                move_cursor_to_line_end(cursor, buffer, n);
            } else if constexpr (std::is_same_v<M, FirstLine> || std::is_same_v<M, LastLine>) {
                // With a count the two motions are the same: 5 goes to index 4, and 0 saturates to
                // index 0. Only without one do they differ, which is why this tests count and not
                // n.
                const LineIndex line = count ? std::min(LineIndex{sat_sub(*count, 1)}, last_line(buffer))
                                             : (std::is_same_v<M, FirstLine> ? LineIndex{0} : last_line(buffer));
                go_to(cursor, buffer, line, first_non_blank_col(buffer, line));
            } else if constexpr (std::is_same_v<M, ParagraphForward>) {
                paragraph_forward(cursor, buffer, n);
            } else if constexpr (std::is_same_v<M, ParagraphBackward>) {
                paragraph_backward(cursor, buffer, n);
            } else if constexpr (std::is_same_v<M, FindChar>) {
                find_char(cursor, buffer, n, v.target, v.forward, v.till);
            } else {
                // A motion type added without its own branch fails to compile here instead of
                // being run as a bracket match.
                static_assert(std::is_same_v<M, MatchingBracket>);
                matching_bracket(cursor, buffer);
            }
        },
        m);
}

}  // namespace nembra::core

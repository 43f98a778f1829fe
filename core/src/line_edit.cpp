/*
 * Each edit here works out its byte offsets from the unedited buffer, then changes the text
 * through recorded_delete and recorded_insert between begin_undo_group and end_undo_group, and
 * last hands the cursor to place_cursor_normal. Edits that touch two places do the later one
 * first, so that the earlier offset still holds. The two functions that work on existing
 * delimiters share one lookup, which returns nothing when there is no pair to work on, and they
 * then leave the buffer untouched. line_trimmed_range only measures and edits nothing.
 */
#include "core/src/line_edit.hpp"

#include <algorithm>

#include "core/src/edit_placement.hpp"
#include "core/src/motion.hpp"
#include "core/src/unicode.hpp"

namespace nembra::core {

namespace {



}  // namespace

void join_lines(Buffer& buffer, Cursor& cursor, std::optional<uint64_t> count) {
    LineIndex line = buffer.byte_to_line(cursor.byte);
    // The count names lines, not joins: 3 gives two joins, while no count, 0, 1 and 2 all give
    // one.
    uint64_t joins = count ? std::max<uint64_t>(*count, 2) - 1 : 1;
    if (line + 1 >= buffer.end_line()) return;
    std::optional<ByteOffset> last_p;
    buffer.begin_undo_group();
    // Stops at the last line, so a huge count costs only the lines there are.
    for (uint64_t k = 0; k < joins && line + 1 < buffer.end_line(); ++k) {
        // Read afresh on each pass, because `line` keeps its index and now holds the text joined
        // so far.
        std::string cur = buffer.line_text(line);
        std::string next = buffer.line_text(line + 1);
        size_t lead = leading_white_bytes(next);
        ByteOffset p = buffer.line_to_byte(line) + cur.size();
        // The deleted span covers the line break and the next line's leading blanks. With "ab", an
        // LF and "  cd" from byte 0, p is 2 and q is 3 + 2 = 5, leaving "abcd" for the space to go
        // into at 2.
        ByteOffset q = buffer.line_to_byte(line + 1) + lead;
        // A line ending in a lone CR keeps that break in its content: there is no LF to join
        // over, and repeating would only add spaces.
        if (p == buffer.line_to_byte(LineIndex{line + 1})) break;
        recorded_delete(buffer, p, q);
        // No space is added after an empty line or one already ending in a blank, before a line
        // with nothing but blanks, or before a ')': "f(a" and ")" become "f(a)".
        if (!cur.empty() && cur.back() != ' ' && cur.back() != '\t' && lead < next.size() && next[lead] != ')')
            recorded_insert(buffer, p, " ");
        last_p = p;
    }
    buffer.end_undo_group();
    if (last_p) place_cursor_normal(cursor, buffer, *last_p);
}

std::string swap_case_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        DecodedCodePoint d = decode_utf8(text, i);
        // A real U+FFFD in the text decodes to the same code point but is three bytes long, so the
        // length of 1 is what marks a byte that could not be decoded.
        if (d.code_point == kReplacementCharacter && d.length == 1 &&
            static_cast<unsigned char>(text[i]) >= 0x80) {
            out += text[i];  // an ill-formed byte stays as it was
        } else {
            append_utf8(out, swap_case_first(d.code_point));
        }
        i += d.length;
    }
    return out;
}

void toggle_case_at_cursor(Buffer& buffer, Cursor& cursor, std::optional<uint64_t> count) {
    auto [line, col] = buffer.byte_to_line_col(cursor.byte);
    // A count reaching past the line is cut to it: at column 8 of 10 graphemes, a count of 5 ends
    // at 10. A count of 0 or an empty line makes the range empty, and nothing is recorded.
    const GraphemeColumn end = std::min(buffer.line_len_graphemes(line), GraphemeColumn{sat_add(col.value(), count.value_or(1))});
    if (col >= end) return;
    ByteOffset s = buffer.line_col_to_byte(line, col);
    ByteOffset e = buffer.line_col_to_byte(line, GraphemeColumn{end});
    std::string swapped = swap_case_text(buffer.text_range(s, e));
    buffer.begin_undo_group();
    recorded_delete(buffer, s, e);
    recorded_insert(buffer, s, swapped);
    buffer.end_undo_group();
    // The end is looked up again by column, since the swapped text may have another byte length
    // and `e` belongs to the old one.
    place_cursor_normal(cursor, buffer, buffer.line_col_to_byte(line, GraphemeColumn{end}));
}

void replace_chars_at_cursor(Buffer& buffer, Cursor& cursor, std::optional<uint64_t> count, char32_t ch) {
    auto [line, col] = buffer.byte_to_line_col(cursor.byte);
    uint64_t k = count.value_or(1);
    uint64_t end = sat_add(col.value(), k);
    // Unlike the case toggle, a count that does not fit changes nothing: at column 3 a count of 5
    // needs 8 graphemes. The saturating sum keeps a huge count from wrapping to a small end, and
    // refusing 0 keeps `end - 1` below from wrapping at column 0.
    if (k == 0 || buffer.line_len_graphemes(line) < GraphemeColumn{end}) return;  // the line bounds k, so the text below is small
    ByteOffset s = buffer.line_col_to_byte(line, col);
    ByteOffset e = buffer.line_col_to_byte(line, GraphemeColumn{end});
    std::string one;
    append_utf8(one, ch);
    std::string repeated;
    repeated.reserve(one.size() * k);
    for (uint64_t i = 0; i < k; ++i) repeated += one;
    buffer.begin_undo_group();
    recorded_delete(buffer, s, e);
    recorded_insert(buffer, s, repeated);
    buffer.end_undo_group();
    // The cursor lands on the last replaced character, not after it: column 2 with a count of 3
    // gives end 5 and cursor column 4.
    place_cursor_normal(cursor, buffer, buffer.line_col_to_byte(line, GraphemeColumn{end - 1}));
}

std::pair<std::string, std::string> surround_pair(char32_t ch) {
    switch (ch) {
        case '(': return {"( ", " )"};
        case ')': return {"(", ")"};
        case '[': return {"[ ", " ]"};
        case ']': return {"[", "]"};
        case '{': return {"{ ", " }"};
        case '}': return {"{", "}"};
        case '<': return {"< ", " >"};
        case '>': return {"<", ">"};
        default: {
            std::string s;
            append_utf8(s, ch);
            return {s, s};
        }
    }
}

void surround_range(Buffer& buffer, Cursor& cursor, ByteOffset start, ByteOffset end, char32_t ch) {
    auto [open, close] = surround_pair(ch);
    buffer.begin_undo_group();
    // The closing text goes in first; inserting at `start` would push `end` right by the length of
    // `open`.
    recorded_insert(buffer, end, close);
    recorded_insert(buffer, start, open);
    buffer.end_undo_group();
    place_cursor_normal(cursor, buffer, start);
}

namespace {

// The inner range of the object with the byte lengths of its two delimiters.
struct Delimited {
    ByteOffset start, end;
    uint64_t open_len, close_len;
};

std::optional<Delimited> delimited(const Buffer& buffer, const Cursor& cursor, const TextObject& object) {
    std::optional<std::pair<char32_t, char32_t>> delims;
    if (const auto* q = std::get_if<QuoteObject>(&object)) delims = std::pair{q->quote, q->quote};
    if (const auto* b = std::get_if<BracketObject>(&object)) delims = std::pair{b->open, b->close};
    // A word object sets neither pair and ends here.
    if (!delims) return std::nullopt;
    auto [line, col] = buffer.byte_to_line_col(cursor.byte);
    auto r = text_object_range(buffer, line, col, object, false, std::nullopt);
    if (!r) return std::nullopt;
    std::string o, c;
    append_utf8(o, delims->first);
    append_utf8(c, delims->second);
    // Both delimiters must fit between the buffer's start and end, as the callers subtract
    // open_len from start and add close_len to end without checking again.
    if (r->first.value() < o.size() || r->second + c.size() > buffer.end_byte()) return std::nullopt;
    return Delimited{r->first, r->second, o.size(), c.size()};
}

}  // namespace

void change_surround(Buffer& buffer, Cursor& cursor, const TextObject& object, char32_t ch) {
    auto d = delimited(buffer, cursor, object);
    if (!d) return;
    auto [open, close] = surround_pair(ch);
    buffer.begin_undo_group();
    // The closing side first, so the start offset stays valid.
    recorded_delete(buffer, d->end, d->end + d->close_len);
    // For "(abc)" at byte 0 the inner range is 1 to 4: byte 4 is replaced first, then byte 0, so
    // ']' gives "[abc]". Were the opening side done first with '[', its extra space would move the
    // closing bracket to 5.
    recorded_insert(buffer, d->end, close);
    recorded_delete(buffer, d->start - d->open_len, d->start);
    recorded_insert(buffer, d->start - d->open_len, open);
    buffer.end_undo_group();
    place_cursor_normal(cursor, buffer, d->start - d->open_len);
}

void delete_surround(Buffer& buffer, Cursor& cursor, const TextObject& object) {
    auto d = delimited(buffer, cursor, object);
    if (!d) return;
    buffer.begin_undo_group();
    // The closing delimiter goes first here too, because removing the opening one would move `end`
    // left by open_len.
    recorded_delete(buffer, d->end, d->end + d->close_len);
    recorded_delete(buffer, d->start - d->open_len, d->start);
    buffer.end_undo_group();
    place_cursor_normal(cursor, buffer, d->start - d->open_len);
}

ByteRange line_trimmed_range(const Buffer& buffer, const Cursor& cursor) {
    LineIndex line = buffer.byte_to_line(cursor.byte);
    ByteOffset b = buffer.line_to_byte(line);
    std::string text = buffer.line_text(line);
    uint64_t lead = leading_white_bytes(text);
    uint64_t tail = trimmed_end_bytes(text);
    // On a blank line the trimmed end lies before the leading blanks' end, and the larger value
    // keeps the range from running backwards. For " ab " lead is 1 and tail 3, giving "ab".
    return {b + lead, b + std::max(tail, lead)};
}

}  // namespace nembra::core

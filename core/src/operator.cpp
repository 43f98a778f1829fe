/*
 * Applies yank, delete, change, reindent and put to a buffer. operator_range resolves a target to
 * whole lines or to a character span; the *_motion functions then handle lines themselves or widen
 * the span with charwise_bounds and pass it to the matching *_range function. Text goes into the
 * register before it is deleted, since the byte range means something else afterwards. Yanks and
 * deletes end with a Normal-mode cursor, while changes leave it where text is to be inserted. Puts
 * read the register, check the resulting size, and insert by lines or by characters as the
 * register's flag says.
 */
#include "core/src/operator.hpp"

#include <algorithm>

#include "core/src/edit_placement.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/line_ending.hpp"

namespace nembra::core {

namespace {

std::string_view eol_of(const Buffer& buffer) { return buffer.line_ending == LineEnding::Crlf ? "\r\n" : "\n"; }

// Counts the empty line that follows a final break, so "a\n" gives 1. last_text_line exists to
// step back from that line.
uint64_t last_line_index(const Buffer& buffer) { return buffer.len_lines() - 1; }

bool is_inclusive(const OperatorTarget& target) {
    const auto* m = std::get_if<operator_target::Motion>(&target);
    return m && motion_class(m->motion) == MotionClass::Inclusive;
}

// Charwise ranges of inclusive motions take in the grapheme under their end.
ByteRange charwise_bounds(const Buffer& buffer, const OperatorRange& r, const OperatorTarget& target) {
    // operator_range has already put the ends in order, so this widens the later one, whichever
    // way the motion went. From the closing bracket of "(ab)" the range 0 to 3 becomes 0 to 4 and
    // includes the bracket under the cursor.
    return {r.start, is_inclusive(target) ? inclusive_end(buffer, r.end) : r.end};
}

void store_lines(const Buffer& buffer, Registers& registers, RegisterName name, bool append, uint64_t first,
                 uint64_t last) {
    // The true marks the content as linewise, which put_register later reads to choose
    // put_lines_at.
    write_register(registers, name, append, RegisterContent{lines_text_with_eol(buffer, first, last), true});
}

}  // namespace

MotionClass motion_class(const Motion& motion) {
    return std::visit(
        []<class M>(const M& m) {
            // A new motion type that matches no branch becomes Exclusive without a compile error,
            // so it has to be classed here on purpose. A backward find is exclusive because its
            // range ends at the cursor, whose own grapheme stays out.
            if constexpr (std::is_same_v<M, motion::Down> || std::is_same_v<M, motion::Up> ||
                          std::is_same_v<M, motion::FirstLine> || std::is_same_v<M, motion::LastLine>)
                return MotionClass::Linewise;
            else if constexpr (std::is_same_v<M, motion::WordEnd> || std::is_same_v<M, motion::LineEnd> ||
                               std::is_same_v<M, motion::MatchingBracket>)
                return MotionClass::Inclusive;
            else if constexpr (std::is_same_v<M, motion::FindChar>)
                return m.forward ? MotionClass::Inclusive : MotionClass::Exclusive;
            else
                return MotionClass::Exclusive;
        },
        motion);
}

OperatorRange operator_range(const Buffer& buffer, const Cursor& cursor, const OperatorTarget& target,
                             std::optional<uint64_t> count) {
    if (std::holds_alternative<operator_target::Line>(target)) {
        LineIndex line = buffer.byte_to_line(cursor.byte);
        // Zero becomes 1, so n - 1 below cannot wrap.
        uint64_t n = count.value_or(1) == 0 ? 1 : count.value_or(1);
        const LineIndex last{std::min(sat_add(line.value(), n - 1), last_line_index(buffer))};
        // The end is the start of the last line, not its end. Users of a linewise range turn both
        // bytes back into line numbers, so any byte within the line would do.
        return {buffer.line_to_byte(line), buffer.line_to_byte(last), true};
    }
    if (const auto* t = std::get_if<operator_target::TextObject>(&target)) {
        auto [line, col] = buffer.byte_to_line_col(cursor.byte);
        if (auto r = text_object_range(buffer, line, col, t->object, t->around, count))
            return {r->first, r->second, false};
        // No object found gives an empty range at the cursor, on which yank_range, delete_range
        // and change_range return without doing anything.
        return {cursor.byte, cursor.byte, false};
    }
    const Motion& motion = std::get<operator_target::Motion>(target).motion;
    // The motion runs on a copy, so the real cursor stays in place until the operator decides
    // where to put it.
    Cursor moved = cursor;
    apply_motion(moved, buffer, motion, count);
    const ByteOffset a = cursor.byte, h = moved.byte;
    OperatorRange r{std::min(a, h), std::max(a, h), false};
    switch (motion_class(motion)) {
        case MotionClass::Linewise: r.linewise = true; return r;
        case MotionClass::Inclusive: return r;
        case MotionClass::Exclusive: break;
    }
    if (a < h) {
        // An exclusive motion that ends at the start of a later line does not take that line's
        // break: it stops at the end of the line before, or covers whole lines when it began at
        // or before the first non-blank.
        auto [start_line, start_col] = buffer.byte_to_line_col(a);
        auto [end_line, end_col] = buffer.byte_to_line_col(h);
        if (end_col == GraphemeColumn{0} && start_line < end_line) {
            if (start_col > first_non_blank_col(buffer, start_line))
                return {a, buffer.line_content_range(end_line - 1).second, false};
            return {buffer.line_to_byte(start_line), buffer.line_to_byte(end_line - 1), true};
        }
    }
    return r;
}

std::optional<ByteRange> operator_target_char_range(const Buffer& buffer, const Cursor& cursor,
                                                    const OperatorTarget& target, std::optional<uint64_t> count) {
    if (std::holds_alternative<operator_target::Line>(target)) return std::nullopt;
    OperatorRange r = operator_range(buffer, cursor, target, count);
    // Needed even for exclusive motions, since operator_range may have widened one to whole lines.
    if (r.linewise) return std::nullopt;
    return charwise_bounds(buffer, r, target);
}

uint64_t last_text_line(const Buffer& buffer, uint64_t first, uint64_t last) {
    uint64_t n = last_line_index(buffer);
    bool ends_in_break = n > 0 && buffer.line_to_byte(LineIndex{n}) == buffer.end_byte();
    if (ends_in_break && last >= n && first < n) return n - 1;
    return last;
}

void place_after_line_delete(Cursor& cursor, const Buffer& buffer, uint64_t line) {
    place_first_non_blank(cursor, buffer, LineIndex{last_text_line(buffer, 0, line)});
}

std::string lines_text_with_eol(const Buffer& buffer, uint64_t first, uint64_t last) {
    std::string out;
    std::string_view eol = eol_of(buffer);
    last = std::min(last_text_line(buffer, first, last), last_line_index(buffer));
    for (uint64_t line = first; line <= last && first <= last; ++line) {
        out += buffer.line_text(LineIndex{line});
        // Every line gets the buffer's break, including a last line that has none in the buffer,
        // so linewise register text is always made of complete lines.
        out += eol;
    }
    return out;
}

ByteRange line_range_bytes(const Buffer& buffer, uint64_t first, uint64_t last) {
    last = last_text_line(buffer, first, last);
    uint64_t n = last_line_index(buffer);
    uint64_t last2 = std::min(last, n);
    uint64_t first2 = std::min(first, last2);
    if (last >= n && first2 > 0) return {buffer.line_content_range(LineIndex{first2 - 1}).second, buffer.end_byte()};
    return {buffer.line_to_byte(LineIndex{first2}), buffer.line_to_byte(LineIndex{last2 + 1})};
}

std::optional<YankResult> yank_motion(Buffer& buffer, Cursor& cursor, const OperatorTarget& target,
                                      std::optional<uint64_t> count, Registers& registers, RegisterName name,
                                      bool append) {
    OperatorRange r = operator_range(buffer, cursor, target, count);
    if (!r.linewise) {
        auto [s, e] = charwise_bounds(buffer, r, target);
        return yank_range(buffer, cursor, s, e, registers, name, append);
    }
    // An empty buffer still has one line, which would otherwise be stored as a lone break. The
    // register keeps its content.
    if (buffer.len_bytes() == 0) return std::nullopt;
    LineIndex first = buffer.byte_to_line(r.start), last = buffer.byte_to_line(r.end);
    store_lines(buffer, registers, name, append, first.value(), last.value());
    // The cursor goes to the first line of the range, so a yank upwards moves it there while a
    // yank downwards stays on its line.
    place_first_non_blank(cursor, buffer, first);
    // The register is read back after the write, so the result reports what the register now holds
    // and not just the text added.
    return YankResult{read_register(registers, name), {{buffer.line_to_byte(first), buffer.line_to_byte(last + 1)}}};
}

std::optional<YankResult> yank_range(Buffer& buffer, Cursor& cursor, ByteOffset start, ByteOffset end,
                                     Registers& registers, RegisterName name, bool append) {
    if (start == end) return std::nullopt;
    write_register(registers, name, append, RegisterContent{buffer.text_range(start, end), false});
    place_cursor_normal(cursor, buffer, start);
    return YankResult{read_register(registers, name), {{start, end}}};
}

void delete_motion(Buffer& buffer, Cursor& cursor, const OperatorTarget& target, std::optional<uint64_t> count,
                   Registers& registers, RegisterName name, bool append) {
    OperatorRange r = operator_range(buffer, cursor, target, count);
    if (!r.linewise) {
        auto [s, e] = charwise_bounds(buffer, r, target);
        delete_range(buffer, cursor, s, e, registers, name, append);
        return;
    }
    LineIndex first = buffer.byte_to_line(r.start), last = buffer.byte_to_line(r.end);
    auto [s, e] = line_range_bytes(buffer, first.value(), last.value());
    if (s == e) return;
    // The text is built from line numbers, not from s and e, because that range may begin with the
    // break of the line before.
    store_lines(buffer, registers, name, append, first.value(), last.value());
    // Looked up before the delete. When the last lines go, s lies at the end of the line above, so
    // this already names the line that survives.
    LineIndex line = buffer.byte_to_line(s);
    recorded_delete(buffer, s, e);
    place_after_line_delete(cursor, buffer, line.value());
}

void delete_range(Buffer& buffer, Cursor& cursor, ByteOffset start, ByteOffset end, Registers& registers,
                  RegisterName name, bool append) {
    if (start == end) return;
    write_register(registers, name, append, RegisterContent{buffer.text_range(start, end), false});
    recorded_delete(buffer, start, end);
    // start may now lie past the line's last grapheme, if the deleted text reached the line's end;
    // this brings the cursor back onto a grapheme.
    place_cursor_normal(cursor, buffer, start);
}

void change_motion(Buffer& buffer, Cursor& cursor, const OperatorTarget& target, std::optional<uint64_t> count,
                   Registers& registers, RegisterName name, bool append) {
    // Opened before the range is known, so the delete and the indent insert below fall in one
    // group. This function does not close it on any path, even when nothing is changed.
    buffer.begin_undo_group();
    OperatorRange r = operator_range(buffer, cursor, target, count);
    if (!r.linewise) {
        auto [s, e] = charwise_bounds(buffer, r, target);
        change_range(buffer, cursor, s, e, registers, name, append);
        return;
    }
    if (buffer.len_bytes() == 0) return;
    LineIndex first = buffer.byte_to_line(r.start);
    // Leaves out the empty line after a final break, so the delete below ends at the last real
    // line and that break survives.
    uint64_t last = last_text_line(buffer, first.value(), buffer.byte_to_line(r.end).value());
    store_lines(buffer, registers, name, append, first.value(), last);
    // Copied into its own string before the delete, because the line it comes from is about to be
    // removed.
    std::string indent(leading_whitespace(buffer.line_text(first)));
    ByteOffset start = buffer.line_to_byte(first);
    recorded_delete(buffer, start, buffer.line_content_range(LineIndex{last}).second);
    recorded_insert(buffer, start, indent);
    set_cursor_byte(cursor, buffer, start + indent.size());
}

void change_range(Buffer& buffer, Cursor& cursor, ByteOffset start, ByteOffset end, Registers& registers,
                  RegisterName name, bool append) {
    if (start == end) return;
    write_register(registers, name, append, RegisterContent{buffer.text_range(start, end), false});
    recorded_delete(buffer, start, end);
    // Keeps the exact byte, which may be just after the last grapheme. place_cursor_normal would
    // step back, and new text would land one grapheme too early.
    set_cursor_byte(cursor, buffer, start);
}

std::vector<IndentChange> reindent_motion(Buffer& buffer, Cursor& cursor, const OperatorTarget& target,
                                          std::optional<uint64_t> count, uint64_t tab_width, bool insert_spaces) {
    OperatorRange r = operator_range(buffer, cursor, target, count);
    LineIndex first = buffer.byte_to_line(r.start);
    // For a non-empty character range the byte before the end picks the last line. Bytes 0 to 3 of
    // "ab\ncd" give byte 2, so only the first line is reindented. An empty range keeps its end, so
    // the subtraction cannot drop below its start.
    ByteOffset end = r.linewise || r.start == r.end ? r.end : r.end - 1;
    LineIndex last = buffer.byte_to_line(std::min(end, buffer.end_byte()));
    std::vector<IndentChange> changes = reindent_lines(buffer, first, last, tab_width, insert_spaces);
    place_first_non_blank(cursor, buffer, first);
    return changes;
}

void delete_chars_at_cursor(Buffer& buffer, Cursor& cursor, std::optional<uint64_t> count, Registers& registers,
                            RegisterName name, bool append) {
    auto [line, col] = buffer.byte_to_line_col(cursor.byte);
    // The line's grapheme count caps the end, so the break is never deleted. At column 3 of a
    // five-grapheme line, a count of 9 gives min(5, 12) and removes two graphemes. An explicit 0
    // makes end equal col and deletes nothing.
    const GraphemeColumn end = std::min(buffer.line_len_graphemes(line), GraphemeColumn{sat_add(col.value(), count.value_or(1))});
    if (col < end)
        delete_range(buffer, cursor, buffer.line_col_to_byte(line, col), buffer.line_col_to_byte(line, end), registers,
                     name, append);
}

void delete_chars_before_cursor(Buffer& buffer, Cursor& cursor, std::optional<uint64_t> count,
                                Registers& registers, RegisterName name, bool append) {
    auto [line, col] = buffer.byte_to_line_col(cursor.byte);
    // Stops at the line's start: from column 2 a count of 5 removes columns 0 and 1 and never
    // joins the line above.
    const GraphemeColumn start{sat_sub(col.value(), count.value_or(1))};
    if (start < col)
        delete_range(buffer, cursor, buffer.line_col_to_byte(line, start), buffer.line_col_to_byte(line, col), registers,
                     name, append);
}

void substitute_chars(Buffer& buffer, Cursor& cursor, std::optional<uint64_t> count, Registers& registers,
                      RegisterName name, bool append) {
    auto [line, col] = buffer.byte_to_line_col(cursor.byte);
    const GraphemeColumn end = std::min(buffer.line_len_graphemes(line), GraphemeColumn{sat_add(col.value(), count.value_or(1))});
    if (col < end) {
        // change_range opens no undo group of its own, so it is done here, and only once there is
        // something to replace.
        buffer.begin_undo_group();
        change_range(buffer, cursor, buffer.line_col_to_byte(line, col), buffer.line_col_to_byte(line, end), registers,
                     name, append);
    } else {
        // Nothing lies under the cursor, as on an empty line. The byte stays and only the
        // remembered column is brought into line with it.
        cursor.desired_col = col;
    }
}

std::expected<void, std::string> check_put_size(const Buffer& buffer, uint64_t extra) {
    // The saturating sum turns an overflow into a huge size that is refused, where a wrapped one
    // could look small enough.
    if (sat_add(buffer.len_bytes(), extra) > kMaxTextBytesAfterPut) return std::unexpected(std::string(kPutTooLarge));
    return {};
}

RegisterContent read_register_for_put(const Buffer& buffer, const Registers& registers, RegisterName name) {
    RegisterContent content = read_register(registers, name);
    // Converting can change the length, since CR LF is a byte longer than LF, so put_register
    // measures the text after this step.
    content.text = convert_line_endings(content.text, buffer.line_ending, LoneCr::Keep);
    return content;
}

namespace {

std::expected<void, std::string> put_register(Buffer& buffer, Cursor& cursor, const Registers& registers,
                                              RegisterName name, std::optional<uint64_t> count, bool after) {
    RegisterContent content = read_register_for_put(buffer, registers, name);
    if (content.text.empty()) return {};
    // No count, 0 and 1 all put a single copy.
    uint64_t copies = count && *count > 1 ? *count : 1;
    // Refused before anything is built, so a huge count costs nothing.
    if (auto ok = check_put_size(buffer, sat_mul(content.text.size(), copies)); !ok) return ok;
    std::string text;
    // The plain product is enough here, because one that saturated has been refused by the size
    // check.
    text.reserve(content.text.size() * copies);
    for (uint64_t i = 0; i < copies; ++i) text += content.text;
    auto [line, col] = buffer.byte_to_line_col(cursor.byte);
    // For a linewise put after the last line, line + 1 equals the line count, which put_lines_at
    // takes as an append.
    if (content.linewise)
        put_lines_at(buffer, cursor, (after ? line + 1 : line).value(), text);
    else
        put_chars_at(buffer, cursor, after ? buffer.line_col_to_byte(line, col + 1) : cursor.byte, text);
    return {};
}

}  // namespace

std::expected<void, std::string> put_register_after(Buffer& buffer, Cursor& cursor, const Registers& registers,
                                                    RegisterName name, std::optional<uint64_t> count) {
    return put_register(buffer, cursor, registers, name, count, true);
}

std::expected<void, std::string> put_register_before(Buffer& buffer, Cursor& cursor, const Registers& registers,
                                                     RegisterName name, std::optional<uint64_t> count) {
    return put_register(buffer, cursor, registers, name, count, false);
}

void put_lines_at(Buffer& buffer, Cursor& cursor, uint64_t line, std::string_view text) {
    std::string_view eol = eol_of(buffer);
    if (line < buffer.len_lines()) {
        // Lines need their break, or the text would run into the line it goes before.
        std::string lines(text);
        if (!lines.empty() && !lines.ends_with('\n')) lines += eol;
        recorded_insert(buffer, buffer.line_to_byte(LineIndex{line}), lines);
    } else {
        // After the last line the break goes in front. Register text may end in either LF or
        // CR LF (another buffer's or an append's separator); dropping only the buffer's own
        // ending would leave an extra empty line.
        if (text.ends_with("\r\n"))
            text.remove_suffix(2);
        else if (text.ends_with('\n'))
            text.remove_suffix(1);
        // Putting "b\n" after the only line of "a" inserts "\nb" and gives "a\nb", so a buffer
        // without a final break stays without one.
        std::string lines(eol);
        lines += text;
        recorded_insert(buffer, buffer.end_byte(), lines);
    }
    // In both branches the first put line ends up at index line. The min covers a line number
    // beyond the end of the buffer.
    place_first_non_blank(cursor, buffer, LineIndex{std::min(line, last_line_index(buffer))});
}

void put_chars_at(Buffer& buffer, Cursor& cursor, ByteOffset byte, std::string_view text) {
    recorded_insert(buffer, byte, text);
    uint64_t last_start = 0;
    // The pieces are views into text, so the pointer difference is the byte offset of each
    // grapheme, and the last one wins. Putting "abc" at byte 4 gives 2 and puts the cursor on c at
    // byte 6.
    for (std::string_view g : graphemes(text)) last_start = static_cast<uint64_t>(g.data() - text.data());
    // Put text can join a cluster with its neighbours, as a leading combining mark does, so the
    // position is settled against the buffer and not taken as it is.
    place_cursor_normal(cursor, buffer, byte + last_start);
}

}  // namespace nembra::core

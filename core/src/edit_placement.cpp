/*
 * Expresses deletion and insertion as one range replacement on the buffer, and finds cursor
 * positions by going through line and grapheme column.
 */
#include "core/src/edit_placement.hpp"

#include <algorithm>
#include <string>

#include "core/src/motion.hpp"

namespace nembra::core {

void recorded_delete(Buffer& buffer, ByteOffset start, ByteOffset end) { buffer.replace_text_range(start, end, {}); }

void recorded_insert(Buffer& buffer, ByteOffset pos, std::string_view text) { buffer.replace_text_range(pos, pos, text); }

namespace {
// Five graphemes give column 4; an empty line gives 0, as there is nothing to subtract from.
GraphemeColumn last_col(const Buffer& buffer, LineIndex line) {
    const GraphemeColumn n = buffer.line_len_graphemes(line);
    return n == GraphemeColumn{0} ? n : n - 1;
}
}  // namespace

void place_first_non_blank(Cursor& cursor, const Buffer& buffer, LineIndex line) {
    const LineIndex at = std::min(line, buffer.end_line() - 1);
    const GraphemeColumn col = std::min(first_non_blank_col(buffer, at), last_col(buffer, at));
    cursor.byte = buffer.line_col_to_byte(at, col);
    cursor.desired_col = col;
}

ByteOffset inclusive_end(const Buffer& buffer, ByteOffset byte) {
    auto [line, col] = buffer.byte_to_line_col(byte);
    if (line >= buffer.end_line()) return byte;
    // Stepping by a column rather than a byte passes a multi-byte grapheme whole, and the
    // saturating sum cannot wrap to column 0.
    return buffer.line_col_to_byte(line, GraphemeColumn{sat_add(col.value(), 1)});
}

}  // namespace nembra::core

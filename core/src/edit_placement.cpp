#include "core/src/edit_placement.hpp"

#include <algorithm>
#include <string>

#include "core/src/motion.hpp"

namespace nembra::core {

void recorded_delete(Buffer& buffer, uint64_t start, uint64_t end) { buffer.replace_text_range(start, end, {}); }

void recorded_insert(Buffer& buffer, uint64_t pos, std::string_view text) { buffer.replace_text_range(pos, pos, text); }

namespace {
uint64_t last_col(const Buffer& buffer, uint64_t line) {
    GraphemeColumn n = buffer.line_len_graphemes(LineIndex{line});
    return n == GraphemeColumn{0} ? 0 : (n - 1).value();
}
}  // namespace

void place_first_non_blank(Cursor& cursor, const Buffer& buffer, uint64_t line) {
    line = std::min(line, buffer.len_lines() - 1);
    uint64_t col = std::min(first_non_blank_col(buffer, line), last_col(buffer, line));
    cursor.byte = buffer.line_col_to_byte(LineIndex{line}, GraphemeColumn{col});
    cursor.desired_col = GraphemeColumn{col};
}

uint64_t inclusive_end(const Buffer& buffer, uint64_t byte) {
    auto [line, col] = buffer.byte_to_line_col(ByteOffset{byte});
    if (line >= buffer.end_line()) return byte;
    return (buffer.line_col_to_byte(line, GraphemeColumn{sat_add(col.value(), 1)})).value();
}

}  // namespace nembra::core

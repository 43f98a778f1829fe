/*
 * Orders two byte offsets and converts them through the buffer's line and column lookups.
 */
#include "core/src/visual_selection.hpp"

#include <algorithm>

namespace nembra::core {

ByteRange visual_char_range(const Buffer& buffer, ByteOffset a, ByteOffset b) {
    auto [line, col] = buffer.byte_to_line_col(std::max(a, b));
    return {std::min(a, b), buffer.line_col_to_byte(line, col + 1)};
}

BlockBounds block_bounds(const Buffer& buffer, ByteOffset a, ByteOffset b) {
    auto [la, ca] = buffer.byte_to_line_col(a);
    auto [lb, cb] = buffer.byte_to_line_col(b);
    return {std::min(la, lb).value(), std::max(la, lb).value(), std::min(ca, cb).value(), std::max(ca, cb).value()};
}

}  // namespace nembra::core

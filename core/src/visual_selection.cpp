#include "core/src/visual_selection.hpp"

#include <algorithm>

namespace nembra::core {

std::pair<uint64_t, uint64_t> visual_char_range(const Buffer& buffer, uint64_t a, uint64_t b) {
    auto [line, col] = buffer.byte_to_line_col(ByteOffset{std::max(a, b)});
    return {std::min(a, b), buffer.line_col_to_byte(line, col + 1).value()};
}

BlockBounds block_bounds(const Buffer& buffer, uint64_t a, uint64_t b) {
    auto [la, ca] = buffer.byte_to_line_col(ByteOffset{a});
    auto [lb, cb] = buffer.byte_to_line_col(ByteOffset{b});
    return {std::min(la, lb).value(), std::max(la, lb).value(), std::min(ca, cb).value(), std::max(ca, cb).value()};
}

}  // namespace nembra::core

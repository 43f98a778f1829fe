#include "core/src/visual_selection.hpp"

#include <algorithm>

namespace nembra::core {

std::pair<uint64_t, uint64_t> visual_char_range(const Buffer& buffer, uint64_t a, uint64_t b) {
    auto [line, col] = buffer.byte_to_line_col(std::max(a, b));
    return {std::min(a, b), buffer.line_col_to_byte(line, col + 1)};
}

BlockBounds block_bounds(const Buffer& buffer, uint64_t a, uint64_t b) {
    auto [la, ca] = buffer.byte_to_line_col(a);
    auto [lb, cb] = buffer.byte_to_line_col(b);
    return {std::min(la, lb), std::max(la, lb), std::min(ca, cb), std::max(ca, cb)};
}

}  // namespace nembra::core

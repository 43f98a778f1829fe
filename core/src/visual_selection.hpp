#pragma once
// The geometry of a Visual selection given by its anchor and the cursor (either may come first):
// the charwise byte range and the bounds of a block. Operations and drawing both use these, so
// what is highlighted is exactly what an operation acts on.

#include <cstdint>
#include <utility>

#include "core/src/buffer.hpp"
#include "core/src/textobject.hpp"

namespace nembra::core {

// [min(a, b), the byte after the grapheme at max(a, b)); never takes in a line ending.
ByteRange visual_char_range(const Buffer& buffer, ByteOffset a, ByteOffset b);

struct BlockBounds {
    uint64_t first_line = 0;
    uint64_t last_line = 0;
    uint64_t first_col = 0;  // grapheme columns, ordered independently of the lines
    uint64_t last_col = 0;
    friend bool operator==(const BlockBounds&, const BlockBounds&) = default;
};

BlockBounds block_bounds(const Buffer& buffer, ByteOffset a, ByteOffset b);

}  // namespace nembra::core

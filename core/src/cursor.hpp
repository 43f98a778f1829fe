#pragma once
// A window's place in its buffer.

#include <cstdint>

#include "core/src/grapheme_column.hpp"

namespace nembra::core {

struct Cursor {
    std::uint64_t byte = 0;         // on a character boundary of the buffer text
    GraphemeColumn desired_col;  // grapheme column that vertical moves try to keep
    friend bool operator==(const Cursor&, const Cursor&) = default;
};

}  // namespace nembra::core

#pragma once
// A window's place in its buffer.

#include "core/src/text_position.hpp"

namespace nembra::core {

struct Cursor {
    ByteOffset byte;             // on a character boundary of the buffer text
    GraphemeColumn desired_col;  // grapheme column that vertical moves try to keep
    friend bool operator==(const Cursor&, const Cursor&) = default;
};

}  // namespace nembra::core

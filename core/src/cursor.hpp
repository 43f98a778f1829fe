#pragma once
// A window's place in its buffer.

#include <cstdint>

namespace nembra::core {

struct Cursor {
    std::uint64_t byte = 0;         // on a character boundary of the buffer text
    std::uint64_t desired_col = 0;  // grapheme column that vertical moves try to keep
    friend bool operator==(const Cursor&, const Cursor&) = default;
};

}  // namespace nembra::core

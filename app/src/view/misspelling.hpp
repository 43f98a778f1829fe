#pragma once
// One word the spell checker reported, as it stands in the buffer.

#include <cstdint>
#include <string>

namespace nembra::app {

struct Misspelling {
    std::string word;
    std::uint64_t start = 0;  // byte offsets of the buffer, [start, end)
    std::uint64_t end = 0;
    friend bool operator==(const Misspelling&, const Misspelling&) = default;
};

}  // namespace nembra::app

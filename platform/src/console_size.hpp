#pragma once
// The terminal's size in cells, apart from the console's calls, so that state that remembers a
// size needs none of them.

#include <cstdint>

namespace nembra::platform {

struct ConsoleSize {
    std::uint16_t columns = 0;
    std::uint16_t rows = 0;
    friend bool operator==(const ConsoleSize&, const ConsoleSize&) = default;
};

}  // namespace nembra::platform

#pragma once
// Test support: a text handed out in pieces of `chunk` bytes (0: whole), to cross chunk seams.

#include <cstddef>
#include <string_view>

namespace nembra::core::testing {

struct Pieces {
    std::string_view text;
    std::size_t chunk = 0;
    std::size_t len_bytes() const { return text.size(); }
    std::string_view chunk_at(std::size_t byte, std::size_t* start) const {
        std::size_t c = chunk ? chunk : text.size();
        *start = byte - byte % c;
        return text.substr(*start, c);
    }
};

}  // namespace nembra::core::testing

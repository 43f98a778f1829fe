#pragma once
// The text the crash-file tests write, given in pieces as the crash path asks for it.

#include <cstdint>
#include <string_view>

namespace nembra::platform::test {

// Three pieces, so that the writer has to ask again at each piece's end.
inline std::string_view three_pieces(const void*, std::uint64_t offset) {
    static constexpr std::string_view pieces[] = {"one\n", "twö\n", "three\n"};
    std::uint64_t start = 0;
    for (std::string_view piece : pieces) {
        if (offset < start + piece.size()) return piece.substr(offset - start);
        start += piece.size();
    }
    return {};
}

}  // namespace nembra::platform::test

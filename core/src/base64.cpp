#include "core/src/base64.hpp"

#include <algorithm>

#include <openssl/evp.h>

namespace nembra::core {

std::string base64_encode(std::string_view bytes) {
    // The encoder counts in int: whole groups of three bytes at a time keep any length in range
    // and leave padding to the last piece only.
    constexpr std::size_t kPiece = std::size_t{3} << 20;
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
    std::size_t written = 0;
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        const std::size_t n = std::min(kPiece, bytes.size() - at);
        written += static_cast<std::size_t>(
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written),
                            reinterpret_cast<const unsigned char*>(bytes.data() + at), static_cast<int>(n)));
    }
    out.resize(written);
    return out;
}

}  // namespace nembra::core

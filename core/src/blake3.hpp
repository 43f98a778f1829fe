#pragma once
// The BLAKE3 digest of a byte string (32 bytes), as content fingerprints use it.

#include <array>
#include <cstdint>
#include <string_view>

namespace nembra::core {

using Blake3Digest = std::array<std::uint8_t, 32>;

Blake3Digest blake3_digest(std::string_view bytes);

}  // namespace nembra::core

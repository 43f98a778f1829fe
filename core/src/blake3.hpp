#pragma once
// The BLAKE3 digest of a byte string (32 bytes), as content fingerprints use it.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace nembra::core {

using Blake3Digest = std::array<std::uint8_t, 32>;

Blake3Digest blake3_digest(std::string_view bytes);

// The same digest over bytes that arrive in pieces (a file streamed, a rope's chunks).
class Blake3Hasher {
public:
    Blake3Hasher();
    ~Blake3Hasher();
    Blake3Hasher(const Blake3Hasher&) = delete;
    Blake3Hasher& operator=(const Blake3Hasher&) = delete;
    void update(std::string_view bytes);
    Blake3Digest finish() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace nembra::core

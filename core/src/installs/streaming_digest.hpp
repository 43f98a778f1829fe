#pragma once
// SHA-256 and SHA-512 over bytes that arrive in pieces: the result depends only on the
// concatenation of the pieces.

#include <string>
#include <string_view>

#include "platform/src/digest.hpp"

namespace nembra::core {

enum class DigestAlgorithm { Sha256, Sha512 };

class StreamingDigest {
public:
    explicit StreamingDigest(DigestAlgorithm algorithm);

    DigestAlgorithm algorithm() const { return algorithm_; }
    void update(std::string_view bytes);
    // The digest bytes (32 or 64); the state is spent afterwards.
    std::string finish();

private:
    DigestAlgorithm algorithm_;
    platform::DigestStream stream_;
};

}  // namespace nembra::core

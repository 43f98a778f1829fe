#pragma once
// SHA-256 and SHA-512 over bytes that arrive in pieces (OpenSSL EVP): the result depends only
// on the concatenation of the pieces.

#include <memory>
#include <string>
#include <string_view>

namespace nembra::core {

enum class DigestAlgorithm { Sha256, Sha512 };

class StreamingDigest {
public:
    explicit StreamingDigest(DigestAlgorithm algorithm);
    StreamingDigest(StreamingDigest&&) noexcept;
    StreamingDigest& operator=(StreamingDigest&&) noexcept;
    ~StreamingDigest();

    DigestAlgorithm algorithm() const { return algorithm_; }
    void update(std::string_view bytes);
    // The digest bytes (32 or 64); the state is spent afterwards.
    std::string finish();

private:
    struct Context;
    DigestAlgorithm algorithm_;
    std::unique_ptr<Context> context_;
};

}  // namespace nembra::core

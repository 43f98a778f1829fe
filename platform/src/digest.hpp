#pragma once
// SHA-1, SHA-256 and SHA-512 digests, of bytes in one piece or arriving in pieces: the system's
// own on each target (OpenSSL's libcrypto, opened on first use, on POSIX systems; CNG on
// Windows). The result depends only on the bytes, never on how they were cut.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nembra::platform {

enum class DigestKind { Sha1, Sha256, Sha512 };

// 20, 32 or 64.
std::size_t digest_length(DigestKind kind);

// The digest bytes of `bytes`; empty when the system cannot compute one (its library did not
// open).
std::string digest_of(DigestKind kind, std::string_view bytes);

// A digest over bytes given piece by piece.
class DigestStream {
public:
    // Nothing when the system cannot give a digest context.
    static std::optional<DigestStream> start(DigestKind kind);

    void update(std::string_view bytes);
    // The digest bytes; the stream is spent afterwards. Empty when finishing failed.
    std::string finish();

private:
    struct State;
    struct Destroy {
        void operator()(State* state) const;
    };
    explicit DigestStream(std::unique_ptr<State, Destroy> state) : state_(std::move(state)) {}
    std::unique_ptr<State, Destroy> state_;
};

}  // namespace nembra::platform

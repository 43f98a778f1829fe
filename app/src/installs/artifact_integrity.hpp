#pragma once
// The pinned digest of a downloaded artifact: its two written forms (64 hexadecimal digits of
// SHA-256, or "sha512-" and the padded Base64 of SHA-512), the check that a pin is well formed
// before anything is fetched, and the streaming check of the bytes as they are written.

#include <expected>
#include <string>
#include <string_view>
#include <variant>

#include "app/src/installs/install_job.hpp"
#include "core/src/installs/streaming_digest.hpp"

namespace nembra::app {

struct Sha256Hex {
    std::string text;
    friend bool operator==(const Sha256Hex&, const Sha256Hex&) = default;
};
struct Sha512Integrity {
    std::string text;
    friend bool operator==(const Sha512Integrity&, const Sha512Integrity&) = default;
};
using ArtifactDigest = std::variant<Sha256Hex, Sha512Integrity>;

// The check of one download, fed every piece right after it is written.
class ArtifactVerifier {
public:
    void update(std::string_view bytes) { digest_.update(bytes); }

private:
    friend std::expected<ArtifactVerifier, InstallError> new_artifact_verifier(const ArtifactDigest& digest);
    friend std::expected<void, InstallError> verify_artifact_integrity(ArtifactVerifier verifier);
    ArtifactVerifier(core::DigestAlgorithm algorithm, std::string expected, std::string expected_text)
        : digest_(algorithm), expected_(std::move(expected)), expected_text_(std::move(expected_text)) {}
    core::StreamingDigest digest_;
    std::string expected_;       // digest bytes
    std::string expected_text_;  // the pin as written, for the mismatch message
};

// `Message` when the pin is malformed.
std::expected<ArtifactVerifier, InstallError> new_artifact_verifier(const ArtifactDigest& digest);
// `Verification` with the pin as written and the actual digest in the same notation.
std::expected<void, InstallError> verify_artifact_integrity(ArtifactVerifier verifier);

// The 64 digest bytes of an integrity text, or why it is not one.
std::expected<std::string, std::string> parse_sha512_integrity(std::string_view text);
// Two lower-case hexadecimal digits per byte.
std::string lowercase_hex(std::string_view bytes);

// The URL must be HTTPS and the pin well formed; runs before any download.
std::expected<void, InstallError> check_artifact_source(std::string_view url, const ArtifactDigest& digest);

}  // namespace nembra::app

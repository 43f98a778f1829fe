/*
 * Turns a pinned digest into the raw bytes a streaming hash must produce, and compares the two at
 * the end. The pin is parsed when its verifier is built, so a malformed one fails before a byte is
 * hashed; the caller then feeds the verifier and hands it over for the final comparison. The
 * source check runs the same parsing and throws the verifier away, so a bad pin is reported in the
 * same words at either point.
 */
#include "app/src/installs/artifact_integrity.hpp"

#include "core/src/base64.hpp"

namespace nembra::app {
namespace {

InstallError message(std::string text) { return InstallError{install_error::Message{std::move(text)}}; }

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit, which the caller detects as a
// negative value.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::expected<std::string, std::string> parse_sha256_hex(std::string_view text) {
    const std::string error = "expected 32-byte lowercase hexadecimal digest";
    // Checked before the loop: with exactly 64 characters, text[i + 1] stays in range for each
    // even i.
    if (text.size() != 64) return std::unexpected(error);
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = hex_value(text[i]), lo = hex_value(text[i + 1]);
        if (hi < 0 || lo < 0) return std::unexpected(error);
        // Two digits make one byte: "9f" gives 9 * 16 + 15 = 159.
        bytes.push_back(static_cast<char>(hi * 16 + lo));
    }
    return bytes;
}

}  // namespace

std::expected<std::string, std::string> parse_sha512_integrity(std::string_view text) {
    constexpr std::string_view prefix = "sha512-";
    if (!text.starts_with(prefix)) return std::unexpected(std::string("SHA-512 integrity must start with sha512-"));
    auto bytes = core::base64_decode(text.substr(prefix.size()));
    if (!bytes) return std::unexpected(std::string("SHA-512 integrity must be base64"));
    if (bytes->size() != 64) return std::unexpected(std::string("SHA-512 integrity must decode to 64 bytes"));
    return *bytes;
}

std::string lowercase_hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The byte must be unsigned: as a signed char, 159 would be -97 and the shift would give a
    // negative index. Here it picks digits[9] and digits[15], "9f".
    for (unsigned char b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

std::expected<ArtifactVerifier, InstallError> new_artifact_verifier(const ArtifactDigest& digest) {
    if (const auto* hex = std::get_if<Sha256Hex>(&digest)) {
        auto bytes = parse_sha256_hex(hex->text);
        if (!bytes) return std::unexpected(message(bytes.error()));
        return ArtifactVerifier(core::DigestAlgorithm::Sha256, std::move(*bytes), hex->text);
    }
    // With Sha256Hex ruled out, this is the one form left; a third alternative in ArtifactDigest
    // would make std::get throw here.
    const auto& integrity = std::get<Sha512Integrity>(digest);
    auto bytes = parse_sha512_integrity(integrity.text);
    if (!bytes) return std::unexpected(message(bytes.error()));
    return ArtifactVerifier(core::DigestAlgorithm::Sha512, std::move(*bytes), integrity.text);
}

// Finishes the digest, so it must come after the last update. Raw bytes are compared; the actual
// digest is put into the pin's notation only for a mismatch.
std::expected<void, InstallError> verify_artifact_integrity(ArtifactVerifier verifier) {
    const std::string actual = verifier.digest_.finish();
    if (actual == verifier.expected_) return {};
    const bool sha256 = verifier.digest_.algorithm() == core::DigestAlgorithm::Sha256;
    return std::unexpected(InstallError{install_error::Verification{
        sha256 ? "SHA-256" : "SHA-512", verifier.expected_text_,
        sha256 ? lowercase_hex(actual) : "sha512-" + core::base64_encode(actual)}});
}

std::expected<void, InstallError> check_artifact_source(std::string_view url, const ArtifactDigest& digest) {
    if (!is_https_url(url)) return std::unexpected(message("managed download URL must use HTTPS: " + std::string(url)));
    // A recipe whose digest is not pinned yet: say that, not what the empty text fails to be.
    if (std::visit([](const auto& d) { return d.text.empty(); }, digest))
        return std::unexpected(message("no download digest is pinned for " + std::string(url) +
                                       ", so it cannot be checked and is not downloaded"));
    // Built only for its error: a malformed pin is refused here instead of after a connection has
    // been opened.
    auto verifier = new_artifact_verifier(digest);
    if (!verifier) return std::unexpected(std::move(verifier.error()));
    return {};
}

}  // namespace nembra::app

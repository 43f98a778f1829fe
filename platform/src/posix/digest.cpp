/*
 * Computes SHA-1, SHA-256 and SHA-512 through OpenSSL, in one call or over a stream. Results are
 * raw bytes, not hex: SHA-256 gives a 32-character string that may contain NULs. A stream goes
 * through start, any number of updates, then one finish.
 */
#include "platform/src/digest.hpp"

#include <openssl/evp.h>

namespace nembra::platform {
namespace {

const EVP_MD* algorithm_of(DigestKind kind) {
    switch (kind) {
        case DigestKind::Sha1: return EVP_sha1();
        case DigestKind::Sha256: return EVP_sha256();
        case DigestKind::Sha512: return EVP_sha512();
    }
    return nullptr;
}

}  // namespace

std::string digest_of(DigestKind kind, std::string_view bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // A failure comes back as an empty string, which no real digest equals.
    if (EVP_Digest(bytes.data(), bytes.size(), out, &n, algorithm_of(kind), nullptr) != 1) return {};
    return std::string(reinterpret_cast<const char*>(out), n);
}

struct DigestStream::State {
    EVP_MD_CTX* context;
};

void DigestStream::Destroy::operator()(State* state) const {
    // EVP_MD_CTX_free accepts null, which start relies on when EVP_MD_CTX_new fails.
    EVP_MD_CTX_free(state->context);
    delete state;
}

std::optional<DigestStream> DigestStream::start(DigestKind kind) {
    std::unique_ptr<State, Destroy> state(new State{EVP_MD_CTX_new()});
    if (!state->context || EVP_DigestInit_ex(state->context, algorithm_of(kind), nullptr) != 1) return std::nullopt;
    return DigestStream(std::move(state));
}

void DigestStream::update(std::string_view bytes) {
    if (!bytes.empty()) EVP_DigestUpdate(state_->context, bytes.data(), bytes.size());
}

// Finalizing ends the context: neither update nor finish may follow.
std::string DigestStream::finish() {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_DigestFinal_ex(state_->context, out, &n);
    return std::string(reinterpret_cast<const char*>(out), n);
}

}  // namespace nembra::platform

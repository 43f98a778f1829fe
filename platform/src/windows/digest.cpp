/*
 * Computes SHA-1, SHA-256 and SHA-512 digests with Windows CNG, in one call or piece by piece
 * through a stream. Both ways create a hash from a shared provider, feed it bytes, then read the
 * digest out once. Failure shows as an empty string, or as nullopt when a stream cannot start.
 */
#include "platform/src/digest.hpp"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>

namespace nembra::platform {
namespace {

// One provider per algorithm for the whole process: opening one is slow, and a provider may
// make hashes on any thread at once.
BCRYPT_ALG_HANDLE provider_of(DigestKind kind) {
    auto open = [](const wchar_t* name) {
        BCRYPT_ALG_HANDLE handle = nullptr;
        if (!BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(&handle, name, nullptr, 0))) return BCRYPT_ALG_HANDLE{};
        return handle;
    };
    switch (kind) {
        case DigestKind::Sha1: {
            // Opened on the first request for this kind, under the language's once-only guard for
            // local statics. A null from a failed open is kept too, so later calls do not try
            // again.
            static const BCRYPT_ALG_HANDLE sha1 = open(BCRYPT_SHA1_ALGORITHM);
            return sha1;
        }
        case DigestKind::Sha256: {
            static const BCRYPT_ALG_HANDLE sha256 = open(BCRYPT_SHA256_ALGORITHM);
            return sha256;
        }
        case DigestKind::Sha512: {
            static const BCRYPT_ALG_HANDLE sha512 = open(BCRYPT_SHA512_ALGORITHM);
            return sha512;
        }
    }
    return nullptr;
}

// BCryptHashData takes at most 4 GiB - 1 at a time.
bool hash_data(BCRYPT_HASH_HANDLE hash, std::string_view bytes) {
    // 1 GiB, so each length fits a ULONG: 2.5 GiB goes in as 1, 1 and 0.5. Empty input makes no
    // call and still succeeds.
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        const auto n = static_cast<ULONG>(std::min(kPiece, bytes.size() - at));
        // The API's parameter is not const, but it only reads the input.
        auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data() + at));
        if (!BCRYPT_SUCCESS(::BCryptHashData(hash, data, n, 0))) return false;
    }
    return true;
}

// The caller owns the result and must destroy it; null means failure.
BCRYPT_HASH_HANDLE create_hash(DigestKind kind) {
    BCRYPT_ALG_HANDLE provider = provider_of(kind);
    if (!provider) return nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    // No object buffer: CNG allocates the hash's state itself.
    if (!BCRYPT_SUCCESS(::BCryptCreateHash(provider, &hash, nullptr, 0, nullptr, 0, 0))) return nullptr;
    return hash;
}

std::string finish_hash(BCRYPT_HASH_HANDLE hash, DigestKind kind) {
    // CNG wants the output size to match the algorithm's digest length exactly.
    std::string out(digest_length(kind), '\0');
    if (!BCRYPT_SUCCESS(::BCryptFinishHash(hash, reinterpret_cast<PUCHAR>(out.data()),
                                          static_cast<ULONG>(out.size()), 0)))
        return {};
    return out;
}

}  // namespace

std::string digest_of(DigestKind kind, std::string_view bytes) {
    BCRYPT_HASH_HANDLE hash = create_hash(kind);
    if (!hash) return {};
    std::string out = hash_data(hash, bytes) ? finish_hash(hash, kind) : std::string();
    ::BCryptDestroyHash(hash);
    return out;
}

struct DigestStream::State {
    BCRYPT_HASH_HANDLE hash;
    DigestKind kind;
    // Once set it stays set: a digest with a piece left out would be wrong, so later updates are
    // skipped and finish gives an empty string.
    bool failed = false;
};

void DigestStream::Destroy::operator()(State* state) const {
    // Before the delete, since the handle is kept in the state.
    if (state->hash) ::BCryptDestroyHash(state->hash);
    delete state;
}

std::optional<DigestStream> DigestStream::start(DigestKind kind) {
    BCRYPT_HASH_HANDLE hash = create_hash(kind);
    if (!hash) return std::nullopt;
    return DigestStream(std::unique_ptr<State, Destroy>(new State{hash, kind}));
}

void DigestStream::update(std::string_view bytes) {
    if (!state_->failed && !hash_data(state_->hash, bytes)) state_->failed = true;
}

// Call it once, after the last update: the hash was created without the reusable flag, so it takes
// no more data afterwards.
std::string DigestStream::finish() {
    if (state_->failed) return {};
    return finish_hash(state_->hash, state_->kind);
}

}  // namespace nembra::platform

#include "core/src/blake3.hpp"

#include <blake3.h>

namespace nembra::core {

struct Blake3Hasher::State {
    blake3_hasher hasher;
};

Blake3Hasher::Blake3Hasher() : state_(std::make_unique<State>()) { blake3_hasher_init(&state_->hasher); }
Blake3Hasher::~Blake3Hasher() = default;

void Blake3Hasher::update(std::string_view bytes) { blake3_hasher_update(&state_->hasher, bytes.data(), bytes.size()); }

Blake3Digest Blake3Hasher::finish() const {
    Blake3Digest out{};
    blake3_hasher_finalize(&state_->hasher, out.data(), out.size());
    return out;
}

Blake3Digest blake3_digest(std::string_view bytes) {
    Blake3Hasher hasher;
    hasher.update(bytes);
    return hasher.finish();
}

}  // namespace nembra::core

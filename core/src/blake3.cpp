#include "core/src/blake3.hpp"

#include <blake3.h>

#include <algorithm>
#include <string>

namespace nembra::core {

namespace {

// BLAKE3 hashes many 1 KiB chunks side by side only when one update holds them; fed a rope's
// chunks one at a time it works about ten times slower. Small pieces are gathered to this size.
constexpr std::size_t kGathered = 64 * 1024;

}  // namespace

struct Blake3Hasher::State {
    blake3_hasher hasher;
    std::string gathered;
};

Blake3Hasher::Blake3Hasher() : state_(std::make_unique<State>()) { blake3_hasher_init(&state_->hasher); }
Blake3Hasher::~Blake3Hasher() = default;

void Blake3Hasher::update(std::string_view bytes) {
    std::string& gathered = state_->gathered;
    if (gathered.empty() && bytes.size() >= kGathered) {
        blake3_hasher_update(&state_->hasher, bytes.data(), bytes.size());
        return;
    }
    if (gathered.capacity() < kGathered) gathered.reserve(kGathered);
    while (!bytes.empty()) {
        const std::size_t n = std::min(bytes.size(), kGathered - gathered.size());
        gathered.append(bytes.substr(0, n));
        bytes.remove_prefix(n);
        if (gathered.size() == kGathered) {
            blake3_hasher_update(&state_->hasher, gathered.data(), gathered.size());
            gathered.clear();
        }
    }
}

Blake3Digest Blake3Hasher::finish() const {
    blake3_hasher last = state_->hasher;
    blake3_hasher_update(&last, state_->gathered.data(), state_->gathered.size());
    Blake3Digest out{};
    blake3_hasher_finalize(&last, out.data(), out.size());
    return out;
}

Blake3Digest blake3_digest(std::string_view bytes) {
    Blake3Hasher hasher;
    hasher.update(bytes);
    return hasher.finish();
}

}  // namespace nembra::core

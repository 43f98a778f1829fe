/*
 * Maps each digest kind to its size in bytes, and any other value to 0.
 */
#include "platform/src/digest.hpp"

namespace nembra::platform {

std::size_t digest_length(DigestKind kind) {
    switch (kind) {
        case DigestKind::Sha1: return 20;
        case DigestKind::Sha256: return 32;
        case DigestKind::Sha512: return 64;
    }
    return 0;
}

}  // namespace nembra::platform

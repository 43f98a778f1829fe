/*
 * Feeds pieces of data to a platform digest stream that the constructor starts and finish closes.
 */
#include "core/src/installs/streaming_digest.hpp"

#include "platform/src/invariant.hpp"

namespace nembra::core {
namespace {

platform::DigestStream started(DigestAlgorithm algorithm) {
    auto stream = platform::DigestStream::start(algorithm == DigestAlgorithm::Sha256 ? platform::DigestKind::Sha256
                                                                                     : platform::DigestKind::Sha512);
    // A failed start goes to invariant_failure because the constructor has no way to return an
    // error; the dereference below relies on a stream being present.
    if (!stream) platform::invariant_failure("digest context could not be created");
    return std::move(*stream);
}

}  // namespace

StreamingDigest::StreamingDigest(DigestAlgorithm algorithm) : algorithm_(algorithm), stream_(started(algorithm)) {}

void StreamingDigest::update(std::string_view bytes) { stream_.update(bytes); }

std::string StreamingDigest::finish() { return stream_.finish(); }

}  // namespace nembra::core

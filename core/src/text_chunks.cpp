/*
 * Finds the chunk that holds a byte, in one contiguous string or through the source's callback,
 * and refills a reader's cached chunk when a read falls outside it.
 */
#include "core/src/text_chunks.hpp"

#include "platform/src/invariant.hpp"

namespace nembra::core {

std::string_view TextChunks::chunk_at(std::size_t byte, std::size_t* chunk_start) const {
    if (chunk_at_ == nullptr) {
        *chunk_start = 0;
        return whole_;
    }
    return chunk_at_(source_, byte, chunk_start);
}

void ChunkReader::load(std::size_t i) {
    platform::invariant(i < text_.size(), "text chunk read past the end of the text");
    std::size_t start = 0;
    std::string_view chunk = text_.chunk_at(i, &start);
    // `start <= i` comes first because the unsigned `i - start` would wrap.
    platform::invariant(start <= i && i - start < chunk.size(),
                        "a text chunk source returned a chunk that does not hold the byte");
    chunk_ = chunk;
    chunk_start_ = start;
}

}  // namespace nembra::core

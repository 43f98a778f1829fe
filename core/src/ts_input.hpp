#pragma once
// The tree-sitter read callback over a chunked text: hands out the rest of the chunk that holds
// the asked offset, never a copy.

#include <tree_sitter/api.h>

#include "core/src/text_chunks.hpp"

namespace nembra::core {

struct TsReadState {
    TextChunks source;
    size_t length;  // taken once when the parse starts
};

inline const char* ts_read_chunk(void* payload, uint32_t byte, TSPoint, uint32_t* bytes_read) {
    auto* st = static_cast<TsReadState*>(payload);
    if (byte >= st->length) {
        *bytes_read = 0;
        return "";
    }
    size_t start = 0;
    std::string_view chunk = st->source.chunk_at(byte, &start);
    std::string_view rest = chunk.substr(byte - start, st->length - byte);
    *bytes_read = static_cast<uint32_t>(rest.size());
    return rest.data();
}

inline TSInput ts_input_for(TsReadState& state) {
    return TSInput{&state, ts_read_chunk, TSInputEncodingUTF8, nullptr};
}

}  // namespace nembra::core

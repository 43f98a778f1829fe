#pragma once
// The tree-sitter read callback over a chunked text: hands out the rest of the chunk that holds
// the asked offset, never a copy.

#include <tree_sitter/api.h>

#include <atomic>
#include <chrono>
#include <optional>

#include "core/src/text_chunks.hpp"
#include "platform/src/thread.hpp"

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

// When a parse gives up: once the thread has spent its processor time for it (the UI
// thread's budget) or once a flag is raised (a worker whose result nobody wants any more). A
// stopped parse yields no tree.
struct ParseStop {
    std::optional<std::chrono::nanoseconds> cpu_deadline;  // in platform::thread_cpu_time
    const std::atomic<bool>* cancel = nullptr;
};

inline bool ts_parse_should_stop(TSParseState* state) {
    const auto* stop = static_cast<const ParseStop*>(state->payload);
    if (stop->cancel && stop->cancel->load(std::memory_order_relaxed)) return true;
    return stop->cpu_deadline && platform::thread_cpu_time() >= *stop->cpu_deadline;
}

// ts_parser_parse, stopping early as `stop` says (never when it is null). A stopped parse
// leaves the parser reset for the next one, or, with `resumable`, holding the parse so far: the
// next call on that parser then goes on with it over the same text.
inline TSTree* ts_parse_until(TSParser* parser, const TSTree* old, TsReadState& state, const ParseStop* stop,
                              bool resumable = false) {
    if (!stop) return ts_parser_parse(parser, old, ts_input_for(state));
    TSTree* tree = ts_parser_parse_with_options(parser, old, ts_input_for(state),
                                                TSParseOptions{const_cast<ParseStop*>(stop), ts_parse_should_stop});
    if (!tree && !resumable) ts_parser_reset(parser);
    return tree;
}

}  // namespace nembra::core

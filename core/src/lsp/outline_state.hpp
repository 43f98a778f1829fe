#pragma once
// What the manager keeps of the server's document symbols (see document_outline.hpp): the last
// answer per buffer and the one request in flight for the followed buffer.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/src/buffer_id.hpp"
#include "core/src/lsp/client.hpp"
#include "core/src/lsp/document_symbol_reader.hpp"
#include "core/src/outline.hpp"

namespace nembra::core {

struct OutlineState {
    std::optional<uint64_t> answered_version;  // of the stored symbols; none after a change
    std::vector<OutlineItem> symbols;          // the last answer, kept while a new one is awaited
    bool symbols_ordered = false;              // `outline_levels_ordered` of the symbols
    std::chrono::steady_clock::time_point deadline;  // no request before it
    uint64_t seen_version = 0;  // when the buffer was last (re)targeted or changed
    uint32_t failures = 0;      // failed answers in a row, for the back-off between retries
};

struct PendingOutlineRequest {
    PendingRequest request;
    std::string uri;
    BufferId buffer_id;
    uint64_t version = 0;  // of the buffer when it was sent
    // The answer as the connection's thread read it from the message's text; empty when the
    // answer came as a JSON tree.
    std::shared_ptr<std::optional<DocumentSymbolAnswer>> read;
};

}  // namespace nembra::core

#pragma once
// The syntax outlines the run loop keeps between turns: one compiled query per language for the
// whole session, and per buffer the items made at its last version, so that a turn without an
// edit costs one lookup.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/src/buffer_id.hpp"
#include "core/src/language.hpp"
#include "core/src/outline.hpp"

namespace nembra::core {

class Buffer;

// The items of one buffer and what they were made from; current while the buffer still has
// that version, syntax generation and language.
struct OutlineCacheEntry {
    std::vector<OutlineItem> items;
    uint64_t version = 0;
    Language language = Language::PlainText;
    uint64_t syntax_generation = 0;  // a tree that lands from the worker changes the items, not the text
};

// Entries are keyed by the buffer's unique id, so that closing a buffer never hands its outline
// to the buffer that moves into its place in the list.
class SyntaxOutlineCache {
public:
    // Compiled on first use and kept until the cache goes. Not for plain text.
    const OutlineQuery& query_for(Language language);
    // The entry last made for the buffer, current or not.
    const OutlineCacheEntry* entry(BufferId buffer_id) const;
    void store(BufferId buffer_id, OutlineCacheEntry entry);
    // For a closed buffer: its items would otherwise stay until exit.
    void forget(BufferId buffer_id) { entries_.erase(buffer_id); }

private:
    std::map<Language, OutlineQuery> queries_;
    std::unordered_map<BufferId, OutlineCacheEntry> entries_;
};

// Makes the buffer's entry current: nothing to do when its version, syntax generation and
// language are those of the entry; else the items are extracted anew (none for plain text or without a syntax tree).
void outline_items_for_buffer(SyntaxOutlineCache& cache, const Buffer& buffer);

// The symbols to show for a buffer: the language server's when it has some (`server_symbols`:
// the server's list while its outline is refreshing or current, else empty), otherwise the
// buffer's syntax outline when it has at least one item; otherwise nothing.
std::optional<std::span<const OutlineItem>> outline_items_to_show(std::span<const OutlineItem> server_symbols,
                                                                  const SyntaxOutlineCache& cache,
                                                                  BufferId buffer_id);

}  // namespace nembra::core

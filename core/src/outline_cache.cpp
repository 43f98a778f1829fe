#include "core/src/outline_cache.hpp"

#include "core/src/buffer.hpp"

namespace nembra::core {

const OutlineQuery& SyntaxOutlineCache::query_for(Language language) {
    auto it = queries_.find(language);
    if (it == queries_.end()) it = queries_.emplace(language, new_outline_query(language)).first;
    return it->second;
}

const OutlineCacheEntry* SyntaxOutlineCache::entry(BufferId buffer_id) const {
    auto it = entries_.find(buffer_id);
    return it == entries_.end() ? nullptr : &it->second;
}

void SyntaxOutlineCache::store(BufferId buffer_id, OutlineCacheEntry entry) {
    entries_.insert_or_assign(buffer_id, std::move(entry));
}

void outline_items_for_buffer(SyntaxOutlineCache& cache, const Buffer& buffer) {
    const OutlineCacheEntry* old = cache.entry(buffer.id());
    if (old && old->version == buffer.version() && old->language == buffer.language() &&
        old->syntax_generation == buffer.syntax_generation())
        return;
    OutlineCacheEntry entry{{}, buffer.version(), buffer.language(), buffer.syntax_generation()};
    if (buffer.language() != Language::PlainText)
        entry.items = buffer_outline_items(buffer, cache.query_for(buffer.language())).value_or(std::vector<OutlineItem>{});
    cache.store(buffer.id(), std::move(entry));
}

std::optional<std::span<const OutlineItem>> outline_items_to_show(std::span<const OutlineItem> server_symbols,
                                                                  const SyntaxOutlineCache& cache,
                                                                  BufferId buffer_id) {
    if (!server_symbols.empty()) return server_symbols;
    if (const OutlineCacheEntry* e = cache.entry(buffer_id); e && !e->items.empty())
        return std::span<const OutlineItem>(e->items);
    return std::nullopt;
}

}  // namespace nembra::core

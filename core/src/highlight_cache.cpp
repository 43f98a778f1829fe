#include "core/src/highlight_cache.hpp"

#include <algorithm>

#include "core/src/compiled_once.hpp"

namespace nembra::core {
namespace {

CompiledOnce<LanguageHighlight>& highlight_configs() {
    static auto* configs = new CompiledOnce<LanguageHighlight>([](Language language) {
        std::shared_ptr<const LanguageHighlight> out;
        if (auto config = highlight_config_for_language(language))
            out = std::make_shared<const LanguageHighlight>(std::move(*config));
        return out;
    });  // never freed: detached compiles may still be finishing at exit
    return *configs;
}

}  // namespace

std::shared_ptr<const LanguageHighlight> shared_highlight_config(Language language) {
    if (language == Language::PlainText) return nullptr;
    return highlight_configs().wait(language);
}

std::shared_ptr<const LanguageHighlight> compiled_highlight_config(Language language) {
    if (language == Language::PlainText) return nullptr;
    return highlight_configs().ready(language);
}

const LanguageHighlight* HighlightConfigCache::config_for(Language language) {
    if (language == Language::PlainText) return nullptr;
    auto it = configs_.find(language);
    if (it != configs_.end()) return it->second.get();
    // Until its compile is done the language is drawn plain; only a compiled one is remembered.
    auto config = compiled_highlight_config(language);
    if (!config) return nullptr;
    return configs_.emplace(language, std::move(config)).first->second.get();
}

SharedSpans HighlightSpanCache::find(const SpanCacheKey& key) const {
    for (const auto& [k, spans] : entries_)
        if (k == key) return spans;
    return nullptr;
}

void HighlightSpanCache::insert(const SpanCacheKey& key, SharedSpans spans) {
    std::erase_if(entries_, [&](const auto& e) {
        return e.first.buffer_id == key.buffer_id &&
               (e.first.version != key.version || e.first.syntax_generation != key.syntax_generation || e.first.language != key.language || e.first == key);
    });
    if (entries_.size() >= kCapacity) entries_.erase(entries_.begin());
    entries_.emplace_back(key, std::move(spans));
}

SharedSpans visible_highlight_spans(HighlightCaches& caches, const Buffer& buffer, uint64_t start, uint64_t end) {
    static const SharedSpans kNone = std::make_shared<const std::vector<HighlightSpan>>();
    end = std::min(end, buffer.len_bytes());
    start = std::min(start, end);
    // A text that keeps no tree and waits for no parse (one with a line too long for a tree) is
    // drawn plain as it is: its language's query is not compiled for it, which would take a
    // megabyte and more while it runs.
    const std::optional<SyntaxTree>& syntax = buffer.syntax();
    if (!syntax || (!syntax->has_tree() && !buffer.syntax_parse_pending())) return kNone;
    const LanguageHighlight* config = caches.configs.config_for(buffer.language());
    if (!config) return kNone;
    const SpanCacheKey key{buffer.id(), buffer.version(), buffer.syntax_generation(), buffer.language(), start, end};
    if (SharedSpans hit = caches.spans.find(key)) return hit;
    auto spans = buffer.buffer_highlight_spans(*config, start, end);
    if (!spans) return kNone;
    SharedSpans shared = std::make_shared<const std::vector<HighlightSpan>>(std::move(*spans));
    caches.spans.insert(key, shared);
    return shared;
}

}  // namespace nembra::core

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

// Appends the spans of `from` cut to [lo, hi), joining a span that continues the last one.
void append_cut(std::vector<HighlightSpan>& out, const std::vector<HighlightSpan>& from, uint64_t lo, uint64_t hi) {
    for (const HighlightSpan& s : from) {
        const uint32_t a = static_cast<uint32_t>(std::max<uint64_t>(s.start, lo));
        const uint32_t b = static_cast<uint32_t>(std::min<uint64_t>(s.end, hi));
        if (a >= b) continue;
        if (!out.empty() && out.back().capture == s.capture && out.back().end == a) out.back().end = b;
        else out.push_back({s.capture, a, b});
    }
}

// The spans of [start, end) from those of an overlapping range of the same text and tree, with
// the bytes on either side of it queried alone, each piece cut to its bytes. A byte's spans come
// from the nodes that cover it, whichever range was queried, so the pieces meet as one query
// over the whole would.
std::optional<std::vector<HighlightSpan>> joined_spans(const Buffer& buffer, const LanguageHighlight& config,
                                                       uint64_t start, uint64_t end, const SpanCacheKey& have,
                                                       const std::vector<HighlightSpan>& have_spans) {
    std::vector<HighlightSpan> out;
    if (start < have.start) {
        auto before = buffer.buffer_highlight_spans(config, start, have.start);
        if (!before) return std::nullopt;
        append_cut(out, *before, start, have.start);
    }
    append_cut(out, have_spans, std::max(start, have.start), std::min(end, have.end));
    if (end > have.end) {
        auto after = buffer.buffer_highlight_spans(config, have.end, end);
        if (!after) return std::nullopt;
        append_cut(out, *after, have.end, end);
    }
    return out;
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

const std::pair<SpanCacheKey, SharedSpans>* HighlightSpanCache::overlapping(const SpanCacheKey& key) const {
    const std::pair<SpanCacheKey, SharedSpans>* best = nullptr;
    uint64_t best_overlap = 0;
    for (const auto& entry : entries_) {
        const SpanCacheKey& k = entry.first;
        if (k.buffer_id != key.buffer_id || k.version != key.version ||
            k.syntax_generation != key.syntax_generation || k.language != key.language)
            continue;
        const uint64_t lo = std::max(k.start, key.start), hi = std::min(k.end, key.end);
        if (hi > lo && hi - lo > best_overlap) {
            best = &entry;
            best_overlap = hi - lo;
        }
    }
    return best;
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
    std::optional<std::vector<HighlightSpan>> spans;
    if (const auto* near = caches.spans.overlapping(key)) {
        spans = joined_spans(buffer, *config, start, end, near->first, *near->second);
    } else if (auto whole = buffer.buffer_highlight_spans(*config, start, end)) {
        spans.emplace();
        append_cut(*spans, *whole, start, end);
    }
    if (!spans) return kNone;
    SharedSpans shared = std::make_shared<const std::vector<HighlightSpan>>(std::move(*spans));
    caches.spans.insert(key, shared);
    return shared;
}

}  // namespace nembra::core

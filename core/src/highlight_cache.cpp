#include "core/src/highlight_cache.hpp"

#include <algorithm>

#include "core/src/change_log.hpp"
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

// Where an offset of the text before `c` lands after it: offsets inside the replaced bytes go
// to the start of the new text (`to_end` false) or its end.
uint64_t moved_by(uint64_t at, const TextChange& c, bool to_end) {
    if (at >= c.old_end) return at - c.old_end + c.start + c.new_len;
    if (at <= c.start) return at;
    return to_end ? c.start + c.new_len : c.start;
}

// A cached list brought to the current text: its range and spans moved over the changes since,
// and the lines the changes touched (now), whose spans are taken again.
struct MovedSpans {
    uint64_t start = 0, end = 0;
    uint64_t dirty_start = 0, dirty_end = 0;  // empty when equal
    std::vector<HighlightSpan> spans;
};

std::optional<MovedSpans> moved_spans(const Buffer& buffer, const SpanCacheKey& have,
                                      const std::vector<HighlightSpan>& have_spans) {
    MovedSpans out{have.start, have.end, 0, 0, have_spans};
    if (have.version == buffer.version()) return out;
    const auto changes = buffer.changes_since(have.version);
    if (!changes) return std::nullopt;
    bool dirty = false;
    for (const TextChange& c : *changes) {
        std::vector<HighlightSpan> next;
        next.reserve(out.spans.size() + 1);
        for (const HighlightSpan& s : out.spans) {
            // The part before the change stays, the part after moves; the bytes of the change
            // lie in the dirty lines.
            if (s.start < c.start) next.push_back({s.capture, s.start, static_cast<uint32_t>(std::min<uint64_t>(s.end, c.start))});
            if (s.end > c.old_end) {
                const uint64_t from = moved_by(std::max<uint64_t>(s.start, c.old_end), c, false);
                next.push_back({s.capture, static_cast<uint32_t>(from), static_cast<uint32_t>(moved_by(s.end, c, true))});
            }
        }
        out.spans = std::move(next);
        out.start = moved_by(out.start, c, false);
        out.end = moved_by(out.end, c, true);
        if (dirty) {
            out.dirty_start = moved_by(out.dirty_start, c, false);
            out.dirty_end = moved_by(out.dirty_end, c, true);
        }
        const uint64_t lo = c.start, hi = c.start + c.new_len;
        out.dirty_start = dirty ? std::min(out.dirty_start, lo) : lo;
        out.dirty_end = dirty ? std::max(out.dirty_end, hi) : hi;
        dirty = true;
    }
    // Whole lines, the break after the last one included.
    const auto whole_lines = [&] {
        out.dirty_start = (buffer.line_to_byte(buffer.byte_to_line(ByteOffset{out.dirty_start}))).value();
        const LineIndex last = buffer.byte_to_line(ByteOffset{out.dirty_end});
        out.dirty_end = (last + 1 < buffer.end_line() ? buffer.line_to_byte(last + 1) : buffer.end_byte()).value();
    };
    whole_lines();
    // An edited Markdown host's inline tree is parsed again whole: its spans are taken again
    // over all its lines.
    if (const MarkdownTree* md = buffer.syntax() ? buffer.syntax()->markdown() : nullptr) {
        const uint64_t lo = out.dirty_start, hi = out.dirty_end;
        for (size_t k = md->first_inline_ending_after(static_cast<uint32_t>(lo > 0 ? lo - 1 : 0));
             k < md->inline_count() && md->inline_host_range(k).first <= hi; ++k) {
            out.dirty_start = std::min<uint64_t>(out.dirty_start, md->inline_host_range(k).first);
            out.dirty_end = std::max<uint64_t>(out.dirty_end, md->inline_host_range(k).second);
        }
        out.dirty_end = std::min(out.dirty_end, buffer.len_bytes());
        whole_lines();
    }
    return out;
}

// The spans of [start, end) from a moved cached list, with the bytes it lacks (outside its
// range, or in the dirty lines) queried alone, each piece cut to its bytes. A byte's spans come
// from the nodes that cover it, whichever range was queried, and an edit without a parse only
// moves those nodes, so the pieces meet as one query over the whole would. (A predicate on the
// text of a node reaching into the dirty lines is the exception, until the parse that follows.)
std::optional<std::vector<HighlightSpan>> joined_spans(const Buffer& buffer, const LanguageHighlight& config,
                                                       uint64_t start, uint64_t end, const MovedSpans& have) {
    // The pieces to query, in order and apart.
    std::vector<std::pair<uint64_t, uint64_t>> fresh;
    auto add = [&](uint64_t a, uint64_t b) {
        a = std::max(a, start);
        b = std::min(b, end);
        if (a >= b) return;
        if (!fresh.empty() && a <= fresh.back().second) fresh.back().second = std::max(fresh.back().second, b);
        else fresh.emplace_back(a, b);
    };
    if (start < have.start) add(start, have.start);
    if (have.dirty_start < have.dirty_end) add(have.dirty_start, have.dirty_end);
    if (end > have.end) add(have.end, end);
    if (fresh.size() == 1 && fresh.front() == std::pair{start, end}) return std::nullopt;  // nothing to reuse
    std::vector<HighlightSpan> out;
    uint64_t at = start;
    for (auto [a, b] : fresh) {
        append_cut(out, have.spans, at, a);
        auto part = buffer.buffer_highlight_spans(config, a, b);
        if (!part) return std::nullopt;
        append_cut(out, *part, a, b);
        at = b;
    }
    append_cut(out, have.spans, at, end);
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
    if (found_compiling(language)) return nullptr;
    auto config = compiled_highlight_config(language);
    if (!config) {
        compiling_.push_back(language);
        return nullptr;
    }
    return configs_.emplace(language, std::move(config)).first->second.get();
}

bool HighlightConfigCache::gives(Language language) const {
    if (language == Language::PlainText) return false;
    if (configs_.contains(language)) return true;
    if (found_compiling(language)) return false;
    // A compiled configuration stays compiled: `config_for` takes it in when asked.
    if (compiled_highlight_config(language)) return true;
    compiling_.push_back(language);
    return false;
}

bool HighlightConfigCache::found_compiling(Language language) const {
    return std::ranges::find(compiling_, language) != compiling_.end();
}

SharedSpans HighlightSpanCache::find(const SpanCacheKey& key) const {
    for (const auto& [k, spans] : entries_)
        if (k == key) return spans;
    return nullptr;
}

const std::pair<SpanCacheKey, SharedSpans>* HighlightSpanCache::base_for(const SpanCacheKey& key) const {
    const std::pair<SpanCacheKey, SharedSpans>* best = nullptr;
    uint64_t best_overlap = 0;
    for (const auto& entry : entries_) {
        const SpanCacheKey& k = entry.first;
        if (k.buffer_id != key.buffer_id || k.version > key.version || k.syntax_parses != key.syntax_parses ||
            k.language != key.language || (!k.syntax_current && k.syntax_kept_parses != key.syntax_kept_parses))
            continue;
        const uint64_t lo = std::max(k.start, key.start), hi = std::min(k.end, key.end);
        const uint64_t overlap = hi > lo ? hi - lo : 0;
        if (!best || k.version > best->first.version || (k.version == best->first.version && overlap > best_overlap)) {
            best = &entry;
            best_overlap = overlap;
        }
    }
    return best;
}

void HighlightSpanCache::insert(const SpanCacheKey& key, SharedSpans spans) {
    // A list made from a tree waiting for its parse (a frame drawn before a key's batch ends)
    // keeps the buffer's latest list from a parsed tree beside it: once the parse lands, the
    // waiting list is no base, and that one is.
    const std::pair<SpanCacheKey, SharedSpans>* parsed = nullptr;
    if (!key.syntax_current)
        for (const auto& e : entries_)
            if (e.first.buffer_id == key.buffer_id && e.first.language == key.language && e.first.syntax_current &&
                (!parsed || e.first.version >= parsed->first.version))
                parsed = &e;
    std::erase_if(entries_, [&](const auto& e) {
        return &e != parsed && e.first.buffer_id == key.buffer_id &&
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
    const SpanCacheKey key{buffer.id(),         buffer.version(), buffer.syntax_generation(),
                           buffer.syntax_parses(), buffer.syntax_kept_parses(), buffer.syntax_current(),
                           buffer.language(),   start,            end};
    if (SharedSpans hit = caches.spans.find(key)) return hit;
    std::optional<std::vector<HighlightSpan>> spans;
    if (const auto* base = caches.spans.base_for(key))
        if (auto moved = moved_spans(buffer, base->first, *base->second))
            spans = joined_spans(buffer, *config, start, end, *moved);
    if (!spans) {
        auto whole = buffer.buffer_highlight_spans(*config, start, end);
        if (!whole) return kNone;
        spans.emplace();
        append_cut(*spans, *whole, start, end);
    }
    SharedSpans shared = std::make_shared<const std::vector<HighlightSpan>>(std::move(*spans));
    caches.spans.insert(key, shared);
    return shared;
}

}  // namespace nembra::core

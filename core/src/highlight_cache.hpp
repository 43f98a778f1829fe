#pragma once
// What the run loop keeps for highlighting between frames: one compiled configuration per
// language for the whole session, and the span lists of the ranges drawn lately, so that a frame
// drawn again without an edit does not query the tree again.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/highlight.hpp"
#include "core/src/language.hpp"

namespace nembra::core {

// The one compiled configuration of a language for the whole process, shared by the UI thread
// and the workers (a compiled query is only read): compiled the first time any thread asks for
// it and never dropped, since spans name their captures by views into it. Nothing for plain
// text or a language without a query.
std::shared_ptr<const LanguageHighlight> shared_highlight_config(Language language);

// The same configuration without waiting: nothing while it is not compiled yet, its compile then
// started in the background (the background waker says when it is done). For the UI thread,
// whose frame never waits for a compile: a C++ query takes tens of milliseconds.
std::shared_ptr<const LanguageHighlight> compiled_highlight_config(Language language);

// The run loop's view of the shared configurations, remembered per language. A language found
// still compiling is answered plain until `look_again`, even once its compile is done: the frame
// whose facts found it so, and every pane of it, is then drawn plain, and what a frame was drawn
// with can be told after it is out.
class HighlightConfigCache {
public:
    // Nothing for plain text, a language without a query, or one still compiling.
    const LanguageHighlight* config_for(Language language);
    // Whether `config_for` gives the language its configuration; one found still compiling is
    // answered so by both until `look_again`.
    bool gives(Language language) const;
    // The languages found still compiling are looked for again.
    void look_again() { compiling_.clear(); }

private:
    bool found_compiling(Language language) const;
    std::map<Language, std::shared_ptr<const LanguageHighlight>> configs_;
    mutable std::vector<Language> compiling_;  // found still compiling since the last look
};

// Shared so that a list handed out stays valid while later lookups evict it.
using SharedSpans = std::shared_ptr<const std::vector<HighlightSpan>>;

struct SpanCacheKey {
    BufferId buffer_id;
    uint64_t version = 0;
    uint64_t syntax_generation = 0;  // a tree that lands later changes the spans, not the text
    uint64_t syntax_parses = 0;      // unchanged while edits only move the tree's nodes
    uint64_t syntax_kept_parses = 0;
    bool syntax_current = true;  // made from a tree with every edit parsed
    Language language = Language::PlainText;
    uint64_t start = 0;
    uint64_t end = 0;
    bool operator==(const SpanCacheKey&) const = default;
};

// The span lists of the last few (buffer, version, tree, language, range) keys. A buffer's
// version rises with every change, so an entry of an older version or tree is dropped as soon
// as a newer one of the same buffer comes in.
class HighlightSpanCache {
public:
    static constexpr size_t kCapacity = 16;

    SharedSpans find(const SpanCacheKey& key) const;
    // The entry of the same buffer, language and parse, of the key's version or an earlier one
    // (the latest), whose range overlaps the key's most, if any: a view scrolled by a few lines
    // needs only the lines it did not show, and one edited only the lines the edits touched.
    // (A Markdown parse that kept the blocks is no other parse for an entry made from a tree
    // with every edit parsed: the inline trees it redid are those of edits made after it.)
    const std::pair<SpanCacheKey, SharedSpans>* base_for(const SpanCacheKey& key) const;
    void insert(const SpanCacheKey& key, SharedSpans spans);
    size_t size() const { return entries_.size(); }

private:
    std::vector<std::pair<SpanCacheKey, SharedSpans>> entries_;  // oldest first
};

struct HighlightCaches {
    HighlightConfigCache configs;
    HighlightSpanCache spans;
};

// Spans of [start, end) of `buffer` (the range clamped to its text), from the cache when the
// buffer has not changed since the same range was asked for; a range that overlaps one asked for
// since the last change queries only the bytes that one did not cover, and so does one asked for
// after edits that only moved the tree's nodes (no parse since), with the edited lines queried
// again. The spans are cut to the range. Never null; empty for plain text
// or a buffer without a syntax tree. The capture names live as long as `caches`.
SharedSpans visible_highlight_spans(HighlightCaches& caches, const Buffer& buffer, uint64_t start, uint64_t end);

}  // namespace nembra::core

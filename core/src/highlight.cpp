/*
 * Compiles tree-sitter highlight queries and turns their captures into flat spans. A request runs
 * the main query over the syntax tree and, for Markdown, a second query over the inline trees that
 * meet the range, gathering the hits in one list. That list is sorted and swept once with a stack
 * of open captures, which settles nesting and ties. A Highlighter takes its configuration from the
 * shared cache and gives no spans when there is none.
 */
#include "core/src/highlight.hpp"

#include <algorithm>
#include <span>
#include <string>

#include "core/src/grammars.hpp"
#include "core/src/highlight_cache.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::core {

HighlightConfig compile_highlight_query(const TSLanguage* grammar, std::string_view text) {
    return compile_query(grammar, text, "bundled highlight query should always be valid for its own grammar");
}

std::optional<LanguageHighlight> highlight_config_for_language(Language language) {
    const TSLanguage* grammar = grammar_for(language);
    if (!grammar) return std::nullopt;
    std::string text = highlight_query_text(language);
    if (text.empty()) return std::nullopt;  // no query written for this grammar yet
    LanguageHighlight out{language, compile_highlight_query(grammar, text), std::nullopt};
    if (language == Language::Markdown) {
        const TSLanguage* inl = markdown_inline_grammar();
        // Without the inline grammar Markdown gets no configuration at all, rather than one that
        // covers only the main tree.
        if (!inl) return std::nullopt;
        out.inline_part = compile_highlight_query(inl, markdown_inline_highlight_query_text());
    }
    return out;
}

void run_highlight_query(const HighlightConfig& config, TSTree* tree, TextChunks text,
                         uint32_t start, uint32_t end, uint8_t layer, std::vector<CaptureHit>& out) {
    QueryCursorPtr cursor(ts_query_cursor_new());
    // The range selects matches that touch it but does not trim their nodes, so a hit may start
    // before `start` or end after `end`.
    ts_query_cursor_set_byte_range(cursor.get(), start, end);
    ts_query_cursor_exec(cursor.get(), config.query(), ts_tree_root_node(tree));
    TSQueryMatch m;
    const auto& names = config.capture_names();
    while (ts_query_cursor_next_match(cursor.get(), &m)) {
        // The tree-sitter library does not evaluate text predicates itself, so they are checked
        // here before a match counts.
        if (!config.predicates_hold(m, text)) continue;
        for (uint16_t i = 0; i < m.capture_count; ++i) {
            TSNode n = m.captures[i].node;
            out.push_back({names[m.captures[i].index], ts_node_start_byte(n), ts_node_end_byte(n),
                           m.pattern_index, layer});
        }
    }
}

std::vector<HighlightSpan> spans_from_hits(std::vector<CaptureHit> hits) {
    // Empty ranges have no byte to colour; with them gone, each entry pushed below ends after the
    // position it opens at.
    std::erase_if(hits, [](const CaptureHit& h) { return h.start >= h.end; });
    // At equal starts the longer range comes first, so an outer capture is on the stack before
    // those inside it. Equal ranges are ordered by layer, then pattern, and the last one wins.
    std::stable_sort(hits.begin(), hits.end(), [](const CaptureHit& a, const CaptureHit& b) {
        if (a.start != b.start) return a.start < b.start;
        if (a.end != b.end) return a.end > b.end;
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.pattern < b.pattern;
    });
    struct Open {
        std::string_view name;
        uint32_t start;
        uint32_t end;
    };
    // The innermost open capture is on top and names the bytes up to the next boundary. With A
    // over [0, 10) and B over [3, 5), the sweep emits A 0-3, B 3-5, A 5-10.
    std::vector<Open> stack;
    std::vector<HighlightSpan> raw;
    size_t i = 0;
    uint32_t p = 0;
    // Needs an open entry whenever `b` lies past `p`, since the top of the stack names the emitted
    // piece.
    auto close_to = [&](uint32_t b) {
        uint32_t boundary = p;
        if (b > p) {
            raw.push_back({stack.back().name, p, b});
            boundary = b;
        }
        // Entries ending at the boundary close; so do any that end before it, which only a
        // partial overlap could leave behind, so that the sweep always moves on.
        while (!stack.empty() && stack.back().end <= boundary) stack.pop_back();
        p = boundary;
    };
    for (;;) {
        if (i < hits.size()) {
            // With nothing open the sweep jumps to the next hit, and the gap gets no span.
            if (stack.empty()) p = std::max(p, hits[i].start);
            else close_to(std::min(stack.back().end, hits[i].start));
            while (i < hits.size() && hits[i].start == p) {
                // A hit on the same range as the top renames it instead of nesting, which is how
                // an inline capture beats a main one.
                if (!stack.empty() && stack.back().start == p && stack.back().end == hits[i].end)
                    stack.back().name = hits[i].capture;
                else
                    stack.push_back({hits[i].capture, p, hits[i].end});
                ++i;
            }
        } else {
            if (stack.empty()) break;
            close_to(stack.back().end);
        }
    }
    std::vector<HighlightSpan> merged;
    merged.reserve(raw.size());
    for (const HighlightSpan& s : raw) {
        // Rejoins pieces split by a nested capture of the same name: 0-3, 3-5 and 5-10 become
        // 0-10.
        if (!merged.empty() && merged.back().capture == s.capture && merged.back().end == s.start)
            merged.back().end = s.end;
        else
            merged.push_back(s);
    }
    return merged;
}

std::vector<HighlightSpan> collect_highlight_spans(const LanguageHighlight& config,
                                                   const SyntaxTree& tree, TextChunks text,
                                                   uint32_t start, uint32_t end) {
    if (!tree.has_tree()) return {};
    std::vector<CaptureHit> hits;
    run_highlight_query(config.main, tree.main_tree(), text, start, end, 0, hits);
    // Inline hits go in as layer 1, and stopping at the first host that starts at or past `end`
    // relies on hosts being in text order.
    if (const MarkdownTree* md = tree.markdown(); md && config.inline_part) {
        for (size_t k = md->first_inline_ending_after(start);
             k < md->inline_count() && md->inline_host_range(k).first < end; ++k)
            if (TSTree* inline_tree = md->inline_tree(k, text))
                run_highlight_query(*config.inline_part, inline_tree, text, start, end, 1, hits);
    }
    return spans_from_hits(std::move(hits));
}

Highlighter new_highlighter(std::optional<Language> language) { return Highlighter(language); }

Highlighter::Highlighter(std::optional<Language> language)
    : language_(language.value_or(Language::PlainText)) {
    config_ = shared_highlight_config(language_);
}

std::vector<HighlightSpan> Highlighter::spans(const SyntaxTree& tree, TextChunks text,
                                              uint32_t start, uint32_t end) const {
    if (!config_) return {};
    return collect_highlight_spans(*config_, tree, text, start, end);
}

}  // namespace nembra::core

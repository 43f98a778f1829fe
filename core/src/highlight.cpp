#include "core/src/highlight.hpp"

#include <algorithm>
#include <span>
#include <string>

#include "core/src/grammars.hpp"
#include "core/src/regex.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::core {

struct QueryPredicate {
    enum class Kind { Eq, Match, AnyOf } kind;
    bool negated = false;
    uint32_t capture = 0;
    std::optional<uint32_t> other_capture;  // #eq? between two captures
    std::vector<std::string> values;        // literal(s)
    std::optional<Regex> regex;
};

namespace {

std::string_view string_value(const TSQuery* q, uint32_t id) {
    uint32_t len = 0;
    const char* s = ts_query_string_value_for_id(q, id, &len);
    return {s, len};
}

[[noreturn]] void bad_query(std::string_view detail) {
    static std::string msg;  // the abort path only
    msg = "bundled highlight query should always be valid for its own grammar: ";
    msg += detail;
    platform::invariant_failure(msg);
}

Regex compile_regex(std::string_view pattern) {
    auto regex = Regex::compile(pattern);
    if (!regex) bad_query("bad regular expression " + std::string(pattern));
    return std::move(*regex);
}

// Text predicates by pattern; #is-not?, other predicates and directives are ignored.
std::vector<std::vector<QueryPredicate>> read_predicates(const TSQuery* q) {
    std::vector<std::vector<QueryPredicate>> all(ts_query_pattern_count(q));
    for (uint32_t p = 0; p < all.size(); ++p) {
        uint32_t n = 0;
        const TSQueryPredicateStep* steps = ts_query_predicates_for_pattern(q, p, &n);
        for (uint32_t i = 0; i < n;) {
            uint32_t j = i;
            while (j < n && steps[j].type != TSQueryPredicateStepTypeDone) ++j;
            std::span<const TSQueryPredicateStep> pred(steps + i, j - i);
            i = j + 1;
            if (pred.empty() || pred[0].type != TSQueryPredicateStepTypeString) continue;
            std::string_view name = string_value(q, pred[0].value_id);
            QueryPredicate qp;
            if (name == "eq?" || name == "not-eq?") qp.kind = QueryPredicate::Kind::Eq;
            else if (name == "match?" || name == "not-match?") qp.kind = QueryPredicate::Kind::Match;
            else if (name == "any-of?" || name == "not-any-of?") qp.kind = QueryPredicate::Kind::AnyOf;
            else continue;
            qp.negated = name.starts_with("not-");
            if (pred.size() < 3 || pred[1].type != TSQueryPredicateStepTypeCapture)
                bad_query("predicate #" + std::string(name) + " needs a capture and a value");
            qp.capture = pred[1].value_id;
            for (size_t k = 2; k < pred.size(); ++k) {
                if (pred[k].type == TSQueryPredicateStepTypeCapture &&
                    qp.kind == QueryPredicate::Kind::Eq && pred.size() == 3)
                    qp.other_capture = pred[k].value_id;
                else if (pred[k].type == TSQueryPredicateStepTypeString)
                    qp.values.emplace_back(string_value(q, pred[k].value_id));
                else
                    bad_query("predicate #" + std::string(name) + " has a bad argument");
            }
            if (qp.kind != QueryPredicate::Kind::AnyOf && !qp.other_capture && qp.values.size() != 1)
                bad_query("predicate #" + std::string(name) + " takes one value");
            if (qp.kind == QueryPredicate::Kind::Match) qp.regex = compile_regex(qp.values[0]);
            all[p].push_back(std::move(qp));
        }
    }
    return all;
}

bool regex_finds(const Regex& regex, std::string_view text) {
    RegexMatcher matcher(regex);
    // Invalid UTF-8 in a node never matches a character; a limit hit counts as no match, since
    // colouring has no error path.
    auto found = matcher.find(text, 0);
    return found && *found;
}

// A node's text, joined across chunks.
std::string node_text(TSNode n, TextChunks text) {
    std::string out;
    ChunkReader(text).append(ts_node_start_byte(n), std::min<size_t>(ts_node_end_byte(n), text.size()), out);
    return out;
}

}  // namespace

HighlightConfig::HighlightConfig(QueryPtr query, std::vector<std::vector<QueryPredicate>> preds)
    : query_(std::move(query)), predicates_(std::move(preds)) {
    uint32_t n = ts_query_capture_count(query_.get());
    names_.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t len = 0;
        const char* s = ts_query_capture_name_for_id(query_.get(), i, &len);
        names_.emplace_back(s, len);
    }
}
HighlightConfig::HighlightConfig(HighlightConfig&&) noexcept = default;
HighlightConfig& HighlightConfig::operator=(HighlightConfig&&) noexcept = default;
HighlightConfig::~HighlightConfig() = default;

bool HighlightConfig::predicates_hold(const TSQueryMatch& m, TextChunks text) const {
    for (const QueryPredicate& p : predicates_[m.pattern_index]) {
        std::optional<std::string> other;
        if (p.other_capture) {
            for (uint16_t i = 0; i < m.capture_count; ++i)
                if (m.captures[i].index == *p.other_capture) {
                    other = node_text(m.captures[i].node, text);
                    break;
                }
            if (!other) continue;
        }
        for (uint16_t i = 0; i < m.capture_count; ++i) {
            if (m.captures[i].index != p.capture) continue;
            std::string t = node_text(m.captures[i].node, text);
            bool hit = false;
            switch (p.kind) {
                case QueryPredicate::Kind::Eq: hit = t == (other ? *other : p.values[0]); break;
                case QueryPredicate::Kind::Match: hit = regex_finds(*p.regex, t); break;
                case QueryPredicate::Kind::AnyOf:
                    hit = std::find(p.values.begin(), p.values.end(), t) != p.values.end();
                    break;
            }
            if (hit == p.negated) return false;
        }
    }
    return true;
}

HighlightConfig compile_highlight_query(const TSLanguage* grammar, std::string_view text) {
    uint32_t offset = 0;
    TSQueryError err = TSQueryErrorNone;
    QueryPtr q(ts_query_new(grammar, text.data(), static_cast<uint32_t>(text.size()), &offset, &err));
    if (!q) {
        size_t line = 1 + std::count(text.begin(), text.begin() + offset, '\n');
        bad_query("error " + std::to_string(err) + " at line " + std::to_string(line) + ": " +
                  std::string(text.substr(offset, 40)));
    }
    auto preds = read_predicates(q.get());
    return HighlightConfig(std::move(q), std::move(preds));
}

std::optional<LanguageHighlight> highlight_config_for_language(Language language) {
    const TSLanguage* grammar = grammar_for(language);
    if (!grammar) return std::nullopt;
    std::string text = highlight_query_text(language);
    if (text.empty()) return std::nullopt;  // no query written for this grammar yet
    LanguageHighlight out{language, compile_highlight_query(grammar, text), std::nullopt};
    if (language == Language::Markdown) {
        const TSLanguage* inl = markdown_inline_grammar();
        if (!inl) return std::nullopt;
        out.inline_part = compile_highlight_query(inl, markdown_inline_highlight_query_text());
    }
    return out;
}

void run_highlight_query(const HighlightConfig& config, TSTree* tree, TextChunks text,
                         uint32_t start, uint32_t end, uint8_t layer, std::vector<CaptureHit>& out) {
    QueryCursorPtr cursor(ts_query_cursor_new());
    ts_query_cursor_set_byte_range(cursor.get(), start, end);
    ts_query_cursor_exec(cursor.get(), config.query(), ts_tree_root_node(tree));
    TSQueryMatch m;
    const auto& names = config.capture_names();
    while (ts_query_cursor_next_match(cursor.get(), &m)) {
        if (!config.predicates_hold(m, text)) continue;
        for (uint16_t i = 0; i < m.capture_count; ++i) {
            TSNode n = m.captures[i].node;
            out.push_back({names[m.captures[i].index], ts_node_start_byte(n), ts_node_end_byte(n),
                           m.pattern_index, layer});
        }
    }
}

std::vector<HighlightSpan> spans_from_hits(std::vector<CaptureHit> hits) {
    std::erase_if(hits, [](const CaptureHit& h) { return h.start >= h.end; });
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
    std::vector<Open> stack;
    std::vector<HighlightSpan> raw;
    size_t i = 0;
    uint32_t p = 0;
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
            if (stack.empty()) p = std::max(p, hits[i].start);
            else close_to(std::min(stack.back().end, hits[i].start));
            while (i < hits.size() && hits[i].start == p) {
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
    if (const MarkdownTree* md = tree.markdown(); md && config.inline_part) {
        for (size_t k = md->first_inline_ending_after(start);
             k < md->inline_count() && md->inline_host_range(k).first < end; ++k)
            run_highlight_query(*config.inline_part, md->inline_tree(k), text, start, end, 1, hits);
    }
    return spans_from_hits(std::move(hits));
}

Highlighter new_highlighter(std::optional<Language> language) { return Highlighter(language); }

Highlighter::Highlighter(std::optional<Language> language)
    : language_(language.value_or(Language::PlainText)) {
    if (language_ != Language::PlainText) config_ = highlight_config_for_language(language_);
}

std::vector<HighlightSpan> Highlighter::spans(const SyntaxTree& tree, TextChunks text,
                                              uint32_t start, uint32_t end) const {
    if (!config_) return {};
    return collect_highlight_spans(*config_, tree, text, start, end);
}

}  // namespace nembra::core

/*
 * Turns tree-sitter query text into a CompiledQuery and decides, for one match at a time, whether
 * its text predicates hold. compile_query runs new_query and then read_predicates, which files
 * predicates under their pattern's index; predicates_hold later finds them by the match's
 * pattern_index and reads node text out of the chunks. In that path a query that does not compile
 * or a malformed predicate ends in bad_query, which aborts, so predicates_hold relies on the shape
 * of what was stored. new_query itself reports failure to its caller instead.
 */
#include "core/src/text_query.hpp"

#include <algorithm>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "core/src/regex.hpp"
#include "platform/src/free_memory.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::core {

// Its shape is settled while reading: Eq has either other_capture or exactly one value, Match has
// one value and its compiled regex, and AnyOf has one value or more. predicates_hold dereferences
// regex and takes values[0] on the strength of that.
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

// Does not return, so callers go on to use the query, regex or argument after their check without
// an else branch.
[[noreturn]] void bad_query(std::string_view sentence, std::string_view detail) {
    static std::string msg;  // the abort path only
    msg = sentence;
    msg += ": ";
    msg += detail;
    platform::invariant_failure(msg);
}

Regex compile_regex(std::string_view pattern, std::string_view sentence) {
    auto regex = Regex::compile(pattern);
    if (!regex) bad_query(sentence, "bad regular expression " + std::string(pattern));
    return std::move(*regex);
}

// Text predicates by pattern; #is-not?, other predicates and directives are ignored.
std::vector<std::vector<QueryPredicate>> read_predicates(const TSQuery* q, std::string_view sentence) {
    // One slot for each pattern, empty when it has no predicates, so that a match's pattern_index
    // can be used as the index directly.
    std::vector<std::vector<QueryPredicate>> all(ts_query_pattern_count(q));
    for (uint32_t p = 0; p < all.size(); ++p) {
        uint32_t n = 0;
        // The steps of all predicates of a pattern come as one flat list, each predicate closed by
        // a Done step. `(#eq? @a "x")` arrives as String, Capture, String, Done: j stops at 3,
        // pred spans 3 steps and i moves on to 4.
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
            // Three steps are the least that makes sense: the name, the capture under test and one
            // argument.
            if (pred.size() < 3 || pred[1].type != TSQueryPredicateStepTypeCapture)
                bad_query(sentence, "predicate #" + std::string(name) + " needs a capture and a value");
            qp.capture = pred[1].value_id;
            // A capture is accepted as an argument only for Eq and only as the sole one;
            // elsewhere, as in `#any-of? @a @b`, it falls through to bad_query.
            for (size_t k = 2; k < pred.size(); ++k) {
                if (pred[k].type == TSQueryPredicateStepTypeCapture &&
                    qp.kind == QueryPredicate::Kind::Eq && pred.size() == 3)
                    qp.other_capture = pred[k].value_id;
                else if (pred[k].type == TSQueryPredicateStepTypeString)
                    qp.values.emplace_back(string_value(q, pred[k].value_id));
                else
                    bad_query(sentence, "predicate #" + std::string(name) + " has a bad argument");
            }
            // AnyOf needs no check here, since the size test above already gave it at least one
            // value.
            if (qp.kind != QueryPredicate::Kind::AnyOf && !qp.other_capture && qp.values.size() != 1)
                bad_query(sentence, "predicate #" + std::string(name) + " takes one value");
            // Compiled once per predicate, so that matching many nodes does not compile the
            // pattern again.
            if (qp.kind == QueryPredicate::Kind::Match) qp.regex = compile_regex(qp.values[0], sentence);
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
    // The end is clamped to the text's size, so a node reaching past the text is cut there.
    ChunkReader(text).append(ts_node_start_byte(n), std::min<size_t>(ts_node_end_byte(n), text.size()), out);
    return out;
}

}  // namespace

CompiledQuery::CompiledQuery(QueryPtr query, std::vector<std::vector<QueryPredicate>> preds)
    : query_(std::move(query)), predicates_(std::move(preds)) {
    // Read through query_, because the parameter has already been moved from.
    uint32_t n = ts_query_capture_count(query_.get());
    names_.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t len = 0;
        const char* s = ts_query_capture_name_for_id(query_.get(), i, &len);
        names_.emplace_back(s, len);
    }
}
// These are defaulted here rather than in the header because destroying or moving the predicate
// vectors needs QueryPredicate complete, and the header only declares it.
CompiledQuery::CompiledQuery(CompiledQuery&&) noexcept = default;
CompiledQuery& CompiledQuery::operator=(CompiledQuery&&) noexcept = default;
CompiledQuery::~CompiledQuery() = default;

// A conjunction: the first failing node of any predicate settles the answer. Each node captured
// under p.capture must pass, and a predicate whose capture is absent from the match counts as
// held.
bool CompiledQuery::predicates_hold(const TSQueryMatch& m, TextChunks text) const {
    for (const QueryPredicate& p : predicates_[m.pattern_index]) {
        std::optional<std::string> other;
        // The other side of a two-capture Eq is the text of the first node under that capture;
        // when the match has none, the predicate is skipped.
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
            // Covers both senses at once: for `#not-eq? @a "x"` a node reading x gives hit ==
            // negated == true and fails, while for `#eq?` a node reading y gives false == false
            // and fails too.
            if (hit == p.negated) return false;
        }
    }
    return true;
}

QueryPtr new_query(const TSLanguage* grammar, std::string_view text, uint32_t* offset, TSQueryError* error) {
    static std::mutex one_at_a_time;
    std::lock_guard lock(one_at_a_time);
    QueryPtr q(ts_query_new(grammar, text.data(), static_cast<uint32_t>(text.size()), offset, error));
    // Runs while the lock is still held, and after a failed compile as well.
    platform::return_free_memory();
    return q;
}

CompiledQuery compile_query(const TSLanguage* grammar, std::string_view text,
                            std::string_view failure_sentence) {
    uint32_t offset = 0;
    TSQueryError err = TSQueryErrorNone;
    QueryPtr q = new_query(grammar, text, &offset, &err);
    if (!q) {
        size_t line = 1 + std::count(text.begin(), text.begin() + offset, '\n');
        bad_query(failure_sentence, "error " + std::to_string(err) + " at line " + std::to_string(line) +
                                        ": " + std::string(text.substr(offset, 40)));
    }
    // Kept as its own statement before the move: within one call's arguments the order is
    // unspecified, and q could already be empty when read.
    auto preds = read_predicates(q.get(), failure_sentence);
    return CompiledQuery(std::move(q), std::move(preds));
}

// The newline keeps a comment on the last line of `first` from swallowing the start of `second`.
std::string join_query_texts(std::string_view first, std::string_view second) {
    std::string s(first);
    s += '\n';
    s += second;
    return s;
}

}  // namespace nembra::core

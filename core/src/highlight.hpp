#pragma once
// Highlight queries compiled per language, and the flat, sorted, non-overlapping spans that
// the renderer colours.

#include <tree_sitter/api.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/src/highlight_span.hpp"
#include "core/src/language.hpp"
#include "core/src/syntax.hpp"
#include "core/src/text_query.hpp"
#include "core/src/text_chunks.hpp"
#include "core/src/ts_handles.hpp"

namespace nembra::core {

// One compiled highlight query and its capture names by capture index.
using HighlightConfig = CompiledQuery;

// A language's highlighting: the main query and, for Markdown, the inline one.
struct LanguageHighlight {
    Language language;
    HighlightConfig main;
    std::optional<HighlightConfig> inline_part;
};

// Compiles `text` for `grammar`; a built-in query that does not compile aborts.
HighlightConfig compile_highlight_query(const TSLanguage* grammar, std::string_view text);

// The query text of a language as compiled (joins and rewrites applied); empty for plain text.
std::string highlight_query_text(Language language);
std::string markdown_inline_highlight_query_text();

// Compiles anew on every call: callers keep the result. Nothing for plain text or a language
// whose grammar is not linked.
std::optional<LanguageHighlight> highlight_config_for_language(Language language);

struct CaptureHit {
    std::string_view capture;
    uint32_t start;
    uint32_t end;
    uint32_t pattern;
    uint8_t layer;  // 0 main tree, 1 Markdown inline tree
};

// Captures of one query over one tree, restricted to [start, end), in match order.
void run_highlight_query(const HighlightConfig& config, TSTree* tree, TextChunks text,
                         uint32_t start, uint32_t end, uint8_t layer, std::vector<CaptureHit>& out);

// Spans of [start, end): innermost capture wins, the later of captures on the same range wins,
// spans crossing the range are kept whole.
std::vector<HighlightSpan> collect_highlight_spans(const LanguageHighlight& config,
                                                   const SyntaxTree& tree, TextChunks text,
                                                   uint32_t start, uint32_t end);

// Sorts and sweeps raw hits into spans (exposed for tests of the tie rules).
std::vector<HighlightSpan> spans_from_hits(std::vector<CaptureHit> hits);

// A language's configuration, or none for plain text.
class Highlighter {
public:
    explicit Highlighter(std::optional<Language> language);
    Language language() const { return language_; }
    const LanguageHighlight* config() const { return config_.get(); }
    std::vector<HighlightSpan> spans(const SyntaxTree& tree, TextChunks text,
                                     uint32_t start, uint32_t end) const;

private:
    Language language_;
    std::shared_ptr<const LanguageHighlight> config_;  // the process-wide one, compiled once
};

Highlighter new_highlighter(std::optional<Language> language);

}  // namespace nembra::core

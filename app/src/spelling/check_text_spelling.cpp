/*
 * Turns a text and its byte ranges into a list of misspellings. Each usable range is cut into
 * candidate words by the splitter its kind calls for, and each candidate goes through the word
 * test with its offset already moved to the whole text. The capture functions supply such ranges
 * for source code, from highlight spans.
 */
#include "app/src/spelling/check_text_spelling.hpp"

#include <array>

namespace nembra::app {
namespace {

// A UTF-8 continuation byte has the top bits 10, so offset 1 of "é" (C3 A9) is refused. The end of
// the text is tested first because there is no byte to read there.
bool on_boundary(std::string_view text, std::uint64_t at) {
    return at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

}  // namespace

std::vector<Misspelling> check_text_spelling(const DictionaryCheck& dictionary_accepts,
                                             const SpellWordSet& global_words, const SpellWordSet& workspace_words,
                                             std::string_view text,
                                             const std::optional<std::vector<SpellRange>>& ranges) {
    const std::vector<SpellRange> whole = {SpellRange{0, text.size(), SpellRangeKind::Text}};
    std::vector<Misspelling> out;
    for (const SpellRange& range : ranges ? *ranges : whole) {
        // Must come before the boundary test, which indexes the text at both offsets.
        if (range.end < range.start || range.end > text.size()) continue;
        if (!on_boundary(text, range.start) || !on_boundary(text, range.end)) continue;
        const std::string_view slice = text.substr(range.start, range.end - range.start);
        const std::vector<SpellCandidate> words =
            range.kind == SpellRangeKind::Text ? text_spell_words(slice) : split_identifier_words(slice);
        for (SpellCandidate word : words) {
            // Splitters count from the slice: a word at 3 in a range starting at 40 becomes 43.
            word.offset += range.start;
            if (auto bad = is_misspelled_word(word, global_words, workspace_words, dictionary_accepts)) {
                const std::uint64_t start = bad->offset;
                out.push_back(Misspelling{std::move(bad->word), start, start + word.text.size()});
                if (out.size() >= kMaxMisspellings) return out;
            }
        }
    }
    return out;
}

std::optional<SpellRange> spell_range_for_capture(std::string_view capture, std::uint64_t start, std::uint64_t end,
                                                  bool identifiers) {
    if (capture == "comment" || capture.starts_with("comment.")) return SpellRange{start, end, SpellRangeKind::Text};
    if (!identifiers || capture.ends_with(".builtin")) return std::nullopt;
    static constexpr std::array<std::string_view, 10> kNames = {"type",     "label",     "module",   "constant",
                                                                "function", "property",  "variable", "attribute",
                                                                "namespace", "constructor"};
    // "function.method" is matched as "function"; without a dot the whole name is compared.
    const std::string_view first = capture.substr(0, capture.find('.'));
    for (std::string_view name : kNames)
        if (first == name) return SpellRange{start, end, SpellRangeKind::Identifier};
    return std::nullopt;
}

std::vector<SpellRange> spell_ranges_from_spans(std::span<const core::HighlightSpan> spans, bool identifiers) {
    std::vector<SpellRange> out;
    for (const core::HighlightSpan& span : spans)
        if (auto range = spell_range_for_capture(span.capture, span.start, span.end, identifiers)) out.push_back(*range);
    return out;
}

}  // namespace nembra::app

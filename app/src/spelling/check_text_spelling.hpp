#pragma once
// Checking one text: the byte ranges to look at, cut into words, each word through the word
// test. Pure; the spell-check worker is its only caller.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/src/spelling/misspelled_word.hpp"
#include "app/src/view/misspelling.hpp"
#include "core/src/highlight.hpp"

namespace nembra::app {

enum class SpellRangeKind : std::uint8_t {
    Text,        // prose: Unicode word segmentation
    Identifier,  // split at case changes and separators
};

struct SpellRange {
    std::uint64_t start = 0;
    std::uint64_t end = 0;  // exclusive
    SpellRangeKind kind = SpellRangeKind::Text;
    friend bool operator==(const SpellRange&, const SpellRange&) = default;
};

// A check reports at most this many words; the rest of the text is not examined.
inline constexpr std::size_t kMaxMisspellings = 50000;

// No ranges: the whole text as one Text range. A range that is reversed, reaches past the end
// or cuts a character is skipped.
std::vector<Misspelling> check_text_spelling(const DictionaryCheck& dictionary_accepts,
                                             const SpellWordSet& global_words, const SpellWordSet& workspace_words,
                                             std::string_view text,
                                             const std::optional<std::vector<SpellRange>>& ranges);

// Which highlight captures are checked: comments as text, and with `identifiers` the names of
// types, functions, variables and the like (not built-in ones) as identifiers.
std::optional<SpellRange> spell_range_for_capture(std::string_view capture, std::uint64_t start, std::uint64_t end,
                                                  bool identifiers);
// The ranges of a source buffer from its highlight spans, in span order.
std::vector<SpellRange> spell_ranges_from_spans(std::span<const core::HighlightSpan> spans, bool identifiers);

}  // namespace nembra::app

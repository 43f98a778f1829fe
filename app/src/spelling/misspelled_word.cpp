/*
 * Judges one candidate by its own characters first, then by the personal sets, and asks the
 * dictionary last, so a word settled earlier costs no dictionary call.
 */
#include "app/src/spelling/misspelled_word.hpp"

#include "core/src/unicode.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {

std::optional<MisspelledWord> is_misspelled_word(SpellCandidate candidate, const SpellWordSet& global_words,
                                                 const SpellWordSet& workspace_words,
                                                 const DictionaryCheck& dictionary_accepts) {
    const std::string_view word = candidate.text;
    if (word.empty() || word.size() > kMaxSpellWordBytes) return std::nullopt;
    std::size_t characters = 0;
    bool all_capitals = true;
    for (std::size_t i = 0; i < word.size();) {
        const auto d = core::decode_utf8(word, i);
        if (!is_spell_word_character(d.code_point)) return std::nullopt;
        all_capitals = all_capitals && is_spell_capital(d.code_point);
        ++characters;
        i += d.length;
    }
    // Code points are counted, not bytes: "é" is two bytes but one character, so it is not
    // reported.
    if (characters < 2 || all_capitals) return std::nullopt;
    // The sets are searched in lower case, while the dictionary gets the word as written.
    const std::string lower = core::to_lower(word);
    if (global_words.contains(lower) || workspace_words.contains(lower)) return std::nullopt;
    if (dictionary_accepts(word)) return std::nullopt;
    return MisspelledWord{std::string(word), candidate.offset};
}

}  // namespace nembra::app

#include "app/src/spelling/misspelled_word.hpp"

#include "core/src/unicode.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

constexpr std::size_t kMaxWordBytes = 128;

bool is_word_character(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    if (c == U'\'' || c == U'\u2019') return true;
    return c >= 0xAA && core::is_alphabetic(c);
}

bool is_capital(char32_t c) { return (c >= 'A' && c <= 'Z') || core::is_upper(c); }

}  // namespace

std::optional<MisspelledWord> is_misspelled_word(SpellCandidate candidate, const PersonalWords& global_words,
                                                 const PersonalWords& workspace_words,
                                                 const DictionaryCheck& dictionary_accepts) {
    const std::string_view word = candidate.text;
    if (word.empty() || word.size() > kMaxWordBytes) return std::nullopt;
    std::size_t characters = 0;
    bool all_capitals = true;
    for (std::size_t i = 0; i < word.size();) {
        const auto d = core::decode_utf8(word, i);
        if (!is_word_character(d.code_point)) return std::nullopt;
        all_capitals = all_capitals && is_capital(d.code_point);
        ++characters;
        i += d.length;
    }
    if (characters < 2 || all_capitals) return std::nullopt;
    const std::string lower = core::to_lower(word);
    if (global_words.contains(lower) || workspace_words.contains(lower)) return std::nullopt;
    if (dictionary_accepts(word)) return std::nullopt;
    return MisspelledWord{std::string(word), candidate.offset};
}

}  // namespace nembra::app

#pragma once
// What counts as a word for spell checking, shared by the checker and the personal
// dictionaries: word characters, personal words, and the two ways a text is cut into words
// (Unicode word segmentation for prose, case and separator breaks inside identifiers).

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nembra::app {

using SpellWordSet = std::set<std::string>;

inline constexpr std::size_t kMaxSpellWordBytes = 128;
// Each personal set holds at most this many words.
inline constexpr std::size_t kPersonalWordLimit = 10000;

struct SpellCandidate {
    std::string_view text;
    std::uint64_t offset = 0;  // byte offset of the word in its text
    friend bool operator==(const SpellCandidate&, const SpellCandidate&) = default;
};

// A letter (the Alphabetic property), the apostrophe or the right single quotation mark.
bool is_spell_word_character(char32_t c);
// ASCII A-Z or the Uppercase property.
bool is_spell_capital(char32_t c);
// 1 to 128 bytes of valid UTF-8, word characters only.
bool is_personal_word(std::string_view word);

// At most `limit` of the personal words of `words`, lower-cased; the others are dropped.
SpellWordSet filter_personal_words(const SpellWordSet& words, std::size_t limit);

// The word segments of a text that hold at least one letter or digit, with their offsets.
std::vector<SpellCandidate> text_spell_words(std::string_view text);

// Runs of letters, split before a capital that follows a small letter and before the last
// capital of a run of capitals followed by a small letter: parseXMLResponse gives parse, XML,
// Response; snake_case gives snake, case.
std::vector<SpellCandidate> split_identifier_words(std::string_view text);

}  // namespace nembra::app

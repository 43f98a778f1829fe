#pragma once
// The test by which the spell checker decides that one word it cut from a text is misspelled.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/src/spelling/spell_words.hpp"

namespace nembra::app {

struct MisspelledWord {
    std::string word;
    uint64_t offset = 0;
    friend bool operator==(const MisspelledWord&, const MisspelledWord&) = default;
};

// Whether the dictionary accepts a word as written.
using DictionaryCheck = std::function<bool(std::string_view)>;

// The word, when it is 1 to 128 bytes of at least two letters (apostrophes allowed), not all in
// capitals, absent from both personal sets in lower case, and rejected by the dictionary.
std::optional<MisspelledWord> is_misspelled_word(SpellCandidate candidate, const SpellWordSet& global_words,
                                                 const SpellWordSet& workspace_words,
                                                 const DictionaryCheck& dictionary_accepts);

}  // namespace nembra::app

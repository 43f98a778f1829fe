#pragma once
// A picker query cut into fuzzy atoms. Every atom is lower-cased; each one decides on its own
// whether diacritics in the text are folded to plain letters (smart normalisation).

#include <string>
#include <string_view>
#include <vector>

namespace nembra::core {

struct FuzzyAtom {
    std::u32string chars;   // lower-cased code points
    bool normalize = true;  // fold diacritics of the text: no character of the atom has one
    bool ascii = true;      // every character is ASCII (the fast path applies)
    friend bool operator==(const FuzzyAtom&, const FuzzyAtom&) = default;
};

// Atoms are cut at spaces; a backslash directly before a space keeps that space in the atom.
// Empty atoms are dropped; no other character is special.
std::vector<FuzzyAtom> parse_fuzzy_query(std::string_view query);

// The plain Latin letter a letter with diacritics (or a stroke) stands for, else `cp` itself.
char32_t fold_diacritic(char32_t cp);
// Simple lower-case mapping of one code point.
char32_t fold_case(char32_t cp);

}  // namespace nembra::core

#pragma once
// The picker's fuzzy matcher: an atom matches when its characters occur in the text in order,
// case ignored. The best alignment is scored: 16 per matched character plus a bonus for where
// it stands (10 at the start or after whitespace, 9 after one of "/,:;|", 8 after another
// non-word character, 5 at a camelCase hump or the first digit of a number; the first character
// of the atom counts its bonus twice, a consecutive run keeps at least the bonus of its first
// character), less 3 for opening a gap and 1 for every further skipped character.
//
// Texts are seen as characters: the bytes of an all-ASCII text, otherwise its grapheme clusters,
// each counted once by its first code point. Positions count those characters.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/src/picker/fuzzy_query.hpp"

namespace nembra::core {

// Scratch memory of the matcher, reused from one text to the next. Not thread-safe: one per
// picker (or per thread).
class FuzzyMatcher {
public:
    // The sum of the atom scores when every atom matches, else nothing.
    std::optional<int64_t> score(std::span<const FuzzyAtom> atoms, std::string_view text);
    // Appends the character positions of the atom's best alignment; nothing when it fails.
    void append_positions(const FuzzyAtom& atom, std::string_view text, std::vector<uint32_t>& out);

private:
    bool prepare(std::string_view text);
    std::optional<int32_t> run(const FuzzyAtom& atom, std::vector<uint32_t>* positions);

    std::string_view text_;
    bool ascii_ = true;
    std::u32string chars_;         // first code point of each cluster (non-ASCII texts)
    std::vector<uint8_t> classes_; // character classes (non-ASCII texts)
    std::u32string folded_plain_;  // case-folded
    std::u32string folded_norm_;   // case- and diacritic-folded
    std::vector<int32_t> h_;
    std::vector<uint8_t> c_;
    std::vector<uint8_t> matched_;
    std::vector<int16_t> bonus_;
    std::vector<uint32_t> first_;
    std::vector<uint32_t> last_;
};

}  // namespace nembra::core

/*
 * Cuts a picker query into lower-cased atoms and provides the character foldings used on both
 * queries and texts. Parsing lower-cases each code point, then looks it up in the diacritic table:
 * an atom in which that lookup changes a character turns normalize off. So "e" also finds é, while
 * "é" does not find a plain e.
 */
#include "core/src/picker/fuzzy_query.hpp"

#include <utf8proc.h>

#include <array>
#include <cstdint>

#include "core/src/utf8.hpp"

namespace nembra::core {
namespace {

// Letters with a stroke or bar have no canonical decomposition; these are the ones users type
// as their plain letter.
char32_t stroke_letter(char32_t cp) {
    switch (cp) {
        case U'ø': return U'o';
        case U'Ø': return U'O';
        case U'ł': return U'l';
        case U'Ł': return U'L';
        case U'đ': return U'd';
        case U'Đ': return U'D';
        case U'ħ': return U'h';
        case U'Ħ': return U'H';
        case U'ı': return U'i';
        case U'ŧ': return U't';
        case U'Ŧ': return U'T';
        default: return cp;
    }
}

// A letter whose canonical decomposition is an ASCII letter followed only by combining marks.
char32_t decompose_to_latin(char32_t cp) {
    utf8proc_int32_t out[8];
    int last_boundclass = 0;
    utf8proc_ssize_t n = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(cp), out, 8,
                                                 UTF8PROC_DECOMPOSE, &last_boundclass);
    // utf8proc returns a negative value on error and the needed length when the buffer is too
    // small, so both are caught here, as is a character with no decomposition.
    if (n < 2 || n > 8 || out[0] >= 0x80) return stroke_letter(cp);
    const char32_t base = static_cast<char32_t>(out[0]);
    if (!((base >= U'a' && base <= U'z') || (base >= U'A' && base <= U'Z'))) return cp;
    // ế decomposes to e and two nonspacing marks, so it yields e.
    for (utf8proc_ssize_t i = 1; i < n; ++i)
        if (utf8proc_category(out[i]) != UTF8PROC_CATEGORY_MN) return cp;
    return base;
}

// Latin letters with diacritics all lie below U+2000; the table is built once.
constexpr char32_t kFoldTableSize = 0x2000;

const std::array<char32_t, kFoldTableSize>& fold_table() {
    // Initialisation of a local static runs once even when several threads arrive together; the
    // others wait for it.
    static const auto table = [] {
        std::array<char32_t, kFoldTableSize> t{};
        for (char32_t cp = 0; cp < kFoldTableSize; ++cp) t[cp] = cp < 0x80 ? cp : decompose_to_latin(cp);
        return t;
    }();
    return table;
}

}  // namespace

char32_t fold_diacritic(char32_t cp) { return cp < kFoldTableSize ? fold_table()[cp] : cp; }

// One code point in, one out, so folding never shifts positions.
char32_t fold_case(char32_t cp) {
    if (cp < 0x80) return (cp >= U'A' && cp <= U'Z') ? cp + 32 : cp;
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp)));
}

std::vector<FuzzyAtom> parse_fuzzy_query(std::string_view query) {
    std::vector<FuzzyAtom> atoms;
    FuzzyAtom current;
    auto finish = [&] {
        // Leading, trailing and doubled spaces end up here with nothing collected.
        if (current.chars.empty()) return;
        for (char32_t c : current.chars) {
            if (c >= 0x80) current.ascii = false;
            if (fold_diacritic(c) != c) current.normalize = false;
        }
        atoms.push_back(std::move(current));
        // Restores both flags to true for the next atom after the move.
        current = FuzzyAtom{};
    };
    for (size_t i = 0; i < query.size();) {
        if (query[i] == ' ') {
            finish();
            ++i;
            continue;
        }
        // A backslash before anything else, or at the end, is an ordinary character.
        if (query[i] == '\\' && i + 1 < query.size() && query[i + 1] == ' ') {
            current.chars.push_back(U' ');
            i += 2;
            continue;
        }
        const DecodedCodePoint d = decode_utf8(query, i);
        current.chars.push_back(fold_case(d.code_point));
        i += d.length;
    }
    // The last atom has no space after it to close it.
    finish();
    return atoms;
}

}  // namespace nembra::core

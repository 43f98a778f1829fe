#pragma once
// The program's Unicode facade: character properties and full case mapping here; graphemes,
// display width and word segmentation in their own headers, included below so that one include
// gives the whole facade.

#include <string>
#include <string_view>

#include "core/src/display_width.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/utf8.hpp"
#include "core/src/word_break.hpp"

namespace nembra::core {

bool is_white_space(char32_t cp);  // the White_Space property
bool is_alphabetic(char32_t cp);   // the Alphabetic property
bool is_upper(char32_t cp);        // the Uppercase property
bool is_lower(char32_t cp);        // the Lowercase property
bool is_number(char32_t cp);       // general category Nd, Nl or No

// Bytes of leading White_Space, and the length left after trimming trailing White_Space.
std::size_t leading_white_bytes(std::string_view text);
std::size_t trimmed_end_bytes(std::string_view text);

// Full case mapping of a whole text by the root locale: "ß" upper-cases to "SS", "İ"
// lower-cases to "i̇". Ill-formed bytes are copied unchanged, so no text is lost.
std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

// One grapheme in title case: its first cased character titlecased, the rest lower-cased
// ("ǆ" → "ǅ", "ß" → "Ss").
std::string to_title_grapheme(std::string_view grapheme);
// One grapheme with its case toggled: each upper-case character is fully lower-cased and each
// lower-case one fully upper-cased ("ß" → "SS"); other characters stay.
std::string toggle_case_grapheme(std::string_view grapheme);

// A one-character case swap: ASCII letters swap; another upper-case character becomes the first
// character of its full lower-case mapping, else a lower-case one the first character of its
// full upper-case mapping ('ß' → 'S'); anything else stays.
char32_t swap_case_first(char32_t cp);

}  // namespace nembra::core

#pragma once
// How many terminal cells text occupies. This is the one width rule of the program: every
// surface that places graphemes at display widths asks here. Tabs are not measured here; the
// layout that knows the tab stops expands them.

#include <cstddef>
#include <string_view>

namespace nembra::core {

// The cells one extended grapheme cluster occupies: 0, 1 or 2.
// - 2 for East Asian wide and fullwidth text, emoji presentation (a default-emoji character, or
//   an emoji followed by U+FE0F), emoji ZWJ sequences and regional-indicator flags, and CR LF;
// - 1 for a control character (C0, DEL, C1; a tab too when it is not laid out at a tab stop)
//   and for a hidden format character (`is_hidden_format_character`), which the frame writer
//   shows as a one-cell substitute;
// - 0 for the empty text and clusters of zero-width characters only (combining marks, format
//   characters that join their neighbours, such as ZWJ and ZWNJ);
// - 1 otherwise.
int grapheme_display_width(std::string_view grapheme);

// Format characters and separators that stand alone between graphemes and draw nothing: bidi
// embeddings, overrides and isolates, directional marks, invisible operators, the word joiner,
// a byte-order mark inside text, LS and PS, soft hyphens. A terminal reorders text around some
// and disagrees on the width of the rest, so none reaches it as it is. The joiners that are part
// of a grapheme (ZWJ, ZWNJ, emoji tags) and the prefixed number marks that show a glyph are not
// among them.
bool is_hidden_format_character(char32_t cp);

// The sum of the widths of the clusters of a text.
std::size_t string_display_width(std::string_view text);

}  // namespace nembra::core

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
// - 1 for a control character (C0, DEL, C1; a tab too when it is not laid out at a tab stop),
//   which the frame writer shows as a one-cell picture;
// - 0 for the empty text and clusters of zero-width characters only (combining marks, format
//   characters);
// - 1 otherwise.
int grapheme_display_width(std::string_view grapheme);

// The sum of the widths of the clusters of a text.
std::size_t string_display_width(std::string_view text);

}  // namespace nembra::core

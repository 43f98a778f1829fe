#pragma once
// Shared drawing helpers: every surface writes into the per-turn frame through these.
// Widths are counted in grapheme clusters (one cell each), with saturating u16 arithmetic.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/rect.hpp"
#include "tui/src/frame.hpp"

namespace nembra::app {

using core::Rect;

// Unicode or ASCII glyphs: one process-wide value, set once at start-up before the first frame.
enum class GlyphProfile : uint8_t { Unicode = 0, Ascii = 1 };
GlyphProfile glyph_profile();
void set_glyph_profile(GlyphProfile profile);

using core::sat_add_u16;
using core::sat_sub_u16;

// A style in these colours (none: the terminal's own), bold or not.
inline tui::Style style_of(tui::CellColor fg, tui::CellColor bg, bool bold = false) {
    return tui::Style{.bold = bold, .fg = fg, .bg = bg};
}

// Writes `text` into row y from column x, one cell per grapheme, stopping before max_x.
void draw_text(tui::Frame& frame, uint16_t x, uint16_t y, uint16_t max_x, std::string_view text,
               const tui::Style& style);

// The outline of `rect` in rounded box-drawing glyphs; the interior is untouched.
void draw_rounded_border(tui::Frame& frame, Rect rect, const tui::Style& style);

// Fills every cell of `rect` with a blank in `style`.
void fill_rect(tui::Frame& frame, Rect rect, const tui::Style& style);

// Breaks prose into lines of at most `width` graphemes (see the dialog and picker texts).
std::vector<std::string> wrap_text_to_width(std::string_view text, uint16_t width);

}  // namespace nembra::app

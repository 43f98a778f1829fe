#pragma once
// Shared drawing helpers: every surface writes into the per-turn frame through these.
// One placement rule for all text: a grapheme takes its display width (a control or hidden
// format character the one cell of its substitute), the cells after a wide one's first are its
// right half and stay empty, and a zero-width grapheme joins its neighbour instead of taking a
// cell of its own. Column arithmetic saturates at the u16 bounds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/display_width.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/rect.hpp"
#include "core/src/utf8.hpp"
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

// The columns `text` takes when drawn (its display width, at most 65535).
uint16_t text_width(std::string_view text);

// Writes a grapheme into a cell; a zero-width mark drawn there before stays in front of it (a
// printable ASCII byte, the common case, is never one).
inline void put_in_cell(tui::Cell& cell, std::string_view grapheme, const tui::Style& style) {
    const std::string_view held = cell.symbol;
    const bool after_mark =
        !held.empty() && !(held.size() == 1 && core::is_printable_ascii(held[0])) && core::grapheme_display_width(held) == 0;
    if (after_mark) cell.symbol.append(grapheme);
    else cell.symbol.assign(grapheme);
    cell.style = style;
}

// Places one grapheme of display width `width` at column x of row y; the caller has checked that
// x + width fits. A wide grapheme's further cells are left empty as its right half. A zero-width
// one joins the nearest grapheme left of x that lies at or after `start_x` (where its text
// starts), or, at start_x itself, the grapheme drawn there next.
void place_grapheme(tui::Frame& frame, uint16_t x, uint16_t y, uint16_t start_x, std::string_view grapheme,
                    uint64_t width, const tui::Style& style);

// Writes `text` into row y from column x by the placement rule, with the style `style_at(byte
// offset, grapheme)` gives each grapheme, stopping at the first grapheme that would reach max_x.
// Returns the column after the last grapheme drawn.
template <class StyleAt>
uint16_t draw_text_styled(tui::Frame& frame, uint16_t x, uint16_t y, uint16_t max_x, std::string_view text,
                          StyleAt&& style_at) {
    uint16_t col = x;
    if (core::is_printable_ascii(text)) {
        // Gutters and most labels: each byte is a grapheme one cell wide.
        for (size_t i = 0; i < text.size() && col < max_x; ++i, ++col)
            put_in_cell(tui::cell_at(frame, col, y), text.substr(i, 1), style_at(i, text.substr(i, 1)));
        return col;
    }
    for (std::string_view g : core::graphemes(text)) {
        const auto w = static_cast<uint16_t>(core::grapheme_display_width(g));
        // A zero-width grapheme after the last one that fitted still joins it.
        if (w == 0 ? col > max_x || (col == max_x && col == x) : col >= max_x || max_x - col < w) break;
        place_grapheme(frame, col, y, x, g, w, style_at(static_cast<size_t>(g.data() - text.data()), g));
        col = sat_add_u16(col, w);
    }
    return col;
}

// Writes `text` into row y from column x in one style, stopping at the first grapheme that would
// reach max_x; returns the column after the last grapheme drawn.
uint16_t draw_text(tui::Frame& frame, uint16_t x, uint16_t y, uint16_t max_x, std::string_view text,
                   const tui::Style& style);

// The outline of `rect` in rounded box-drawing glyphs; the interior is untouched.
void draw_rounded_border(tui::Frame& frame, Rect rect, const tui::Style& style);

// Fills every cell of `rect` with a blank in `style`.
void fill_rect(tui::Frame& frame, Rect rect, const tui::Style& style);

// Breaks prose into lines of at most `width` columns (see the dialog and picker texts).
std::vector<std::string> wrap_text_to_width(std::string_view text, uint16_t width);

}  // namespace nembra::app

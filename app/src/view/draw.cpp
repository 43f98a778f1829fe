/*
 * Writes text, borders and fills into the cells of a frame, and breaks prose into lines for
 * drawing. Printable ASCII takes a direct path of one byte per cell; other text goes through
 * `draw_text_styled`, which hands each grapheme to `place_grapheme`. Wrapping measures words with
 * the same display widths that drawing uses, so the two agree on what fits. The glyph profile is
 * the only state kept between calls.
 */
#include "app/src/view/draw.hpp"

#include <algorithm>

#include "app/src/view/ascii_cells.hpp"
#include "core/src/display_width.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/unicode.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

// Read and written without a lock, which relies on it being set before drawing starts.
GlyphProfile g_glyph_profile = GlyphProfile::Unicode;

// Words of one piece, split at runs of Unicode white space.
std::vector<std::string_view> words_of(std::string_view piece) {
    // The words are views into `piece` and must not outlive its text. `start` is npos while no
    // word is open.
    std::vector<std::string_view> words;
    size_t i = 0, start = std::string_view::npos;
    while (i < piece.size()) {
        auto d = core::decode_utf8(piece, i);
        bool space = core::is_white_space(d.code_point);
        if (space && start != std::string_view::npos) {
            words.push_back(piece.substr(start, i - start));
            start = std::string_view::npos;
        } else if (!space && start == std::string_view::npos) {
            start = i;
        }
        i += d.length;
    }
    if (start != std::string_view::npos) words.push_back(piece.substr(start));
    return words;
}

}  // namespace

GlyphProfile glyph_profile() { return g_glyph_profile; }
void set_glyph_profile(GlyphProfile profile) { g_glyph_profile = profile; }

uint16_t text_width(std::string_view text) {
    // Capped before narrowing to 16 bits; otherwise a width of 65536 would become 0.
    if (core::is_printable_ascii(text)) return static_cast<uint16_t>(std::min<size_t>(text.size(), 0xFFFF));
    return static_cast<uint16_t>(std::min<size_t>(core::string_display_width(text), 0xFFFF));
}

void place_grapheme(tui::Frame& frame, uint16_t x, uint16_t y, uint16_t start_x, std::string_view grapheme,
                    uint64_t width, const tui::Style& style) {
    if (width >= 1) {
        put_in_cell(tui::cell_at(frame, x, y), grapheme, style);
        // The empty cells carry the style too, so a background colour covers the right half of a
        // wide grapheme.
        for (uint64_t k = 1; k < width; ++k)
            tui::set_cell(frame, static_cast<uint16_t>(x + k), y, tui::Cell{"", style});
        return;
    }
    // At the start of its text a zero-width grapheme has no neighbour to join, so it waits in this
    // cell; `put_in_cell` then appends the next grapheme behind it.
    if (x <= start_x) {
        tui::Cell& cell = tui::cell_at(frame, x, y);
        cell.symbol.assign(grapheme);
        cell.style = style;
        return;
    }
    // Past a wide grapheme's empty right half to the cell that holds it.
    uint16_t target = start_x;
    // With start_x 2, a wide grapheme in columns 2 and 3 and a mark at x = 4, column 3 is empty,
    // the loop ends and the mark joins column 2. `start_x` is the fallback, so text drawn further
    // left is never touched.
    for (uint16_t k = x; k > start_x + 1;) {
        --k;
        if (!tui::cell_at(frame, k, y).symbol.empty()) {
            target = k;
            break;
        }
    }
    tui::cell_at(frame, target, y).symbol.append(grapheme);
}

uint16_t draw_text(tui::Frame& frame, uint16_t x, uint16_t y, uint16_t max_x, std::string_view text,
                   const tui::Style& style) {
    if (core::is_printable_ascii(text)) {
        // A byte a cell, in a row: the run's two ends are looked up checked, the cells between
        // lie between them.
        const size_t n = std::min<size_t>(text.size(), max_x > x ? max_x - x : 0);
        if (n == 0) return x;
        tui::Cell* cells = &tui::cell_at(frame, x, y);
        (void)tui::cell_at(frame, static_cast<uint16_t>(x + n - 1), y);
        // Plain indexing from the first cell depends on a row's cells lying next to each other in
        // memory.
        for (size_t i = 0; i < n; ++i) put_ascii_in_cell(cells[i], text[i], style);
        return static_cast<uint16_t>(x + n);
    }
    return draw_text_styled(frame, x, y, max_x, text, [&](size_t, std::string_view) -> const tui::Style& { return style; });
}

void draw_rounded_border(tui::Frame& frame, Rect r, const tui::Style& style) {
    // Anything smaller has no room for four separate corners.
    if (r.width < 2 || r.height < 2) return;
    // The last column inside the rect: x 10 and width 5 give 14.
    const uint16_t right = sat_sub_u16(sat_add_u16(r.x, r.width), 1);
    const uint16_t bottom = sat_sub_u16(sat_add_u16(r.y, r.height), 1);
    auto put = [&](uint16_t x, uint16_t y, const char* s) { tui::set_cell(frame, x, y, tui::Cell{s, style}); };
    put(r.x, r.y, "╭");
    put(right, r.y, "╮");
    put(r.x, bottom, "╰");
    put(right, bottom, "╯");
    for (uint16_t x = sat_add_u16(r.x, 1); x < right; ++x) {
        put(x, r.y, "─");
        put(x, bottom, "─");
    }
    for (uint16_t y = sat_add_u16(r.y, 1); y < bottom; ++y) {
        put(r.x, y, "│");
        put(right, y, "│");
    }
}

void fill_rect(tui::Frame& frame, Rect r, const tui::Style& style) {
    const uint16_t right = sat_add_u16(r.x, r.width), bottom = sat_add_u16(r.y, r.height);
    // An empty width must stop here, because the end lookup at `right - 1` would fall left of the
    // rect.
    if (r.x >= right) return;
    const tui::Cell blank{" ", style};
    for (uint16_t y = r.y; y < bottom; ++y) {
        // The row's two ends are looked up checked, the cells between lie between them.
        tui::Cell* cells = &tui::cell_at(frame, r.x, y);
        (void)tui::cell_at(frame, static_cast<uint16_t>(right - 1), y);
        std::fill(cells, cells + (right - r.x), blank);
    }
}

// Fills lines greedily, one newline-separated piece at a time. Runs of white space, leading ones
// included, shrink to a single space between words or vanish, while an empty piece keeps its blank
// line. Width 0 gives no lines at all.
std::vector<std::string> wrap_text_to_width(std::string_view text, uint16_t width) {
    std::vector<std::string> lines;
    if (width == 0) return lines;
    size_t start = 0;
    while (true) {
        size_t lf = text.find('\n', start);
        std::string_view piece = text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        const auto words = words_of(piece);
        if (piece.empty()) {
            lines.emplace_back();
        } else {
            std::string current;
            size_t current_width = 0;
            for (std::string_view word : words) {
                const size_t w = text_width(word);
                // The extra 1 is the joining space: at width 10, "hello" and "world" need 5 + 1 +
                // 5 = 11, so the second word starts a new line.
                if ((current.empty() && w <= width) || (!current.empty() && current_width + 1 + w <= width)) {
                    if (!current.empty()) {
                        current += ' ';
                        ++current_width;
                    }
                    current += word;
                    current_width += w;
                    continue;
                }
                if (!current.empty()) lines.push_back(std::move(current));
                // The string may have been moved from, so it is reset before reuse.
                current.clear();
                current_width = 0;
                // Cut the word into chunks of `width`; the last stays open for following words.
                std::string chunk;
                size_t chunk_width = 0;
                for (std::string_view g : core::graphemes(word)) {
                    const auto w = static_cast<size_t>(core::grapheme_display_width(g));
                    // Requiring a non-empty chunk means a grapheme wider than the whole line is
                    // still taken, without an empty line before it.
                    if (chunk_width + w > width && chunk_width > 0) {
                        lines.push_back(std::move(chunk));
                        chunk.clear();
                        chunk_width = 0;
                    }
                    chunk += g;
                    chunk_width += w;
                }
                // At width 4, "abcdefghij" yields "abcd" and "efgh", and "ij" stays open, so a
                // following "k" makes "ij k".
                current = std::move(chunk);
                current_width = chunk_width;
            }
            if (!current.empty()) lines.push_back(std::move(current));
        }
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    // Reached with no lines when the text holds only blanks; callers still get one empty line for
    // any non-zero width.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

}  // namespace nembra::app

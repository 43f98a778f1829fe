#include "app/src/view/draw.hpp"

#include "core/src/grapheme.hpp"
#include "core/src/unicode.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

GlyphProfile g_glyph_profile = GlyphProfile::Unicode;

// Words of one piece, split at runs of Unicode white space.
std::vector<std::string_view> words_of(std::string_view piece) {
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

void draw_text(tui::Frame& frame, uint16_t x, uint16_t y, uint16_t max_x, std::string_view text,
               const tui::Style& style) {
    uint16_t col = x;
    // One grapheme a cell; false once the row's room is used up.
    const auto put = [&](std::string_view g) {
        if (col >= max_x) return false;
        tui::Cell& cell = tui::cell_at(frame, col, y);
        cell.symbol.assign(g);
        cell.style = style;
        col = sat_add_u16(col, 1);
        return col != 0xFFFF;
    };
    // Printable ASCII, as gutters and most labels are: each byte is a grapheme of its own.
    if (core::is_printable_ascii(text)) {
        for (size_t i = 0; i < text.size(); ++i)
            if (!put(text.substr(i, 1))) break;
        return;
    }
    for (std::string_view g : core::graphemes(text))
        if (!put(g)) break;
}

void draw_rounded_border(tui::Frame& frame, Rect r, const tui::Style& style) {
    if (r.width < 2 || r.height < 2) return;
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
    for (uint16_t y = r.y; y < bottom; ++y)
        for (uint16_t x = r.x; x < right; ++x) tui::set_cell(frame, x, y, tui::Cell{" ", style});
}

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
                const size_t w = tui::grapheme_count(word);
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
                current.clear();
                current_width = 0;
                // Cut the word into chunks of `width`; the last stays open for following words.
                std::string chunk;
                size_t chunk_width = 0;
                for (std::string_view g : core::graphemes(word)) {
                    if (chunk_width == width) {
                        lines.push_back(std::move(chunk));
                        chunk.clear();
                        chunk_width = 0;
                    }
                    chunk += g;
                    ++chunk_width;
                }
                current = std::move(chunk);
                current_width = chunk_width;
            }
            if (!current.empty()) lines.push_back(std::move(current));
        }
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

}  // namespace nembra::app

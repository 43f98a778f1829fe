/*
 * Draws the editor's bottom row and tells which part of the path a mouse position falls on.
 * Drawing settles the styles and glyphs of the left part and the text of the right part first,
 * then compares them with the record of the last row: on a match just the right text is written,
 * otherwise the whole row is drawn and the record updated. status_line_layout gives both drawing
 * and hit testing their path columns, so its fixed widths must agree with what render_status_line
 * draws. Badges and indicator glyphs are built once and kept in statics.
 */
#include "app/src/view/status_line.hpp"
#include "app/src/base/path_separators.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "app/src/view/draw.hpp"
#include "app/src/view/icon_catalog.hpp"
#include "core/src/display_width.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

uint16_t width_of(std::string_view s) { return text_width(s); }

// The mode's label between spaces, made once for every mode: the row shows one every frame.
std::string_view badge_text(Mode mode) {
    static const std::array<std::string, kModeLabels.size()> badges = [] {
        std::array<std::string, kModeLabels.size()> out;
        for (std::size_t i = 0; i < out.size(); ++i) out[i].append(" ").append(kModeLabels[i]).append(" ");
        return out;
    }();
    // The enum's value is the index, so kModeLabels must list the labels in the order of Mode.
    return badges[static_cast<std::size_t>(mode)];
}

// `n` / 2^shift to one decimal, rounded to nearest with ties to even, as the exact binary
// quotient prints with "{:.1f}"; worked out in integers, since the status row shows it every frame.
void append_tenths(std::string& out, std::uint64_t n, unsigned shift) {
    // 10n / 2^shift = 10 * whole + 10 * part / 2^shift, with no product that can overflow.
    const std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
    const std::uint64_t part = (n & mask) * 10;
    // `q` counts tenths as one integer, so rounding carries into the whole part by itself: 2047
    // with shift 10 gives 19, rounds to 20 and prints 2.0.
    std::uint64_t q = (n >> shift) * 10 + (part >> shift);
    const std::uint64_t rest = part & mask;
    // `shift` must be at least 1 here. With shift 10, 1280 is exactly 1.25: q is 12 and even, so
    // it stays 1.2, while 1792 is 1.75: q is 17 and odd, so it becomes 1.8.
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    out += fmt::format_int(q / 10).c_str();
    out += '.';
    out += static_cast<char>('0' + q % 10);
}

// The result may be empty when the theme sets no colour for the mode; modes without a case of
// their own share the normal one.
OptColor mode_color(const Theme& t, Mode mode) {
    switch (mode) {
        case Mode::Insert: return t.mode_insert;
        case Mode::Visual: return t.mode_visual;
        case Mode::VisualLine: return t.mode_visual_line;
        case Mode::VisualBlock: return t.mode_visual_block;
        default: return t.mode_normal;
    }
}

std::string utf8_of(char32_t cp) {
    std::string s;
    core::append_utf8(s, cp);
    return s;
}

// `glyph` serves the Unicode profile and `ascii` the other. `own_glyph_on_attention` keeps the
// indicator's own symbol in the Attention state, where the others change to a shared warning
// symbol.
struct Indicator {
    char32_t glyph;
    const char* ascii;
    bool own_glyph_on_attention;
};

// One code point of the icon font with its widths, found once where it never changes: the row
// draws its glyphs every frame.
struct Glyph {
    std::string text;
    uint16_t cells = 0;    // as draw_text places it (0: it joins what is before)
    uint16_t advance = 0;  // the columns the row moves on by, as width_of counts them
};

// A negative width counts as 0, which sends the glyph through draw_text. The file icon does
// without the advance, because the row moves on by one fixed column after it.
Glyph glyph_of(char32_t cp, bool with_advance = true) {
    Glyph g{utf8_of(cp)};
    g.cells = static_cast<uint16_t>(std::max(core::grapheme_display_width(g.text), 0));
    if (with_advance) g.advance = width_of(g.text);
    return g;
}

// The glyph of the file icon, the same every frame while the file is: found again only when it
// changes.
const Glyph& file_icon_glyph(char32_t cp) {
    // The returned reference points at this one slot, so a call with another code point on the
    // same thread overwrites what it refers to.
    thread_local std::optional<char32_t> last;
    thread_local Glyph glyph;
    if (cp != last) {
        glyph = glyph_of(cp, false);
        last = cp;
    }
    return glyph;
}

// What draw_text does with text that is one grapheme, without finding its graphemes again.
void draw_glyph(tui::Frame& frame, uint16_t x, uint16_t y, uint16_t max_x, const Glyph& glyph,
                const tui::Style& style) {
    // A zero-width glyph needs draw_text to join it to the text before it. A glyph wider than the
    // columns left is not drawn at all, and testing `x < max_x` first keeps the difference
    // positive.
    if (glyph.cells == 0) draw_text(frame, x, y, max_x, glyph.text, style);
    else if (x < max_x && max_x - x >= glyph.cells) place_grapheme(frame, x, y, x, glyph.text, glyph.cells, style);
}

}  // namespace

DiagnosticCounts count_diagnostics(std::span<const DiagnosticMark> diagnostics) {
    DiagnosticCounts c;
    for (const DiagnosticMark& d : diagnostics) {
        if (d.severity == 1) ++c.errors;
        else if (d.severity == 2) ++c.warnings;
    }
    return c;
}

// The unit is chosen before rounding, so 1048575 prints as 1024.0K and one byte more as 1.0M. M is
// the largest unit: 1073741824 gives 1024.0M.
std::string format_buffer_size(uint64_t n) {
    std::string text;
    if (n <= 1023) {
        text = fmt::format_int(n).c_str();
        text += 'B';
    } else if (n <= 1048575) {
        append_tenths(text, n, 10);
        text += 'K';
    } else {
        append_tenths(text, n, 20);
        text += 'M';
    }
    return text;
}

// Built by appending: the row shows it every frame, with a new column or size after most keys.
std::string status_line_right_text(const StatusBufferInfo& b, DiagnosticCounts d) {
    std::string text(1, ' ');
    // Both counts appear as soon as one is above zero: no errors and two warnings read "E:0 W:2"
    // in the ASCII profile.
    if (d.errors > 0 || d.warnings > 0) {
        static const std::string errors = utf8_of(0xEA87) + " ", warnings = " " + utf8_of(0xEA6C) + " ";
        const bool unicode = glyph_profile() == GlyphProfile::Unicode;
        text += unicode ? std::string_view(errors) : "E:";
        text += fmt::format_int(d.errors).c_str();
        text += unicode ? std::string_view(warnings) : " W:";
        text += fmt::format_int(d.warnings).c_str();
        text += "  ";
    }
    // Positions are stored from 0 and shown from 1. An extra digit widens the text, which moves
    // its starting column and makes render_status_line draw the full row.
    text += fmt::format_int(b.cursor_line + 1).c_str();
    text += ':';
    text += fmt::format_int(b.cursor_column + 1).c_str();
    text += b.crlf ? "  CRLF  utf-8  " : "  LF  utf-8  ";
    text += format_buffer_size(b.len_bytes);
    text += ' ';
    return text;
}

// `limit` is the column where the right text starts. The ends are clamped to it but the starts are
// not, so a part pushed past it gets an empty range that no mouse column matches.
StatusLineLayout status_line_layout(Rect rect, const StatusBufferInfo& b, Mode mode, uint16_t limit) {
    StatusLineLayout l;
    uint16_t m = sat_add_u16(rect.x, width_of(badge_text(mode)));
    // The width of " [+]", by which render_status_line also moves on.
    if (b.modified) m = sat_add_u16(m, 4);
    if (!b.path) {
        l.file_name = "[No Name]";
    } else {
        const std::string_view full = *b.path;
        size_t slash = full.find_last_of(path_separators);
        std::string_view name = slash == std::string_view::npos ? full : full.substr(slash + 1);
        // A path ending in a separator has no last component, so all of it becomes the name and
        // the directory stays empty.
        if (name.empty()) name = full;
        l.file_name = name;
        // The directory text carries a leading space as the gap after the icon: "src/main.cpp"
        // splits into " src/" and "main.cpp".
        if (full.size() > name.size() && full.ends_with(name))
            l.directory_text.append(" ").append(full.substr(0, full.size() - name.size()));
    }
    // Counts one column per indicator symbol: a space, three symbols and three separators of 3
    // make 13, and the icon takes the fourteenth. Changing the indicators or separators in
    // render_status_line means changing these numbers too.
    l.icon_x = sat_add_u16(m, 13);
    l.after_icon = sat_add_u16(m, 14);
    l.icon_end = std::min(limit, l.after_icon);
    const uint16_t dir_w = width_of(l.directory_text);
    l.directory_end = std::min(limit, sat_add_u16(l.after_icon, dir_w));
    // Without a directory one column replaces its leading space. If `m` is 8, the icon is at 21
    // and " src/" fills 22 to 26, so the name starts at 27; with no directory it starts at 23.
    l.name_start = sat_add_u16(sat_add_u16(l.after_icon, dir_w), l.directory_text.empty() ? 1 : 0);
    l.name_end = std::min(limit, sat_add_u16(l.name_start, width_of(l.file_name)));
    return l;
}

void render_status_line(tui::Frame& frame, const StatusLineInput& in, const Theme& theme,
                        std::optional<DrawnStatusRow>* drawn, bool over_last) {
    const Rect r = in.rect;
    if (r.width == 0 || r.height == 0 || in.command_line || in.status_message) {
        // Forgets the recorded row, since what the frame shows from here on is no longer that row
        // and must not be matched by a later call.
        if (drawn) drawn->reset();
        if (r.width == 0 || r.height == 0) return;
        // The old row is still in the frame, and a shorter command line or message would leave its
        // tail showing.
        if (over_last) fill_rect(frame, r, tui::Style{});
    }
    const uint16_t right = sat_add_u16(r.x, r.width);
    if (in.command_line) {
        draw_text(frame, r.x, r.y, right, utf8_of(in.command_line->prefix) + in.command_line->text, {});
        return;
    }
    if (in.status_message) {
        draw_text(frame, r.x, r.y, right, *in.status_message, {});
        return;
    }
    // `buffer` must be set from here on; the command line and message cases return without reading
    // it.
    const StatusBufferInfo& b = *in.buffer;
    const bool unicode = glyph_profile() == GlyphProfile::Unicode;

    // Every style and glyph of the left part first: they are what a row drawn over the last one
    // compares.
    tui::Style fill;
    fill.fg = theme.panel_foreground;
    fill.bg = theme.panel_background;

    // Without a mode colour the badge background stays unset, and Reset stands in as the colour
    // its text is chosen against.
    const Color accent = mode_color(theme, in.mode).value_or(Color::named(tui::ColorKind::Reset));
    tui::Style badge;
    badge.bold = true;
    badge.bg = mode_color(theme, in.mode);
    badge.fg = readable_foreground(theme, theme.panel_background, accent);

    tui::Style marker;
    marker.fg = theme.modified_marker;
    marker.bg = theme.panel_background;

    static constexpr Indicator kIndicators[3] = {{0xF085, "L", false}, {0xF4B8, "C", false}, {0xF04C6, "S", true}};
    static const Glyph kOwnGlyphs[3] = {glyph_of(kIndicators[0].glyph), glyph_of(kIndicators[1].glyph),
                                        glyph_of(kIndicators[2].glyph)};
    static const Glyph kAttention = glyph_of(0xF071);
    // Must keep the order of kIndicators, as the loop reads both with the same index.
    const IndicatorState states[3] = {in.indicators.language_server, in.indicators.copilot, in.indicators.spelling};
    const Glyph* glyphs[3];  // else `symbols`
    std::string_view symbols[3];
    tui::Style styles[3];
    bool spinning = false;
    for (int i = 0; i < 3; ++i) {
        const Indicator& ind = kIndicators[i];
        const Glyph*& glyph = glyphs[i];
        std::string_view& symbol = symbols[i];
        tui::Style& style = styles[i];
        glyph = unicode ? &kOwnGlyphs[i] : nullptr;
        symbol = ind.ascii;
        style.bg = theme.panel_background;
        switch (states[i]) {
            case IndicatorState::Off: style.fg = theme.separator; break;
            case IndicatorState::Pending:
            case IndicatorState::Busy:
                // A null glyph makes the drawing loop use `symbol`, so the spinner frame shows
                // under either glyph profile, with "~" when the caller gives none.
                glyph = nullptr;
                symbol = in.spinner_frame ? *in.spinner_frame : "~";
                spinning = true;
                style.fg = theme.diagnostic_warning;
                break;
            case IndicatorState::Attention:
                if (!ind.own_glyph_on_attention) {
                    glyph = unicode ? &kAttention : nullptr;
                    symbol = "!";
                }
                style.fg = theme.diagnostic_warning;
                break;
            case IndicatorState::Ready:
                style.fg = theme.git_added;
                style.bold = true;
                break;
            case IndicatorState::Error: style.fg = theme.git_removed; break;
        }
    }

    const FileIcon icon = file_icon_for_path(b.path ? std::optional<std::string_view>(*b.path) : std::nullopt);
    tui::Style icon_style = fill;
    if (icon.source != IconSource::Fallback) icon_style.fg = icon.color;

    const std::string t = status_line_right_text(b, in.diagnostics);
    const uint16_t t_x = sat_sub_u16(right, width_of(t));
    // Stays empty unless an indicator is spinning, so a ticking frame that is not shown cannot
    // force a full redraw.
    const std::string_view spinner = spinning && in.spinner_frame ? *in.spinner_frame : std::string_view();
    const std::array<tui::Style, 6> row_styles{fill, badge, marker, styles[0], styles[1], styles[2]};

    // Everything left of the right text is drawn from these alone, and the right text over
    // whatever is under it: over the last row drawn from the same, the right text is all that
    // can differ.
    if (over_last && drawn && *drawn) {
        const DrawnStatusRow& last = **drawn;
        // An equal start column in an equal rect means the new right text covers the old one
        // exactly. Moving from 12:5 to 12:6 passes; 12:9 to 12:10 widens the text and falls
        // through to the full drawing. The record needs no update on this path, as all it holds
        // was just found equal.
        if (last.rect == r && last.has_path == b.path.has_value() && (!b.path || last.path == *b.path) &&
            last.modified == b.modified && last.mode == in.mode && last.indicators == in.indicators &&
            last.spinner_frame == spinner && last.unicode == unicode && last.styles == row_styles &&
            last.icon_style == icon_style && last.right_x == t_x) {
            draw_text(frame, t_x, r.y, right, t, fill);
            return;
        }
    }

    fill_rect(frame, Rect{r.x, r.y, r.width, 1}, fill);
    const std::string_view badge_label = badge_text(in.mode);
    draw_text(frame, r.x, r.y, right, badge_label, badge);
    uint16_t c = sat_add_u16(r.x, width_of(badge_label));

    if (b.modified) {
        draw_text(frame, c, r.y, right, " [+]", marker);
        c = sat_add_u16(c, 4);
    }

    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            draw_text(frame, c, r.y, right, " | ", fill);
            c = sat_add_u16(c, 3);
        }
        const Glyph* glyph = glyphs[i];
        const tui::Style& style = styles[i];
        if (glyph && glyph->cells > 0) {
            // The later indicators get their gap from the separator; the first has none before it
            // and brings its own space.
            if (i == 0) {
                draw_text(frame, c, r.y, right, " ", style);
                c = sat_add_u16(c, 1);
            }
            draw_glyph(frame, c, r.y, right, *glyph, style);
            c = sat_add_u16(c, glyph->advance);
        } else {
            const std::string text =
                (i == 0 ? " " : "") + std::string(glyph ? std::string_view(glyph->text) : symbols[i]);
            draw_text(frame, c, r.y, right, text, style);
            c = sat_add_u16(c, width_of(text));
        }
    }
    draw_text(frame, c, r.y, right, " | ", fill);
    c = sat_add_u16(c, 3);

    if (unicode) draw_glyph(frame, c, r.y, right, file_icon_glyph(icon.glyph), icon_style);
    else draw_text(frame, c, r.y, right, std::string_view(&icon.ascii_glyph, 1), icon_style);

    // The path is cut at `t_x`, where the right text begins. The directory follows the running
    // column and the name the layout's, which meet as long as the indicators took the 13 columns
    // counted there.
    const StatusLineLayout l = status_line_layout(r, b, in.mode, t_x);
    const uint16_t icon_x = c;
    draw_text(frame, sat_add_u16(icon_x, 1), r.y, t_x, l.directory_text.empty() ? " " : l.directory_text, fill);
    tui::Style name = fill;
    name.bold = true;
    draw_text(frame, l.name_start, r.y, t_x, l.file_name, name);
    // Comes last because the badge and indicators are limited by the row's end alone and, in a
    // narrow row, may reach into these columns.
    draw_text(frame, t_x, r.y, right, t, fill);

    if (!drawn) return;
    // Fills the existing record in place, so its strings can reuse their storage. Path and spinner
    // are copied because the input may hold mere views, while the record lives on to a later
    // frame.
    DrawnStatusRow& kept = drawn->has_value() ? **drawn : drawn->emplace();
    kept.rect = r;
    kept.has_path = b.path.has_value();
    if (b.path) kept.path.assign(*b.path);
    else kept.path.clear();
    kept.modified = b.modified;
    kept.mode = in.mode;
    kept.indicators = in.indicators;
    kept.spinner_frame.assign(spinner);
    kept.unicode = unicode;
    kept.styles = row_styles;
    kept.icon_style = icon_style;
    kept.right_x = t_x;
}

StatusLineSegment status_line_segment_at(Rect rect, const StatusBufferInfo& b, Mode mode, DiagnosticCounts d,
                                         uint16_t mouse_x, uint16_t mouse_y) {
    const uint16_t right = sat_add_u16(rect.x, rect.width);
    if (rect.width == 0 || rect.height == 0 || mouse_y != rect.y || mouse_x < rect.x || mouse_x >= right || !b.path)
        return StatusLineSegment::None;
    // Rebuilds the `t_x` of the drawing, so the buffer, mode and counts passed must be those the
    // visible row was drawn from.
    const uint16_t limit = sat_sub_u16(right, width_of(status_line_right_text(b, d)));
    const StatusLineLayout l = status_line_layout(rect, b, mode, limit);
    // Ranges exclude their end. With the icon at 21, " src/" and "main.cpp", column 21 is Icon, 22
    // to 26 Directory and 27 to 34 FileName; without a directory, the gap after the icon belongs
    // to none.
    if (l.icon_x <= mouse_x && mouse_x < l.icon_end) return StatusLineSegment::Icon;
    if (l.after_icon <= mouse_x && mouse_x < l.directory_end) return StatusLineSegment::Directory;
    if (l.name_start <= mouse_x && mouse_x < l.name_end) return StatusLineSegment::FileName;
    return StatusLineSegment::None;
}

std::string_view spinner_frame(std::uint64_t tick) {
    static constexpr std::array<std::string_view, 4> ascii = {"|", "/", "-", "\\"};
    static constexpr std::array<std::string_view, 10> braille = {"\u280B", "\u2819", "\u2839", "\u2838", "\u283C",
                                                                 "\u2834", "\u2826", "\u2827", "\u2807", "\u280F"};
    // The remainder lets the tick grow without bound: tick 13 picks index 1 of the four ASCII
    // frames and index 3 of the ten braille ones.
    if (glyph_profile() == GlyphProfile::Ascii) return ascii[tick % ascii.size()];
    return braille[tick % braille.size()];
}

}  // namespace nembra::app

/*
 * Turns a theme id into a filled Theme and answers colour questions against it. build_theme picks
 * one of four builders, each of which fills the capture table through set_captures, the Markdown
 * and callout slots through set_markup, and the rest by assignment. For drawing, capture_look
 * resolves a capture name to a slot or table index without needing a theme, and look_color reads
 * that place in a given one. Contrast and mixing work on Rgb colours, so themes made of palette
 * entries take their fallback paths. Whether a builder sets default_colors, hunk_line_tints and
 * linear_tint steers readable_foreground and tint_color.
 */
#include "app/src/view/theme.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>

namespace nembra::app {
namespace {

// The casts keep the low eight bits of each shift, so 0xF5E0DC splits into F5, E0 and DC; bits
// above the low 24 are dropped.
constexpr Color hex(uint32_t v) {
    return Color::rgb(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
}
constexpr Color idx(uint8_t i) { return Color::indexed(i); }
constexpr Color kReset = Color::named(tui::ColorKind::Reset);

// Catppuccin Mocha, the published palette (catppuccin.com, "Mocha" flavour).
namespace mocha {
constexpr Color Rosewater = hex(0xF5E0DC), Flamingo = hex(0xF2CDCD), Pink = hex(0xF5C2E7),
                Mauve = hex(0xCBA6F7), Red = hex(0xF38BA8), Maroon = hex(0xEBA0AC),
                Peach = hex(0xFAB387), Yellow = hex(0xF9E2AF), Green = hex(0xA6E3A1),
                Teal = hex(0x94E2D5), Sky = hex(0x89DCEB), Sapphire = hex(0x74C7EC),
                Blue = hex(0x89B4FA), Lavender = hex(0xB4BEFE), Text = hex(0xCDD6F4),
                Subtext0 = hex(0xA6ADC8), Overlay2 = hex(0x9399B2), Overlay1 = hex(0x7F849C),
                Overlay0 = hex(0x6C7086), Surface1 = hex(0x45475A), Surface0 = hex(0x313244),
                Base = hex(0x1E1E2E), Mantle = hex(0x181825);
}  // namespace mocha

// Everforest: foreground colours per dark/light, backgrounds per variant.
struct Everforest {
    Color fg, red, orange, yellow, green, aqua, blue, purple, grey0, grey1, grey2;
    Color statusline1, statusline2, statusline3;
    Color bg_dim, bg0, bg1, bg2, bg5, bg_visual, bg_red, bg_green, bg_yellow;
};

// Foregrounds depend on dark or light alone, while backgrounds come from one table row per
// variant. The id must be one of the six Everforest ids: another would take the light foregrounds
// and index outside kBackgrounds. build_theme keeps to this by handling the other two ids first.
Everforest everforest(ThemeId id) {
    const bool dark = id == ThemeId::EverforestDarkHard || id == ThemeId::EverforestDarkMedium ||
                      id == ThemeId::EverforestDarkSoft;
    Everforest p{};
    if (dark) {
        p.fg = hex(0xD3C6AA), p.red = hex(0xE67E80), p.orange = hex(0xE69875), p.yellow = hex(0xDBBC7F);
        p.green = hex(0xA7C080), p.aqua = hex(0x83C092), p.blue = hex(0x7FBBB3), p.purple = hex(0xD699B6);
        p.grey0 = hex(0x7A8478), p.grey1 = hex(0x859289), p.grey2 = hex(0x9DA9A0);
        p.statusline1 = hex(0xA7C080), p.statusline2 = hex(0xD3C6AA), p.statusline3 = hex(0xE67E80);
    } else {
        p.fg = hex(0x5C6A72), p.red = hex(0xF85552), p.orange = hex(0xF57D26), p.yellow = hex(0xDFA000);
        p.green = hex(0x8DA101), p.aqua = hex(0x35A77C), p.blue = hex(0x3A94C5), p.purple = hex(0xDF69BA);
        p.grey0 = hex(0xA6B0A0), p.grey1 = hex(0x939F91), p.grey2 = hex(0x829181);
        p.statusline1 = hex(0x93B259), p.statusline2 = hex(0x708089), p.statusline3 = hex(0xE66868);
    }
    // bg_dim, bg0, bg1, bg2, bg5, bg_visual, bg_red, bg_green, bg_yellow
    static constexpr uint32_t kBackgrounds[6][9] = {
        {0x1E2326, 0x272E33, 0x2E383C, 0x374145, 0x4F5B58, 0x4C3743, 0x493B40, 0x3C4841, 0x45443C},
        {0x232A2E, 0x2D353B, 0x343F44, 0x3D484D, 0x56635F, 0x543A48, 0x514045, 0x425047, 0x4D4C43},
        {0x293136, 0x333C43, 0x3A464C, 0x434F55, 0x5D6B66, 0x5C3F4F, 0x59464C, 0x48584E, 0x55544A},
        {0xF2EFDF, 0xFFFBEF, 0xF8F5E4, 0xF2EFDF, 0xBEC5B2, 0xF0F2D4, 0xFFE7DE, 0xF3F5D9, 0xFEF2D5},
        {0xEFEBD4, 0xFDF6E3, 0xF4F0D9, 0xEFEBD4, 0xBDC3AF, 0xEAEDC8, 0xFDE3DA, 0xF0F1D2, 0xFAEDCD},
        {0xE5DFC5, 0xF3EAD3, 0xEAE4CA, 0xE5DFC5, 0xB9C0AB, 0xE1E4BD, 0xFADBD0, 0xE5E6C5, 0xF1E4C5},
    };
    // Rows follow the enum order of the Everforest ids, so reordering ThemeId means reordering the
    // table. EverforestLightHard is the fourth of them, which gives index 3 and the row starting
    // with 0xF2EFDF.
    const auto& b = kBackgrounds[static_cast<int>(id) - static_cast<int>(ThemeId::EverforestDarkHard)];
    p.bg_dim = hex(b[0]), p.bg0 = hex(b[1]), p.bg1 = hex(b[2]), p.bg2 = hex(b[3]), p.bg5 = hex(b[4]);
    p.bg_visual = hex(b[5]), p.bg_red = hex(b[6]), p.bg_green = hex(b[7]), p.bg_yellow = hex(b[8]);
    return p;
}

// The Markdown and general slots that follow the same pattern in every family.
struct Markup {
    // The builders fill this by position and its 27 members share one type, so two swapped entries
    // still compile, and one missing at the end is silently value-initialized. Add or move a field
    // together with the brace lists in the four builders.
    Color h1, h2, h3, h4, h5, h6, italic, bold, strike, raw_inline, raw_block, code_bg;
    Color link_text, link_url, image, list_marker, checked, unchecked, quote;
    Color note, tip, important, warning, caution, rule, table_delimiter, punctuation;
};

// Gives each Markdown and callout slot a colour, so after this call look_color finds the Markdown
// slots filled and does not go on to the capture table for them.
void set_markup(Theme& t, const Markup& m) {
    t.heading_1 = m.h1, t.heading_2 = m.h2, t.heading_3 = m.h3;
    t.heading_4 = m.h4, t.heading_5 = m.h5, t.heading_6 = m.h6;
    t.markup_italic = m.italic, t.markup_bold = m.bold, t.markup_strikethrough = m.strike;
    t.markup_raw_inline = m.raw_inline, t.markup_raw_block = m.raw_block;
    t.code_block_background = m.code_bg;
    t.markup_link_text = m.link_text, t.markup_link_url = m.link_url, t.markup_image = m.image;
    t.markup_list_marker = m.list_marker, t.markup_list_checked = m.checked;
    t.markup_list_unchecked = m.unchecked, t.markup_quote = m.quote;
    t.callout_note = m.note, t.callout_tip = m.tip, t.callout_important = m.important;
    t.callout_warning = m.warning, t.callout_caution = m.caution;
    t.markup_rule = m.rule, t.markup_table_delimiter = m.table_delimiter;
    t.markup_punctuation = m.punctuation;
}

// The order is that of kCaptureNames: the first colour is for "keyword", the fifteenth for
// "variable". A list shorter than 22 still compiles, with value-initialized colours at its end.
void set_captures(Theme& t, std::array<Color, 22> colors) {
    for (size_t i = 0; i < colors.size(); ++i) t.capture_colors[i] = colors[i];
}

// Leaves default_colors and hunk_line_tints empty and linear_tint false, so readable_foreground
// returns its text colour unchanged and tint_color blends the plain bytes.
Theme catppuccin() {
    using namespace mocha;
    Theme t;
    set_captures(t, {Mauve, Green, Teal, Overlay1, Peach, Blue, Yellow, Yellow, Peach, Peach, Peach,
                     Rosewater, Red, Maroon, Text, Overlay2, Overlay2, Overlay2, Sky, Sapphire, Pink,
                     Yellow});
    t.mode_normal = Blue, t.mode_insert = Green, t.mode_visual = Mauve;
    t.mode_visual_line = Flamingo, t.mode_visual_block = Pink;
    t.panel_background = Surface0, t.panel_foreground = Text;
    t.active_tab_background = hex(0x2C5A43), t.active_tab_foreground = Text, t.accent_tab_foreground = Text;
    t.separator = Overlay0, t.inlay_hint = hex(0x7F84A6), t.modified_marker = Yellow;
    t.selection_background = Surface1, t.yank_highlight_background = hex(0x355843);
    t.cursor_line_background = Surface0, t.cursor_line_number = Rosewater;
    t.search_match_background = hex(0x7A621E), t.substitute_preview_background = hex(0x2C4A30);
    t.diagnostic_error = Red, t.diagnostic_warning = Peach, t.diagnostic_info = Sapphire, t.diagnostic_hint = Teal;
    t.git_added = Green, t.git_modified = Yellow, t.git_removed = Red;
    t.overlay_background = Mantle, t.highlight_foreground = Yellow;
    t.secondary_accent = Teal, t.tertiary_accent = Yellow;
    t.background = Base, t.foreground = Text;
    set_markup(t, {Mauve, Blue, Sapphire, Teal, Green, Peach, Yellow, Pink, Overlay1, Green, Teal,
                   Surface0, Lavender, Sapphire, Pink, Peach, Green, Yellow, Mauve, Blue, Green, Mauve,
                   Yellow, Red, Overlay2, Sky, Subtext0});
    return t;
}

Theme everforest_theme(ThemeId id) {
    const Everforest p = everforest(id);
    Theme t;
    set_captures(t, {p.red, p.green, p.aqua, p.grey1, p.aqua, p.green, p.yellow, p.green, p.purple,
                     p.aqua, p.purple, p.blue, p.red, p.blue, p.fg, p.grey2, p.fg, p.orange, p.orange,
                     p.orange, p.yellow, p.aqua});
    // With this set, readable_foreground may replace badge text that reads poorly by one of these
    // two.
    t.default_colors = std::pair{p.fg, p.bg0};
    // tint_color returns these instead of mixing when its base equals the background set below and
    // its target equals git_added or git_removed. On another base, such as the cursor line's, it
    // blends as usual.
    t.hunk_line_tints = std::pair{p.bg_green, p.bg_red};
    t.mode_normal = p.blue, t.mode_insert = p.green, t.mode_visual = p.purple;
    t.mode_visual_line = p.aqua, t.mode_visual_block = p.statusline3;
    t.panel_background = p.bg2, t.panel_foreground = p.statusline2;
    t.active_tab_background = p.statusline1, t.active_tab_foreground = p.bg0, t.accent_tab_foreground = p.grey2;
    t.separator = p.bg5, t.inlay_hint = p.grey0, t.modified_marker = p.yellow;
    t.selection_background = p.bg_visual, t.yank_highlight_background = p.bg_green;
    t.cursor_line_background = p.bg1, t.cursor_line_number = p.grey2;
    t.search_match_background = p.bg_yellow, t.substitute_preview_background = p.bg_green;
    t.diagnostic_error = p.red, t.diagnostic_warning = p.yellow, t.diagnostic_info = p.blue, t.diagnostic_hint = p.purple;
    t.git_added = p.green, t.git_modified = p.yellow, t.git_removed = p.red;
    t.overlay_background = p.bg_dim, t.highlight_foreground = p.yellow;
    t.secondary_accent = p.aqua, t.tertiary_accent = p.green;
    t.background = p.bg0, t.foreground = p.fg;
    set_markup(t, {p.orange, p.green, p.aqua, p.blue, p.purple, p.red, p.yellow, p.orange, p.grey1,
                   p.green, p.aqua, p.bg1, p.blue, p.aqua, p.purple, p.orange, p.green, p.yellow,
                   p.purple, p.blue, p.green, p.purple, p.yellow, p.red, p.grey1, p.aqua, p.grey2});
    return t;
}

// Uses palette indexes and the terminal default, whose real RGB values are not known here.
// contrast_ratio therefore gives 1.0 and mixing returns its base, so tints have no effect;
// default_colors stays empty, which leaves badge text as it is.
Theme terminal_without_palette() {
    Theme t;
    set_captures(t, {idx(13), idx(10), idx(14), idx(8), idx(11), idx(12), idx(11), idx(11), idx(13),
                     idx(13), idx(13), idx(14), idx(9), idx(11), kReset, idx(8), idx(8), idx(8),
                     idx(14), idx(12), idx(13), idx(11)});
    t.mode_normal = idx(12), t.mode_insert = idx(10), t.mode_visual = idx(13);
    t.mode_visual_line = idx(14), t.mode_visual_block = idx(11);
    t.panel_background = idx(0), t.panel_foreground = kReset;
    t.active_tab_background = idx(2), t.active_tab_foreground = idx(0), t.accent_tab_foreground = idx(0);
    t.separator = idx(8), t.inlay_hint = idx(8), t.modified_marker = idx(11);
    // Selected list rows do not show this index 0: palette_decides is true for it, so
    // selected_row_style switches to reverse video.
    t.selection_background = idx(0), t.yank_highlight_background = idx(2);
    t.cursor_line_background = idx(0), t.cursor_line_number = kReset;
    t.search_match_background = idx(3), t.substitute_preview_background = idx(2);
    t.diagnostic_error = idx(9), t.diagnostic_warning = idx(11), t.diagnostic_info = idx(12), t.diagnostic_hint = idx(14);
    t.git_added = idx(10), t.git_modified = idx(11), t.git_removed = idx(9);
    t.overlay_background = idx(0), t.highlight_foreground = idx(11);
    t.secondary_accent = idx(14), t.tertiary_accent = idx(11);
    t.background = kReset, t.foreground = kReset;
    set_markup(t, {idx(13), idx(12), idx(14), idx(10), idx(11), idx(9), idx(11), idx(13), idx(8),
                   idx(10), idx(14), idx(0), idx(12), idx(14), idx(13), idx(11), idx(10), idx(11),
                   idx(13), idx(12), idx(10), idx(13), idx(11), idx(9), idx(8), idx(14), idx(8)});
    // Contrast cannot be measured on palette entries, so the text on these three highlights is a
    // set entry rather than one computed as in terminal_with_palette.
    t.yank_highlight_foreground = idx(0), t.search_match_foreground = idx(0);
    t.substitute_preview_foreground = idx(0);
    return t;
}

// "1:" then 21 upper-case RRGGBB entries joined by ":", exactly 148 bytes.
std::optional<std::array<Color, 21>> parse_palette(std::string_view text) {
    // The length is the prefix, 21 entries of six digits and 20 separators: 2 + 126 + 20 = 148.
    // Checking it first keeps the indexing below in range, the last byte read being 2 + 20 * 7 + 5
    // = 147.
    if (text.size() != 148 || !text.starts_with("1:")) return std::nullopt;
    std::array<Color, 21> out{};
    for (size_t i = 0; i < 21; ++i) {
        // An entry takes seven bytes with its colon: entry 1 starts at byte 9 and its separator is
        // byte 8. Entry 0 follows the prefix, whose colon is already checked.
        size_t at = 2 + i * 7;
        if (i > 0 && text[at - 1] != ':') return std::nullopt;
        uint32_t v = 0;
        for (size_t k = 0; k < 6; ++k) {
            char c = text[at + k];
            // Lower-case digits and other characters give -1 and reject the whole text, so a
            // palette is never half applied. Accepted digits are shifted in from the left: "A6"
            // gives 10 * 16 + 6 = 166.
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return std::nullopt;
            v = v * 16 + static_cast<uint32_t>(d);
        }
        out[i] = hex(v);
    }
    return out;
}

// Entries 0 and 1 are the default foreground and background, 2 to 4 serve the cursor line number,
// the normal mode and the mixes, and 5 to 20 stand where terminal_without_palette uses indexes 0
// to 15. Neither lambda checks bounds: E takes 0 to 20 and A takes 0 to 15, so A(8) is entry 13.
Theme terminal_with_palette(const std::array<Color, 21>& pal) {
    auto E = [&](int i) { return pal[static_cast<size_t>(i)]; };
    auto A = [&](int i) { return pal[static_cast<size_t>(5 + i)]; };
    // Picks whichever of the default background and foreground contrasts more with x; a tie goes
    // to the foreground.
    auto text = [&](Color x) { return contrast_ratio(E(1), x) > contrast_ratio(E(0), x) ? E(1) : E(0); };
    auto mix = mix_colors_linear;
    Theme t;
    set_captures(t, {A(13), A(10), A(14), A(8), A(11), A(12), A(11), A(11), A(13), A(13), A(13), A(14),
                     A(9), A(11), E(0), A(8), A(8), A(8), A(14), A(12), A(13), A(11)});
    t.default_colors = std::pair{E(0), E(1)};
    t.mode_normal = E(3), t.mode_insert = A(10), t.mode_visual = A(13);
    t.mode_visual_line = A(14), t.mode_visual_block = A(11);
    // The panel lies 72% of the way from the background to entry 4 in linear light. Q starts from
    // P, not from the background, so the active tab is a tinted panel.
    const Color P = mix(E(1), E(4), 0.72f);
    const Color Q = mix(P, A(2), 0.18f);
    t.panel_background = P, t.panel_foreground = text(P);
    // accent_tab_foreground is chosen against the panel colour P, while active_tab_foreground is
    // chosen against Q. Changing either background changes which text colour wins.
    t.active_tab_background = Q, t.active_tab_foreground = text(Q), t.accent_tab_foreground = text(P);
    t.separator = A(8), t.inlay_hint = A(8), t.modified_marker = A(11);
    t.selection_background = mix(E(1), E(3), 0.15f);
    // These three are kept in variables because the matching foregrounds near the end must be
    // chosen against exactly the backgrounds that are drawn.
    const Color F = mix(E(1), A(2), 0.18f);
    const Color S = mix(E(1), A(3), 0.22f);
    const Color U = mix(E(1), A(2), 0.12f);
    t.yank_highlight_background = F;
    t.cursor_line_background = mix(E(1), E(3), 0.055f), t.cursor_line_number = E(2);
    t.search_match_background = S, t.substitute_preview_background = U;
    t.diagnostic_error = A(9), t.diagnostic_warning = A(11), t.diagnostic_info = A(12), t.diagnostic_hint = A(14);
    t.git_added = A(10), t.git_modified = A(11), t.git_removed = A(9);
    t.overlay_background = mix(E(1), E(4), 0.44f), t.highlight_foreground = A(11);
    t.secondary_accent = A(14), t.tertiary_accent = A(11);
    t.background = E(1), t.foreground = E(0);
    set_markup(t, {A(13), A(12), A(14), A(10), A(11), A(9), A(11), A(13), A(8), A(10), A(14),
                   mix(E(1), E(4), 0.44f), A(12), A(14), A(13), A(11), A(10), A(11), A(13), A(12),
                   A(10), A(13), A(11), A(9), A(8), A(14), A(8)});
    t.yank_highlight_foreground = text(F), t.search_match_foreground = text(S);
    t.substitute_preview_foreground = text(U);
    // Makes tint_color mix in linear light with a reduced factor, in place of the byte blend.
    t.linear_tint = true;
    return t;
}

// The sRGB decoding curve, from a byte to light between 0 and 1. Near black it is a straight line:
// bytes up to 10 (10 / 255 = 0.039) take that part, and 11 is the first to take the power.
float linearize(uint8_t c) {
    float s = static_cast<float>(c) / 255.0f;
    return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
}

uint8_t to_byte(float v) {
    float r = std::round(std::clamp(v, 0.0f, 255.0f));  // std::round: halves away from zero
    return static_cast<uint8_t>(std::clamp(r, 0.0f, 255.0f));
}

// The inverse of linearize, rounded to a byte. Light of 0.5 encodes to about 0.735, which is byte
// 188, not 128; this is why a linear mix looks different from a byte blend.
uint8_t delinearize(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    float s = v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
    return to_byte(s * 255.0f);
}

// The weights add up to 1, so black gives 0 and white 1. It reads r, g and b without looking at
// the kind, so contrast_ratio checks for Rgb first.
float luminance(Color c) {
    return 0.2126f * linearize(c.r) + 0.7152f * linearize(c.g) + 0.0722f * linearize(c.b);
}

bool is_rgb(Color c) { return c.kind == tui::ColorKind::Rgb; }

// The Markdown slot of a capture name, if it has one.
OptColor Theme::* markdown_slot(std::string_view name) {
    // Matches whole names without dotted fallback. Heading names must be a prefix plus exactly one
    // digit from 1 to 6: both "markup.heading.3" and "markup.heading.marker.3" give heading_3,
    // while "markup.heading.7" gives null.
    static constexpr std::string_view kHeading = "markup.heading.";
    static constexpr std::string_view kMarker = "markup.heading.marker.";
    for (std::string_view prefix : {kMarker, kHeading}) {
        if (name.size() == prefix.size() + 1 && name.starts_with(prefix)) {
            char d = name.back();
            static constexpr OptColor Theme::* kHeadings[] = {&Theme::heading_1, &Theme::heading_2, &Theme::heading_3,
                                                              &Theme::heading_4, &Theme::heading_5, &Theme::heading_6};
            if (d >= '1' && d <= '6') return kHeadings[d - '1'];
        }
    }
    struct Fixed {
        std::string_view name;
        OptColor Theme::*slot;
    };
    // Several names may share one slot, as the link label and title do with the link text. The
    // callout slots and the code block background have no name here, so no capture reaches them.
    static constexpr Fixed kFixed[] = {
        {"markup.italic", &Theme::markup_italic},
        {"markup.bold", &Theme::markup_bold},
        {"markup.strikethrough", &Theme::markup_strikethrough},
        {"markup.raw.inline", &Theme::markup_raw_inline},
        {"markup.raw.block", &Theme::markup_raw_block},
        {"markup.link.text", &Theme::markup_link_text},
        {"markup.link.label", &Theme::markup_link_text},
        {"markup.link.title", &Theme::markup_link_text},
        {"markup.link.url", &Theme::markup_link_url},
        {"markup.image", &Theme::markup_image},
        {"markup.list.marker", &Theme::markup_list_marker},
        {"markup.list.checked", &Theme::markup_list_checked},
        {"markup.list.unchecked", &Theme::markup_list_unchecked},
        {"markup.quote", &Theme::markup_quote},
        {"markup.rule", &Theme::markup_rule},
        {"markup.table.delimiter", &Theme::markup_table_delimiter},
        {"markup.punctuation", &Theme::markup_punctuation},
        {"markup.raw.delimiter", &Theme::markup_punctuation},
    };
    for (const auto& f : kFixed)
        if (f.name == name) return f.slot;
    return nullptr;
}

}  // namespace

namespace {

// Read in both directions, by parse_theme_id and theme_id_name, so a new ThemeId needs a row here
// to be both selectable and named. The first row doubles as the fallback name.
constexpr std::pair<std::string_view, ThemeId> kThemeNames[] = {
    {"terminal", ThemeId::Terminal},
    {"catppuccin-mocha", ThemeId::CatppuccinMocha},
    {"everforest-dark-hard", ThemeId::EverforestDarkHard},
    {"everforest-dark-medium", ThemeId::EverforestDarkMedium},
    {"everforest-dark-soft", ThemeId::EverforestDarkSoft},
    {"everforest-light-hard", ThemeId::EverforestLightHard},
    {"everforest-light-medium", ThemeId::EverforestLightMedium},
    {"everforest-light-soft", ThemeId::EverforestLightSoft},
};

}  // namespace

std::optional<ThemeId> parse_theme_id(std::string_view name) {
    for (const auto& [n, id] : kThemeNames)
        if (n == name) return id;
    return std::nullopt;
}

// The view points at a string literal and stays valid for the whole run. An id without a row comes
// back as "terminal".
std::string_view theme_id_name(ThemeId id) {
    for (const auto& [n, theme] : kThemeNames)
        if (theme == id) return n;
    return kThemeNames[0].first;
}

// A palette that fails to parse counts as no palette, and the terminal theme falls back to plain
// palette indexes. The default case hands its id to the Everforest background table, so a theme of
// another family needs its own case.
Theme build_theme(ThemeId id, std::optional<std::string_view> palette) {
    switch (id) {
        case ThemeId::Terminal:
            if (palette)
                if (auto parsed = parse_palette(*palette)) return terminal_with_palette(*parsed);
            return terminal_without_palette();
        case ThemeId::CatppuccinMocha: return catppuccin();
        default: return everforest_theme(id);
    }
}

// Works from the name alone, so one result serves any theme. The keyword flag and the Markdown
// slot use the full name, while the table search shortens it step by step.
CaptureLook capture_look(std::string_view capture) {
    CaptureLook look;
    // The dot matters: "keyword.control" counts as a keyword, a name such as "keywords" does not.
    look.keyword = capture == "keyword" || capture.starts_with("keyword.");
    look.markdown_slot = markdown_slot(capture);  // the table still answers when the theme leaves it unset
    std::string_view name = capture;
    while (true) {
        // The longest listed prefix wins, because the full name is tried before a shorter one.
        // "function.macro.x" misses, becomes "function.macro" and stops at index 4, before
        // "function" at 5 is considered.
        for (size_t i = 0; i < kCaptureNames.size(); ++i)
            if (kCaptureNames[i] == name) {
                look.table_index = static_cast<std::int8_t>(i);
                return look;
            }
        size_t dot = name.rfind('.');
        // Nothing is left to cut off, so table_index keeps its -1 and the capture has no table
        // colour.
        if (dot == std::string_view::npos) return look;
        name = name.substr(0, dot);
    }
}

const CaptureLook& query_capture_look(std::string_view capture) {
    // By where the name lies, which for a query's names stays put for the whole run; the name
    // kept with it is compared, so that other text found at the same place is looked up anew.
    thread_local std::unordered_map<const char*, std::pair<std::string, CaptureLook>> looks;
    // Keyed by address without length, so two views that start at the same byte but differ in
    // length replace each other's entry. The map keeps its elements in place when it grows, so a
    // returned reference survives later insertions, but its contents change when other text at
    // that address is looked up on the same thread.
    auto [it, added] = looks.try_emplace(capture.data());
    if (added || it->second.first != capture) it->second = {std::string(capture), capture_look(capture)};
    return it->second.second;
}

OptColor look_color(const Theme& theme, const CaptureLook& look) {
    if (look.markdown_slot) {
        // Member access binds tighter than the pointer-to-member operator, so this reads the slot
        // named by look.markdown_slot. A slot the theme left empty falls through to the table.
        if (OptColor fixed = theme.*look.markdown_slot) return fixed;
    }
    if (look.table_index < 0) return std::nullopt;
    return theme.capture_colors[static_cast<std::size_t>(look.table_index)];
}

// Repeats the name search on each call; code that draws many spans should keep the CaptureLook and
// call look_color.
OptColor capture_color(const Theme& theme, std::string_view capture) {
    return look_color(theme, capture_look(capture));
}

// The order of the arguments does not matter, since the lighter colour is moved to the top and the
// ratio is at least 1. Black on white gives 1.05 / 0.05 = 21. The 0.05 also keeps the divisor
// above zero.
float contrast_ratio(Color a, Color b) {
    if (!is_rgb(a) || !is_rgb(b)) return 1.0f;
    float la = luminance(a), lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05f) / (lb + 0.05f);
}

// Each channel is decoded, interpolated and encoded again. Halfway from 0 to 255 gives 188, where
// the byte blend in tint_color gives 128.
Color mix_colors_linear(Color a, Color b, float factor) {
    if (!is_rgb(a) || !is_rgb(b)) return a;
    factor = std::clamp(factor, 0.0f, 1.0f);
    auto ch = [&](uint8_t x, uint8_t y) {
        float lx = linearize(x), ly = linearize(y);
        return delinearize(lx + (ly - lx) * factor);
    };
    return Color::rgb(ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b));
}

Color tint_color(const Theme& theme, Color a, Color target, float factor) {
    // The ready-made tints come first and ignore the factor. They need an exact match of both base
    // and target, so a base that has already been mixed goes on to the blends below.
    if (theme.hunk_line_tints && theme.background && a == *theme.background) {
        if (theme.git_added && target == *theme.git_added) return theme.hunk_line_tints->first;
        if (theme.git_removed && target == *theme.git_removed) return theme.hunk_line_tints->second;
    }
    // The scaling happens before the clamp inside the mix: a factor of 0.5 becomes 0.215, and one
    // above 1 can still pass 0.43.
    if (theme.linear_tint) return mix_colors_linear(a, target, factor * 0.43f);
    if (!is_rgb(a) || !is_rgb(target)) return a;
    factor = std::clamp(factor, 0.0f, 1.0f);
    auto ch = [&](uint8_t x, uint8_t y) {
        // Interpolates the stored bytes directly: 30 toward 166 by 0.2 is 30 + 136 * 0.2 = 57.2,
        // so 57.
        return to_byte(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * factor);
    };
    return Color::rgb(ch(a.r, target.r), ch(a.g, target.g), ch(a.b, target.b));
}

OptColor readable_foreground(const Theme& theme, OptColor text, Color badge) {
    if (!theme.default_colors) return text;
    // An empty text colour goes on to the choice below. So does any text on a badge that is not
    // Rgb, since its ratio is 1.0; both candidates then tie and the default foreground is
    // returned.
    if (text && contrast_ratio(*text, badge) >= 4.5f) return text;
    const auto [fg, bg] = *theme.default_colors;
    return contrast_ratio(bg, badge) > contrast_ratio(fg, badge) ? bg : fg;
}

bool palette_decides(OptColor color) { return !color || color->kind != tui::ColorKind::Rgb; }

tui::Style selected_row_style(const Theme& theme, tui::Style row) {
    if (!palette_decides(theme.selection_background)) {
        row.bg = theme.selection_background;
    } else {
        // Reverse video swaps text and background, so a background left on the row would become
        // its text colour.
        row.bg = std::nullopt;
        row.reverse = true;
    }
    return row;
}

}  // namespace nembra::app

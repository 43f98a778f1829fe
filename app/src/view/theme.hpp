#pragma once
// Every colour the editor draws comes from one Theme, built once at start-up and fixed until exit.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "tui/src/frame.hpp"

namespace nembra::app {

using tui::Color;
using OptColor = tui::CellColor;

enum class ThemeId {
    Terminal,
    CatppuccinMocha,
    EverforestDarkHard,
    EverforestDarkMedium,
    EverforestDarkSoft,
    EverforestLightHard,
    EverforestLightMedium,
    EverforestLightSoft,
};

// Exact, case-sensitive theme names.
std::optional<ThemeId> parse_theme_id(std::string_view name);
// The name `parse_theme_id` reads back.
std::string_view theme_id_name(ThemeId id);

inline constexpr std::array<std::string_view, 22> kCaptureNames = {
    "keyword",  "string",   "comment.documentation", "comment",          "function.macro",
    "function", "type",     "constructor",           "constant.builtin", "constant",
    "number",   "property", "variable.builtin",      "variable.parameter", "variable",
    "punctuation", "delimiter", "embedded",          "operator",         "label",
    "escape",   "attribute",
};

struct Theme {
    // Colours of kCaptureNames, in that order.
    std::array<OptColor, 22> capture_colors{};
    std::optional<std::pair<Color, Color>> default_colors;   // (foreground, background)
    std::optional<std::pair<Color, Color>> hunk_line_tints;  // (added, removed)

    OptColor mode_normal, mode_insert, mode_visual, mode_visual_line, mode_visual_block;
    OptColor panel_background, panel_foreground;
    OptColor active_tab_background, active_tab_foreground, accent_tab_foreground;
    OptColor separator, inlay_hint, modified_marker;
    OptColor selection_background, yank_highlight_background;
    OptColor cursor_line_background, cursor_line_number;
    OptColor search_match_background, substitute_preview_background;
    OptColor diagnostic_error, diagnostic_warning, diagnostic_info, diagnostic_hint;
    OptColor git_added, git_modified, git_removed;
    OptColor overlay_background, highlight_foreground, secondary_accent, tertiary_accent;
    OptColor background, foreground;
    OptColor heading_1, heading_2, heading_3, heading_4, heading_5, heading_6;
    OptColor markup_italic, markup_bold, markup_strikethrough, markup_raw_inline, markup_raw_block;
    OptColor code_block_background;
    OptColor markup_link_text, markup_link_url, markup_image;
    OptColor markup_list_marker, markup_list_checked, markup_list_unchecked, markup_quote;
    OptColor callout_note, callout_tip, callout_important, callout_warning, callout_caution;
    OptColor markup_rule, markup_table_delimiter, markup_punctuation;
    OptColor yank_highlight_foreground, search_match_foreground, substitute_preview_foreground;

    bool inlay_hints_italic = true;
    bool syntax_keywords_bold = true;
    bool linear_tint = false;

    // The mode badge colour of a mode without its own slot, and the general accent.
    OptColor accent() const { return mode_normal; }
    // Text that reports something in order (a Health row that is fine): the added-line green.
    OptColor success() const { return git_added; }
};

// `palette` is the companion terminal's palette text; only the Terminal theme looks at it.
Theme build_theme(ThemeId id, std::optional<std::string_view> palette = std::nullopt);

// The colour of a capture name: the Markdown slots by exact name, then the capture table with
// dotted-prefix fallback ("keyword.control.import" → "keyword.control" → "keyword").
OptColor capture_color(const Theme& theme, std::string_view capture);

// Where a capture name's colour lies in any theme, found from the name alone, so that it is
// found once per capture rather than for every span drawn.
struct CaptureLook {
    OptColor Theme::*markdown_slot = nullptr;  // tried first
    std::int8_t table_index = -1;               // into Theme::capture_colors, -1 for none
    bool keyword = false;                       // "keyword" or under it: bold where the theme says
};
CaptureLook capture_look(std::string_view capture);
// The same for a capture name of a compiled query, kept by where its text lies (a query's names
// stay put for the whole run) and found from the name once per capture on each thread.
const CaptureLook& query_capture_look(std::string_view capture);
OptColor look_color(const Theme& theme, const CaptureLook& look);

// WCAG 2 contrast ratio; 1.0 when either colour is not Rgb.
float contrast_ratio(Color a, Color b);

// Mixes in linear light; `a` unchanged when either colour is not Rgb. Factor clamped to [0, 1].
Color mix_colors_linear(Color a, Color b, float factor);

// The Git hunk view's tint of `a` toward `target`.
Color tint_color(const Theme& theme, Color a, Color target, float factor);

// Text on an accent badge: `text` unless the palette fixes default colours and `text` reads
// below 4.5:1 on `badge`; then the better of the default background and foreground.
OptColor readable_foreground(const Theme& theme, OptColor text, Color badge);

// True when the terminal's palette decides how `color` looks (a palette entry, the default, or
// none), so that it may look like the background beside it.
bool palette_decides(OptColor color);

// The selected row of every list, from the style of its other rows. On a theme whose selection
// background is a fixed colour, that background; where it is a palette entry the terminal
// decides (the terminal theme's entry 0 is the background of many palettes) or none, reverse
// video on no background of its own, which shows in any palette as long as the text does.
tui::Style selected_row_style(const Theme& theme, tui::Style row);

}  // namespace nembra::app

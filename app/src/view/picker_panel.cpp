/*
 * Works out where picker panels and their list and preview go, and draws the parts they share into
 * a frame. The geometry functions build on one another: the page size of the bottom panel comes
 * from the same split that lays out a list and preview, applied to the panel's inner area. The top
 * panel is put together from the header style, the job status, the rules and the cleared rows.
 * Nothing here keeps state between calls; query and index helpers return new values for the caller
 * to store.
 */
#include "app/src/view/picker_panel.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "core/src/unicode.hpp"
#include "core/src/utf8.hpp"
#include "core/src/word_break.hpp"

namespace nembra::app {
namespace {

std::uint16_t clamp_u16(std::uint64_t v) { return static_cast<std::uint16_t>(std::min<std::uint64_t>(v, 0xFFFF)); }

// True for empty text as well. It steps by the decoded length, so multi-byte white space is tested
// as one character.
bool white_space_only(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        core::DecodedCodePoint d = core::decode_utf8(text, i);
        if (!core::is_white_space(d.code_point)) return false;
        i += d.length;
    }
    return true;
}

}  // namespace

void draw_rule(tui::Frame& frame, std::uint16_t y, std::uint16_t x, std::uint16_t width, const Theme& theme) {
    tui::Style style;
    style.fg = theme.separator;
    for (std::uint16_t c = x; c < sat_add_u16(x, width) && c < frame.width; ++c)
        tui::set_cell(frame, c, y, tui::Cell{"─", style});
}

std::string glyph_text(char32_t unicode, char ascii) {
    std::string out;
    if (glyph_profile() == GlyphProfile::Ascii)
        out.push_back(ascii);
    else
        core::append_utf8(out, unicode);
    return out;
}

// The minimum of 7 rows gives way to the area's own height: 24 rows give 8, 15 give 7, and 5 give
// 5. The panel's last row is the area's last row.
Rect picker_panel_area(Rect area) {
    const std::uint16_t height = std::min<std::uint16_t>(area.height, std::max<std::uint16_t>(7, area.height / 3));
    return Rect{area.x, sat_add_u16(area.y, area.height - height), area.width, height};
}

Rect picker_panel_inner_area(Rect area) {
    const Rect panel = picker_panel_area(area);
    return Rect{sat_add_u16(panel.x, 1), sat_add_u16(panel.y, 1), sat_sub_u16(panel.width, 2),
                sat_sub_u16(panel.height, 2)};
}

PickerPreviewLayout split_picker_preview_layout(Rect area, std::uint16_t ratio) {
    const std::uint16_t w = area.width, h = area.height;
    PickerPreviewLayout out;
    if (w < 60) {
        if (h < 4) {
            out.list = area;
            out.preview = Rect{area.x, sat_add_u16(area.y, h), w, 0};
            return out;
        }
        // One row stays free between list and preview, and the cap at h - 2 leaves the list at
        // least one row: height 10 gives list 4, gap 1, preview 5; height 4 gives 1, 1, 2.
        const std::uint16_t p = std::min<std::uint16_t>(std::max<std::uint16_t>(2, h / 2), h - 2);
        out.list = Rect{area.x, area.y, w, static_cast<std::uint16_t>(h - p - 1)};
        out.preview = Rect{area.x, static_cast<std::uint16_t>(area.y + h - p), w, p};
        return out;
    }
    // The footer takes its row from both columns, so list and preview end one row higher when
    // there is one.
    std::uint16_t content = h;
    if (h >= 4) {
        out.footer = Rect{area.x, sat_add_u16(area.y, h - 1), w, 1};
        content = h - 1;
    }
    const std::uint64_t r = std::min<std::uint16_t>(ratio, 1000);
    const std::uint64_t scaled = r * (w - 1u);
    // The share is rounded up, with a floor of 24 columns; the cap on the next line leaves 20 for
    // the preview and one between them. Width 80 at ratio 450 gives 35550, so the list gets 36
    // columns and the preview 43.
    std::uint64_t list = scaled < 23001 ? 24 : (scaled + 999) / 1000;
    list = std::min<std::uint64_t>(list, w - 21u);
    const auto l = static_cast<std::uint16_t>(list);
    out.list = Rect{area.x, area.y, l, content};
    out.preview = Rect{sat_add_u16(area.x, l + 1), area.y, static_cast<std::uint16_t>(w - l - 1), content};
    out.side_by_side = true;
    return out;
}

// Must follow the same geometry as the drawn panel, or paging would skip or repeat rows. An 80 by
// 24 area gives a panel of 8 rows, 6 inside the border, 5 beside the footer, and so a page of 4.
std::uint16_t picker_page_rows(Rect area) {
    if (area.width < 3 || area.height < 4) return 0;
    return sat_sub_u16(split_picker_preview_layout(picker_panel_inner_area(area), 450).list.height, 1);
}

std::uint16_t list_panel_height(Rect area) {
    return std::min<std::uint16_t>(area.height, std::max<std::uint16_t>(5, area.height / 4));
}

std::uint16_t list_panel_rows(Rect area) { return sat_sub_u16(list_panel_height(area), 3); }

// Zero rows is tested first because rows - 1 would wrap. With 5 rows, selection 4 still starts at
// 0, while selection 9 starts at 5 and shows 5 to 9.
std::size_t list_scroll_start(std::size_t selected, std::size_t rows) {
    if (rows == 0 || selected < rows - 1) return 0;
    return selected - rows + 1;
}

void draw_picker_text(tui::Frame& frame, std::uint16_t x, std::uint16_t y, std::uint16_t end_column,
                      std::string_view text, const tui::Style& base, OptColor match_color,
                      std::span<const std::uint32_t> match_positions, OptColor dim_color, bool dim,
                      std::size_t dim_start) {
    end_column = std::min(end_column, frame.width);
    if (x >= end_column || y >= frame.height) return;
    // Positions count characters; a grapheme takes the match colour when one of its characters
    // matched, and dims from the grapheme whose first character is at dim_start on.
    std::uint32_t first = 0;
    // The callback carries `first` from one grapheme to the next, so it relies on being called
    // once for each, in text order. A letter with a combining accent counts as 2 characters, so a
    // match on either colours it. A match wins over dimming.
    draw_text_styled(frame, x, y, end_column, text, [&](std::size_t, std::string_view g) {
        std::uint32_t chars = 0;
        for (std::size_t at = 0; at < g.size(); at += core::decode_utf8(g, at).length) ++chars;
        tui::Style style = base;
        if (std::ranges::any_of(match_positions, [&](std::uint32_t p) { return p >= first && p < first + chars; }))
            style.fg = match_color;
        else if (dim && first >= dim_start)
            style.fg = dim_color;
        first += chars;
        return style;
    });
}

std::string option_toggle_text(const OptionToggle& option, bool compact) {
    std::string icon;
    core::append_utf8(icon, option.on ? U'\uF205' : U'\uF204');
    if (compact) return std::string(option.key_label) + icon;
    return " " + std::string(option.key_label) + " " + icon + " " + std::string(option.label) + " ";
}

// The returned column counts the whole text even when it was clipped or the row lies below the
// frame; it stops at 65535.
std::uint16_t draw_option_toggle(tui::Frame& frame, std::uint16_t x, std::uint16_t y, std::uint16_t end_column,
                                 const OptionToggle& option, bool compact, const Theme& theme) {
    const std::string text = option_toggle_text(option, compact);
    tui::Style style;
    style.fg = option.on ? theme.accent() : theme.separator;
    if (y < frame.height) draw_text(frame, x, y, std::min(end_column, frame.width), text, style);
    return clamp_u16(std::uint64_t{x} + text_width(text));
}

void draw_search_status(tui::Frame& frame, std::uint16_t row, std::uint16_t left, std::uint16_t right,
                        const core::SearchStatus& status, const Theme& theme) {
    static constexpr std::array<std::string_view, 10> kSpinner = {"⠋", "⠙", "⠹", "⠸", "⠼",
                                                                  "⠴", "⠦", "⠧", "⠇", "⠏"};
    std::string text;
    tui::Style style;
    // Bold on the panel background, as in picker_header_style, so the status blends into the
    // header row.
    style.bold = true;
    style.bg = theme.panel_background;
    if (const auto* searching = std::get_if<core::SearchSearching>(&status)) {
        text = std::string(kSpinner[searching->counter % 10]) + " searching";
        style.fg = theme.panel_foreground;
    } else if (const auto* done = std::get_if<core::SearchDone>(&status)) {
        text = done->count == 0 ? "✓ done" : "✓ done · " + std::to_string(done->count) + " skipped";
        style.fg = theme.accent();
    } else if (const auto* failed = std::get_if<core::SearchFailed>(&status)) {
        text = "✗ " + failed->text;
        style.fg = theme.diagnostic_error;
    } else {
        return;
    }
    if (row >= frame.height) return;
    const std::uint32_t g = text_width(text);
    // Signed arithmetic lets an overlong text go below zero and fall back to `left`, to be clipped
    // at the right edge. With right 80, a text 6 columns wide starts at 73 and leaves column 79
    // free.
    const std::uint16_t start =
        static_cast<std::uint16_t>(std::max<std::int64_t>(left, std::int64_t{right} - (g + 1)));
    draw_text(frame, start, row, std::min(right, frame.width), text, style);
}

// A trailing blank segment goes together with the word before it, while the space before that word
// stays: "foo bar " becomes "foo ".
std::string delete_query_word(std::string_view query) {
    std::vector<core::WordSegment> segments = core::word_segments(query);
    if (segments.empty()) return {};
    const bool blank = white_space_only(segments.back().text);
    segments.pop_back();
    if (blank && !segments.empty()) segments.pop_back();
    return segments.empty() ? std::string() : std::string(query.substr(0, segments.back().offset + segments.back().text.size()));
}

// Only the sign of `step` counts, and 0 moves forward. Adding count - 1 before the modulo avoids
// going below zero: from 0 among 3, back gives 2. An index out of range yields nothing.
std::optional<std::size_t> cycle_buffer_index(std::size_t count, std::size_t current, int step) {
    if (count == 0 || current >= count) return std::nullopt;
    return step >= 0 ? (current + 1) % count : (current + count - 1) % count;
}

tui::Style picker_header_style(const Theme& theme) {
    tui::Style style;
    style.bold = true;
    style.fg = theme.panel_foreground;
    style.bg = theme.panel_background;
    return style;
}

// Fills come before the text they would otherwise erase, and the status is drawn after the query,
// so it covers the end of a long one. At height 6 the list rows are 2 to 4 and the closing rule is
// row 5; at height 3 only the query and two rules remain. `highlighted_row` counts from the first
// list row on screen, not from the start of the list.
void draw_list_panel(tui::Frame& frame, Rect area, std::string_view query, const core::SearchStatus& status,
                     std::optional<std::size_t> highlighted_row, const Theme& theme) {
    const std::uint16_t height = list_panel_height(area);
    if (height == 0 || area.width == 0) return;
    const std::uint16_t right = std::min<std::uint16_t>(sat_add_u16(area.x, area.width), frame.width);
    const tui::Style header = picker_header_style(theme);
    fill_rect(frame, Rect{area.x, area.y, area.width, 1}, header);
    draw_text(frame, area.x, area.y, right, " > " + std::string(query), header);
    draw_search_status(frame, area.y, area.x, right, status, theme);
    if (height > 1) draw_rule(frame, area.y + 1, area.x, area.width, theme);
    const std::uint16_t rows = sat_sub_u16(height, 3);
    for (std::uint16_t r = 0; r < rows; ++r) {
        tui::Style row_style;
        if (highlighted_row == r) row_style = selected_row_style(theme, row_style);
        fill_rect(frame, Rect{area.x, static_cast<std::uint16_t>(area.y + 2 + r), area.width, 1}, row_style);
    }
    if (height > 2) draw_rule(frame, area.y + height - 1, area.x, area.width, theme);
}

}  // namespace nembra::app

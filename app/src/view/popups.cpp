/*
 * Sizes, places and paints bordered popups into a frame, keeping nothing between calls. The two
 * cursor popups measure their widest row, let place_by_cursor choose the side, the box and the
 * first visible item, then draw the border and the rows inside it. The ':' list filters its table
 * by what was typed and works out its own box against the bottom of the area. Scrolling is derived
 * afresh from the selection on each draw, so callers hold no scroll offset.
 */
#include "app/src/view/popups.hpp"

#include <algorithm>
#include <vector>

#include "app/src/view/draw.hpp"
#include "app/src/view/popup_placement.hpp"
#include "core/src/display_width.hpp"

namespace nembra::app {
namespace {

using tui::Style;

Style popup_style(const Theme& t) { return Style{.fg = t.panel_foreground, .bg = t.panel_background}; }

std::uint16_t add(std::uint32_t a, std::uint32_t b) { return sat_add_u16(a, b); }

// `box` includes the border, so its height is `visible` + 2; `first` is the index of the item on
// the top row.
struct Placement {
    Rect box;
    std::size_t first = 0;
    std::size_t visible = 0;
};

// `content_width` must already include border and padding. Nothing comes back when
// cursor_popup_rows finds no room or `count` is 0, so below that check `v` is at least 1 and at
// most `count`, and neither `v - 1` nor `count - v` can wrap.
std::optional<Placement> place_by_cursor(Rect area, std::uint16_t cx, std::uint16_t cy, std::size_t count,
                                         std::uint16_t content_width, std::uint16_t max_width,
                                         std::optional<std::size_t> selected) {
    const CursorPopupRows side = cursor_popup_rows(area, cy, count);
    if (side.rows == 0) return std::nullopt;
    const std::size_t v = side.rows;
    // The minimum of 6 yields to a narrower area or cap: an area 5 wide gives a box 5 wide.
    const std::uint16_t b = std::min({std::max<std::uint16_t>(content_width, 6), area.width, max_width});
    // Slides the box left until it fits: in an area of 80 columns from 0, a box of 20 with the
    // cursor at 70 starts at 60.
    const std::uint16_t x = std::min<std::uint16_t>(cx, sat_sub_u16(add(area.x, area.width), b));
    std::size_t first = 0;
    if (selected) {
        // Scrolls just far enough to keep the selection on the last row. With 20 items and 8 rows,
        // selection 3 gives 0 and selection 10 gives 3, showing 3 to 10; the cap of 12 keeps the
        // last page full.
        const std::size_t s = *selected >= v - 1 ? *selected - (v - 1) : 0;
        first = std::min(count - v, s);
    }
    const auto height = static_cast<std::uint16_t>(v + 2);
    // Either way the cursor's own row stays uncovered. The subtraction cannot go below area.y,
    // since the rows were limited to the room above less the two borders.
    const std::uint16_t y = side.above ? static_cast<std::uint16_t>(cy - height) : add(cy, 1);
    return Placement{Rect{x, y, b, height}, first, v};
}

// Folds the kinds into four highlight names so that labels share the theme's syntax colours; an
// unlisted kind gives nothing and the label keeps the panel foreground.
std::optional<std::string_view> capture_of_kind(std::uint32_t kind) {
    switch (kind) {
        case 2: case 3: case 4: return "function";
        case 5: case 6: case 10: case 12: case 21: return "variable";
        case 7: case 8: case 13: case 20: case 22: case 25: return "type";
        case 14: case 24: return "keyword";
        default: return std::nullopt;
    }
}

// Draws `text` from `*x` cut at `limit`, advancing `*x`; a piece starting at the limit is skipped.
void piece(tui::Frame& frame, std::uint16_t* x, std::uint16_t y, std::uint16_t limit, std::string_view text,
           const Style& style) {
    if (*x >= limit) return;
    // The column moves on by the full width even when the text was cut, which puts it past the
    // limit and drops the pieces that follow.
    draw_text(frame, *x, y, limit, text, style);
    *x = add(*x, text_width(text));
}

}  // namespace

CursorPopupRows cursor_popup_rows(Rect area, std::uint16_t cy, std::size_t count) {
    // Worked in 32 bits, as y + height may exceed 16. `bottom` is the first row past the area.
    const std::uint32_t bottom = std::uint32_t{area.y} + area.height;
    const std::uint32_t below = bottom > std::uint32_t{cy} + 1 ? bottom - (std::uint32_t{cy} + 1) : 0;
    const std::uint32_t above = cy > area.y ? std::uint32_t{cy} - area.y : 0;
    const std::size_t wanted = std::min<std::size_t>(count, 8);
    // Below wins if the whole list and its two borders fit there, or if it has at least as much
    // room as above. In rows 0 to 23 with the cursor on 20 and 10 items, 8 are wanted, 3 rows lie
    // below and 20 above, so the popup goes above with 8.
    const bool under = wanted + 2 <= below || below >= above;
    const std::uint32_t room = under ? below : above;
    // Two rows of room would hold nothing but the border; this test also keeps `room - 2` from
    // wrapping.
    if (area.width <= 3 || room <= 2 || count == 0) return {};
    return CursorPopupRows{!under, std::min<std::size_t>(wanted, room - 2)};
}

// The tables follow the source numbers 0 to 3, as do the colours in draw_completion_menu; any
// other source gives an empty glyph.
std::string completion_source_glyph(std::uint8_t source) {
    if (glyph_profile() == GlyphProfile::Ascii) {
        static constexpr const char* letters[] = {"L", "C", "P", "B"};
        return source < 4 ? letters[source] : "";
    }
    static constexpr const char* icons[] = {"\uF085", "\uF4B8", "\uF07B", "\uF15C"};
    return source < 4 ? icons[source] : "";
}

Style popup_selected_style(const Theme& t) {
    Style style = selected_row_style(t, Style{.fg = t.panel_foreground});
    if (!t.default_colors || !style.bg) return style;
    const Color sel = *style.bg;
    // A panel foreground with a contrast of 4.5 or more is left alone. Otherwise the better of the
    // two default colours is taken: at 2 for the default foreground and 9 for the default
    // background, the text takes the background colour.
    if (t.panel_foreground && contrast_ratio(sel, *t.panel_foreground) >= 4.5f) return style;
    const auto [dfg, dbg] = *t.default_colors;
    style.fg = contrast_ratio(dbg, sel) > contrast_ratio(dfg, sel) ? dbg : dfg;
    return style;
}

void draw_cursor_popup_list(tui::Frame& frame, Rect area, std::uint16_t cx, std::uint16_t cy,
                            std::span<const std::string> items, bool selection_shown, std::size_t selected,
                            const Theme& theme) {
    std::uint16_t widest = 0;
    for (const std::string& item : items) widest = std::max(widest, text_width(item));
    // The 4 columns are two borders, the space drawn before the item and one left after it.
    const auto p = place_by_cursor(area, cx, cy, items.size(), add(widest, 4), 64,
                                   selection_shown ? std::optional(selected) : std::nullopt);
    if (!p) return;
    draw_rounded_border(frame, p->box, popup_style(theme));
    const std::uint16_t limit = sat_sub_u16(add(p->box.x, p->box.width), 1);
    for (std::size_t i = 0; i < p->visible; ++i) {
        const std::size_t item = p->first + i;
        const auto y = add(p->box.y, 1 + static_cast<std::uint32_t>(i));
        const Style style = selection_shown && item == selected ? popup_selected_style(theme) : popup_style(theme);
        // Blanks go first so that the selection background reaches the border instead of ending
        // with the text.
        draw_text(frame, add(p->box.x, 1), y, limit, std::string(sat_sub_u16(p->box.width, 2), ' '), style);
        draw_text(frame, add(p->box.x, 1), y, limit, " " + items[item], style);
    }
}

bool draw_completion_menu(tui::Frame& frame, Rect area, std::uint16_t cx, std::uint16_t cy,
                          std::span<const CompletionMenuRow> rows, std::size_t selected, const Theme& theme) {
    std::uint16_t content = 0;
    for (const CompletionMenuRow& r : rows) {
        std::uint16_t w = add(text_width(r.source_glyph), text_width(r.label));
        w = add(w, r.detail ? text_width(*r.detail) : 0);
        w = add(w, r.description ? add(text_width(*r.description), 2) : 0);
        // Two columns here and four in the call below cover borders, padding and the space after
        // the glyph. Glyph 1, label 8, detail 5 and description 10 plus its gap of 2 make 26, so
        // the box is 32 wide.
        content = std::max(content, add(w, 2));
    }
    const auto p = place_by_cursor(area, cx, cy, rows.size(), add(content, 4), 84, selected);
    if (!p) return false;
    draw_rounded_border(frame, p->box, popup_style(theme));
    const std::uint16_t limit = sat_sub_u16(add(p->box.x, p->box.width), 1);
    for (std::size_t i = 0; i < p->visible; ++i) {
        const std::size_t index = p->first + i;
        const CompletionMenuRow& r = rows[index];
        const auto y = add(p->box.y, 1 + static_cast<std::uint32_t>(i));
        const Style row = index == selected ? popup_selected_style(theme) : popup_style(theme);
        draw_text(frame, add(p->box.x, 1), y, limit, std::string(sat_sub_u16(p->box.width, 2), ' '), row);
        std::uint16_t x = add(p->box.x, 2);
        const OptColor source_fg[] = {theme.mode_normal, theme.mode_visual, theme.git_added, theme.git_modified};
        piece(frame, &x, y, limit, r.source_glyph,
              Style{.bold = true, .fg = r.source < 4 ? source_fg[r.source] : row.fg, .bg = row.bg});
        piece(frame, &x, y, limit, " ", row);
        // The kind's colour applies when the kind maps to a capture and the theme colours that
        // capture. `row` supplies just the background, so a selected label keeps this colour.
        OptColor label_fg = theme.panel_foreground;
        if (r.item_kind)
            if (auto capture = capture_of_kind(*r.item_kind))
                if (auto c = capture_color(theme, *capture)) label_fg = c;
        piece(frame, &x, y, limit, r.label, Style{.fg = label_fg, .bg = row.bg});
        if (r.detail) piece(frame, &x, y, limit, *r.detail, Style{.fg = theme.separator, .bg = row.bg});
        if (r.description) {
            piece(frame, &x, y, limit, "  ", row);
            piece(frame, &x, y, limit, *r.description, Style{.italic = true, .fg = theme.separator, .bg = row.bg});
        }
    }
    return true;
}

// `start` is the least result, and commands without a hint add nothing; with 0 as start, a result
// of 0 tells the ':' popup to leave out the hint column.
std::uint16_t max_mapped_display_width(std::span<const std::string_view> commands, const KeyHintMap& hints,
                                       std::uint16_t start) {
    std::uint16_t widest = start;
    for (std::string_view c : commands)
        if (auto it = hints.find(c); it != hints.end())
            widest = std::max<std::uint16_t>(
                widest, static_cast<std::uint16_t>(std::min<std::size_t>(core::string_display_width(it->second), 0xFFFF)));
    return widest;
}

void draw_ex_command_completions(tui::Frame& frame, Rect area, const CommandLineState& cl,
                                 std::span<const ExCommandCompletion> table, const KeyHintMap& hints,
                                 const Theme& theme) {
    if (cl.prompt != ':') return;
    // While completions are cycled the list is filtered by the saved text, so it stays the same
    // and `chosen` keeps indexing the same candidates. Both branches are strings held by `cl`, so
    // the view outlives this line.
    const std::string_view match = cl.saved_text ? *cl.saved_text : cl.text;
    std::vector<const ExCommandCompletion*> candidates;
    for (const ExCommandCompletion& row : table)
        if (std::string_view(row.command).starts_with(match)) candidates.push_back(&row);
    // With four rows or more, `height - 3` leaves at least one row after the two borders and the
    // row kept free below the box.
    if (area.height < 4 || area.width < 4 || candidates.empty()) return;
    const std::size_t count = candidates.size();
    const std::size_t v = std::min<std::size_t>({std::size_t{area.height} - 3, count, 10});
    const bool chosen = cl.saved_text.has_value();
    const std::size_t s = chosen && cl.chosen >= v - 1 ? cl.chosen - (v - 1) : 0;
    const std::size_t first = std::min(count - v, s);

    std::uint16_t n = 0, d = 0;
    std::vector<std::string_view> commands;
    for (const ExCommandCompletion* c : candidates) {
        n = std::max(n, text_width(c->command));
        d = std::max(d, text_width(c->description));
        commands.push_back(c->command);
    }
    const std::uint16_t k = max_mapped_display_width(commands, hints, 0);
    const std::uint16_t name_x = add(area.x, 2);
    const std::uint16_t hint_x = add(name_x, add(n, 2));
    const std::uint16_t desc_x = k == 0 ? hint_x : add(hint_x, add(k, 2));
    // Names 6 wide, hints 3 and descriptions 20 give 8 + 5 + 24 = 37 columns; without hints their
    // column and its gap vanish, giving 32.
    const std::uint16_t b =
        std::min<std::uint16_t>(area.width, add(add(add(n, 2), k > 0 ? add(k, 2) : 0), add(d, 4)));
    // Ends the box one row above the area's last: with 24 rows from 0 and 10 entries it covers
    // rows 11 to 22, leaving 23.
    const std::uint16_t box_y = sat_sub_u16(add(area.y, area.height), static_cast<std::uint16_t>(v + 3));
    const Rect box{area.x, box_y, b, static_cast<std::uint16_t>(v + 2)};
    draw_rounded_border(frame, box, popup_style(theme));
    const std::uint16_t limit = sat_sub_u16(add(box.x, b), 1);
    for (std::size_t i = 0; i < v; ++i) {
        const std::size_t index = first + i;
        const ExCommandCompletion& c = *candidates[index];
        const auto y = add(box_y, 1 + static_cast<std::uint32_t>(i));
        const Style row = chosen && index == cl.chosen ? popup_selected_style(theme) : popup_style(theme);
        draw_text(frame, add(box.x, 1), y, limit, std::string(sat_sub_u16(b, 2), ' '), row);
        // In a narrow box, a column that would start on or past the right border is dropped.
        if (name_x < limit)
            draw_text(frame, name_x, y, limit, c.command, Style{.bold = true, .fg = theme.highlight_foreground, .bg = row.bg});
        if (auto it = hints.find(c.command); it != hints.end() && hint_x < limit)
            draw_text(frame, hint_x, y, limit, it->second, Style{.bold = true, .fg = theme.secondary_accent, .bg = row.bg});
        if (desc_x < limit)
            draw_text(frame, desc_x, y, limit, c.description, Style{.italic = true, .fg = theme.separator, .bg = row.bg});
    }
}

}  // namespace nembra::app

/*
 * Sizes, draws and hit-tests a centred dialog with a title, a wrapped body and a bar of key hints.
 * centered_dialog_rect picks the box, layout_dialog divides it into body and bar, and
 * layout_key_hints places the hints within the bar. Nothing is kept between calls: drawing and
 * click lookup each work the layout out afresh, so they agree only when given the same area and
 * dialog. The progress bar is painted separately, over the last body row.
 */
#include "app/src/questions/dialog.hpp"

#include <algorithm>

#include "app/src/view/draw.hpp"
#include "core/src/utf8.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::app {
namespace {

uint16_t width_of(std::string_view s) { return text_width(s); }

// The geometry that drawing, slots and the body bottom all share.
struct DialogLayout {
    Rect box;
    // False when the box is too small for a border and content; the fields below then keep their
    // empty defaults.
    bool drawable = false;
    // Text runs from text_x up to but not including text_end.
    uint16_t text_x = 0, text_end = 0, inner_width = 0;
    std::vector<std::string> lines;  // the wrapped body
    bool bar = false, gap = false;
    uint16_t body_rows = 0;  // rows available for the body
    // Means something only when bar is set.
    uint16_t bar_row = 0;
};

std::vector<std::string> wrap_body(const Dialog& d, uint16_t width) {
    std::vector<std::string> out;
    for (const auto& p : d.body)
        for (auto& line : wrap_text_to_width(p, width)) out.push_back(std::move(line));
    return out;
}

// Rows go to the body first, then the bar, then the blank row between them. With five body lines,
// hints and a box 6 high, 4 inner rows remain: the bar and gap take two, two lines are drawn, and
// the bar lands on box.y + 4, just above the border.
DialogLayout layout_dialog(Rect area, const Dialog& d) {
    DialogLayout l;
    l.box = centered_dialog_rect(area, d);
    const Rect& b = l.box;
    if (b.width < 4 || b.height < 3) return l;
    l.drawable = true;
    // The padding counts the border column, so from 8 columns up the body wraps at width - 4, the
    // same width centered_dialog_rect used to count its rows.
    const uint16_t padding = b.width >= 8 ? 2 : 1;
    l.text_x = sat_add_u16(b.x, padding);
    l.text_end = sat_sub_u16(sat_add_u16(b.x, b.width), padding);
    l.inner_width = sat_sub_u16(l.text_end, l.text_x);
    l.lines = wrap_body(d, l.inner_width);
    const uint16_t inner_height = sat_sub_u16(b.height, 2);
    const bool has_lines = !l.lines.empty();
    // A body keeps at least one row: the bar needs a second inner row beside it, but only one when
    // there is no body.
    l.bar = !d.hints.empty() && (has_lines ? inner_height > 1 : inner_height > 0);
    l.gap = has_lines && l.bar && inner_height > 2;
    l.body_rows = sat_sub_u16(sat_sub_u16(inner_height, l.bar ? 1 : 0), l.gap ? 1 : 0);
    const uint16_t drawn = static_cast<uint16_t>(std::min<size_t>(l.lines.size(), l.body_rows));
    l.bar_row = sat_add_u16(sat_add_u16(sat_add_u16(b.y, 1), drawn), l.gap ? 1 : 0);
    return l;
}

}  // namespace

// The width comes first because the wrapped row count depends on it. A 30-column body line with
// the hints Enter/Yes and Esc/No (22 columns) gives a width of 34 and a height of 5: two borders,
// the line, a gap and the bar. In an 80 by 24 area that box starts 23 columns and 9 rows in.
Rect centered_dialog_rect(Rect area, const Dialog& d) {
    const uint16_t max_w = sat_sub_u16(area.width, 2), max_h = sat_sub_u16(area.height, 2);
    // Too small to hold a box inside a margin; one side comes out as 0, which layout_dialog treats
    // as not drawable.
    if (area.width < 3 || area.height < 3) return Rect{area.x, area.y, max_w, max_h};
    uint32_t content = uint32_t(width_of(d.title)) + 2;
    for (const auto& p : d.body) content = std::max<uint32_t>(content, width_of(p));
    // The cap holds for title and body only. Hints cannot wrap, so they may widen the box up to
    // the area's limit.
    content = std::min<uint32_t>(content, 68);
    uint32_t hints_w = 0;
    // Must add up as layout_key_hints does, or a box sized for its hints would lose their gaps.
    for (const auto& h : d.hints) {
        hints_w += width_of(h.key) + 2u;
        if (!h.label.empty()) hints_w += width_of(h.label) + 2u;
    }
    if (!d.hints.empty()) hints_w += d.hints.size() - 1;
    uint32_t w = std::max(content, hints_w) + 4;
    w = std::min<uint32_t>(w, max_w);
    w = std::max<uint32_t>(w, std::min<uint16_t>(4, max_w));
    const uint16_t width = static_cast<uint16_t>(w);
    const size_t n = wrap_body(d, std::max<uint16_t>(sat_sub_u16(width, 4), 1)).size();
    uint32_t rows = n + (d.hints.empty() ? 0 : 1) + (n > 0 && !d.hints.empty() ? 1 : 0);
    uint32_t h = std::min<uint32_t>(rows + 2, max_h);
    h = std::max<uint32_t>(h, std::min<uint16_t>(3, max_h));
    const uint16_t height = static_cast<uint16_t>(h);
    return Rect{sat_add_u16(area.x, (area.width - width) / 2), sat_add_u16(area.y, (area.height - height) / 2),
                width, height};
}

// Each key and each label takes its width plus two. In a 30-column rect at 0, Enter/Yes and Esc/No
// need 22 columns with the gap, so the keys cover 4-11 and 17-22 and the labels 11-16 and 22-26,
// ends excluded.
std::vector<KeyHintSlot> layout_key_hints(Rect rect, const std::vector<KeyHint>& hints) {
    std::vector<KeyHintSlot> slots;
    if (rect.width == 0 || rect.height == 0 || hints.empty()) return slots;
    uint32_t total = 0;
    for (const auto& h : hints) {
        total += width_of(h.key) + 2u;
        if (!h.label.empty()) total += width_of(h.label) + 2u;
    }
    // Gaps are all or nothing: if the hints do not fit with every gap, they stand side by side.
    const bool gaps = total + (hints.size() - 1) <= rect.width;
    const uint32_t bar = std::min<uint32_t>(total + (gaps ? hints.size() - 1 : 0), rect.width);
    const uint16_t right = sat_add_u16(rect.x, rect.width);
    uint32_t col = rect.x + (rect.width - bar) / 2;
    // Hints that would start past the right edge get no slot, so a slot's own index, not its place
    // in the result, tells which hint it is.
    for (size_t i = 0; i < hints.size() && col < right; ++i) {
        KeyHintSlot s{i, 0, 0, 0, 0, rect.y};
        s.key_start = static_cast<uint16_t>(col);
        s.key_end = static_cast<uint16_t>(std::min<uint32_t>(col + width_of(hints[i].key) + 2, right));
        // A missing or squeezed-out label is an empty range, which also lets the next hint start
        // from label_end.
        s.label_start = s.label_end = s.key_end;
        if (!hints[i].label.empty() && s.key_end < right)
            s.label_end = static_cast<uint16_t>(std::min<uint32_t>(s.key_end + width_of(hints[i].label) + 2u, right));
        slots.push_back(s);
        col = uint32_t(s.label_end) + (gaps ? 1 : 0);
    }
    return slots;
}

void draw_key_hint_bar(tui::Frame& frame, Rect rect, const std::vector<KeyHint>& hints,
                       std::optional<size_t> selected, const Theme& theme) {
    // Stands in for an unset theme colour only when choosing a readable text colour; the badge
    // background itself stays unset.
    const Color accent = theme.mode_normal.value_or(Color::named(tui::ColorKind::Reset));
    for (const KeyHintSlot& s : layout_key_hints(rect, hints)) {
        platform::invariant(s.hint < hints.size(), "key hint slot outside its hint list");
        tui::Style badge;
        badge.bold = true;
        badge.bg = theme.mode_normal;
        badge.fg = readable_foreground(theme, theme.panel_background, accent);
        fill_rect(frame, Rect{s.key_start, s.row, sat_sub_u16(s.key_end, s.key_start), 1}, badge);
        // A slot cut to two columns or fewer has no room for the leading blank, so the text starts
        // at its edge.
        const uint16_t key_x = s.key_end - s.key_start <= 2 ? s.key_start : sat_add_u16(s.key_start, 1);
        draw_text(frame, key_x, s.row, s.key_end, hints[s.hint].key, badge);
        if (s.label_end > s.label_start) {
            tui::Style chip;
            chip.bg = theme.selection_background;
            // Compared with the hint's index. Only the label chip shows the selection, so a hint
            // without a label looks the same either way.
            const bool is_selected = selected && *selected == s.hint;
            chip.fg = is_selected ? theme.highlight_foreground : theme.panel_foreground;
            chip.bold = is_selected;
            fill_rect(frame, Rect{s.label_start, s.row, sat_sub_u16(s.label_end, s.label_start), 1}, chip);
            const uint16_t label_x =
                s.label_end - s.label_start <= 2 ? s.label_start : sat_add_u16(s.label_start, 1);
            draw_text(frame, label_x, s.row, s.label_end, hints[s.hint].label, chip);
        }
    }
}

void draw_dialog(tui::Frame& frame, Rect area, const Dialog& d, const Theme& theme) {
    const DialogLayout l = layout_dialog(area, d);
    if (!l.drawable) return;
    const Rect& b = l.box;
    tui::Style style;
    style.fg = theme.panel_foreground;
    style.bg = theme.panel_background;
    fill_rect(frame, b, style);
    draw_rounded_border(frame, b, style);

    // Drawn after the border because it replaces part of the top edge. A title too long for the
    // box starts right after the left corner and is cut before the right one.
    const std::string title = " " + d.title + " ";
    const uint16_t shown = std::min<uint16_t>(width_of(title), sat_sub_u16(b.width, 2));
    tui::Style title_style = style;
    title_style.bold = true;
    draw_text(frame, sat_add_u16(b.x, (b.width - shown) / 2), b.y, sat_sub_u16(sat_add_u16(b.x, b.width), 1),
              title, title_style);

    // Lines beyond the available rows are left out; there is no scrolling.
    const size_t drawn = std::min<size_t>(l.lines.size(), l.body_rows);
    for (size_t i = 0; i < drawn; ++i)
        draw_text(frame, l.text_x, static_cast<uint16_t>(b.y + 1 + i), l.text_end, l.lines[i], style);
    if (l.bar)
        draw_key_hint_bar(frame, Rect{l.text_x, l.bar_row, l.inner_width, 1}, d.hints, d.selected_hint, theme);
}

std::vector<KeyHintSlot> dialog_hint_slots(Rect area, const Dialog& d) {
    const DialogLayout l = layout_dialog(area, d);
    if (!l.drawable || !l.bar) return {};
    return layout_key_hints(Rect{l.text_x, l.bar_row, l.inner_width, 1}, d.hints);
}

// Turns a click on a hint into the key it names, with the label counting as part of the hint. The
// gap between hints belongs to neither.
std::optional<tui::KeyEvent> dialog_hint_key_at(Rect area, const Dialog& d, uint16_t column, uint16_t row) {
    for (const KeyHintSlot& s : dialog_hint_slots(area, d)) {
        if (s.row != row || column < s.key_start || column >= s.label_end) continue;
        std::string_view key = d.hints[s.hint].key;
        // Only the first of several alternatives counts: "y / Enter" becomes "y".
        key = key.substr(0, key.find('/'));
        while (!key.empty() && (key.front() == ' ' || key.front() == '\t')) key.remove_prefix(1);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
        if (key == "Esc") return tui::KeyEvent::key(tui::KeyCode::Esc);
        if (key == "Enter") return tui::KeyEvent::key(tui::KeyCode::Enter);
        auto first = core::decode_utf8(key, 0);
        // Other keys must be exactly one code point, so "y" is sent as a character while a name
        // such as "Tab" gives nothing.
        if (!key.empty() && first.length == key.size()) return tui::KeyEvent::chr(first.code_point);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<uint16_t> dialog_body_bottom(Rect area, const Dialog& d) {
    const DialogLayout l = layout_dialog(area, d);
    if (!l.drawable) return std::nullopt;
    const size_t n = l.lines.size();
    // Without a body, or when some lines are cut off, the last line has no row on screen.
    if (n == 0 || n > l.body_rows) return std::nullopt;
    // The first line sits one row below the top border, so three lines in a box at row 5 end at
    // row 8.
    return static_cast<uint16_t>(l.box.y + n);
}

// Overwrites the last body row, so the caller's body should end in a line that can be covered.
// Nothing is drawn when that row is not visible.
void draw_dialog_progress_bar(tui::Frame& frame, Rect area, const Dialog& dialog, uint64_t done, uint64_t total,
                              const Theme& theme) {
    const std::optional<uint16_t> row = dialog_body_bottom(area, dialog);
    if (!row) return;
    const Rect box = centered_dialog_rect(area, dialog);
    // The same limit as the padding in layout_dialog, which lines the brackets up with the body
    // text.
    const uint16_t margin = box.width < 8 ? 1 : 2;
    const uint16_t width = sat_sub_u16(box.width, static_cast<uint16_t>(2 * margin));
    if (width < 2) return;
    tui::Style bar;
    bar.fg = theme.panel_foreground;
    bar.bg = theme.panel_background;
    const uint16_t x = sat_add_u16(box.x, margin);
    tui::set_cell(frame, x, *row, tui::Cell{"[", bar});
    tui::set_cell(frame, static_cast<uint16_t>(x + width - 1), *row, tui::Cell{"]", bar});
    const auto cells = static_cast<uint16_t>(width - 2);
    // The product of a large byte or item count and the cell count can pass 64 bits, so it is
    // formed in 128.
    __extension__ using Wide = unsigned __int128;
    // Rounds down, so the bar is full only once done reaches total: 1 of 3 over 14 cells fills 4.
    // A done above total is capped, and a total of 0 shows an empty bar.
    const uint64_t filled =
        total == 0 ? 0 : static_cast<uint64_t>(static_cast<Wide>(std::min(done, total)) * cells / total);
    for (uint16_t i = 0; i < cells; ++i) {
        tui::Style cell;
        cell.bg = i < filled ? theme.mode_normal : theme.selection_background;
        tui::set_cell(frame, static_cast<uint16_t>(x + 1 + i), *row, tui::Cell{" ", cell});
    }
}

}  // namespace nembra::app

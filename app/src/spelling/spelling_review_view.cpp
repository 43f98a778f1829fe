/*
 * Paints the review panel from a review it only reads. The border goes down first and the notice
 * and skipped names are written over it; the inner area is then split into list, preview and an
 * optional footer, each drawn on its own. In the list, an entry's fields are coloured separately
 * while the fuzzy matches are positions in its whole label, so the coloured pieces must add up to
 * that label. Right edges are exclusive and cut to the frame.
 */
#include "app/src/spelling/spelling_review_view.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "app/src/view/draw.hpp"
#include "app/src/view/picker_panel.hpp"
#include "core/src/display_width.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

// One run of a label in a single colour. It owns its text because the numbers are formatted on the
// spot.
struct Segment {
    std::string text;
    OptColor color;
    bool bold = false;
};

// The first column past the rectangle, at most the frame's width: x 70 and width 20 in a frame 80
// wide give 80.
std::uint16_t right_of(const tui::Frame& frame, core::Rect r) {
    return std::min<std::uint16_t>(sat_add_u16(r.x, r.width), frame.width);
}

// The segments one after another by the placement rule; graphemes holding a matched character
// position take the match style.
void draw_label(tui::Frame& frame, std::uint16_t x, std::uint16_t y, std::uint16_t right,
                const std::vector<Segment>& segments, OptColor background, bool selected,
                std::span<const std::uint32_t> matches, const Theme& theme) {
    const auto on_row = [&](OptColor fg, bool bold) {
        const tui::Style style = style_of(fg, background, bold);
        return selected ? selected_row_style(theme, style) : style;
    };
    // Counts code points from the start of the whole label and runs on across segments, as
    // `matches` does. In "teh  x3" the "x" is character 5, although it is the first of its own
    // segment.
    std::uint32_t character = 0;
    for (const Segment& segment : segments) {
        const tui::Style plain = on_row(segment.color, segment.bold);
        const tui::Style hit = on_row(theme.highlight_foreground, true);
        const std::uint16_t end = draw_text_styled(frame, x, y, right, segment.text, [&](std::size_t, std::string_view g) {
            std::uint32_t chars = 0;
            for (std::size_t i = 0; i < g.size(); i += core::decode_utf8(g, i).length) ++chars;
            // A grapheme can hold several code points and is styled as a unit: a letter with a
            // combining accent at characters 4 and 5 lights up when either is matched.
            const bool matched =
                std::ranges::any_of(matches, [&](std::uint32_t p) { return p >= character && p < character + chars; });
            // Advances for unmatched graphemes too. The count is right only while the styling
            // callback runs once for each grapheme, in text order.
            character += chars;
            return matched ? hit : plain;
        });
        // A segment cut at the right edge ends the label.
        if (end < sat_add_u16(x, text_width(segment.text))) return;
        x = end;
    }
}

// The pieces of spelling_entry_label in the same order, with the same separators. A change to one
// needs the same change in the other, or the match highlights shift to the wrong characters.
std::vector<Segment> label_segments(const SpellingReviewEntry& e, const Theme& theme) {
    return {
        {e.word, theme.diagnostic_warning, true},
        {"  ", theme.separator},
        {fmt::format("x{}", e.count), theme.secondary_accent, true},
        {"  ", theme.separator},
        {e.name, theme.tertiary_accent},
        {":", theme.separator},
        {fmt::format("{}", e.line), theme.diagnostic_info},
        {":", theme.separator},
        {fmt::format("{}", e.column), theme.diagnostic_info},
        {"  ", theme.separator},
        {e.preview, theme.separator},
    };
}

void draw_list(tui::Frame& frame, core::Rect list, const SpellingReview& review, const Theme& theme, bool ascii) {
    if (list.width == 0 || list.height == 0) return;
    const tui::Style header = picker_header_style(theme);
    const std::uint16_t right = right_of(frame, list);
    fill_rect(frame, core::Rect{list.x, list.y, list.width, 1}, header);
    draw_text(frame, list.x, list.y, right, spelling_query_text(review), header);

    // The first row of the list holds the query, so a height of 1 leaves no rows for entries.
    const std::size_t rows = sat_sub_u16(list.height, 1);
    const std::size_t selected = review.picker.selected_position();
    const std::size_t shown = review.picker.shown().size();
    // Scrolls just far enough to keep the selection on the last row. With 10 rows, selection 9
    // still starts at 0, while selection 12 starts at 3 and shows 3 to 12. The subtraction cannot
    // wrap, as it is reached only when selected is at least rows - 1.
    const std::size_t first = rows == 0 || selected < rows - 1 ? 0 : selected - rows + 1;
    const auto entries = core::picker_shown_entries(review.picker, first, first + rows);
    for (std::size_t r = 0; r < rows; ++r) {
        const auto y = static_cast<std::uint16_t>(list.y + 1 + r);
        const std::size_t position = first + r;
        // The second test keeps an empty list from showing a selected row when the selection is at
        // position 0.
        const bool is_selected = position == selected && selected < shown;
        const OptColor background = header.bg;
        const auto on_row = [&](tui::Style style) { return is_selected ? selected_row_style(theme, style) : style; };
        // The fill comes before the text, so the background reaches the right edge behind short
        // labels, and rows below the last entry are painted as well.
        fill_rect(frame, core::Rect{list.x, y, list.width, 1}, on_row(style_of(header.fg, background)));
        if (r >= entries.size()) continue;
        const SpellingReviewEntry& e = *entries[r];
        const bool marked = review.marked.contains(e.key);
        const std::string glyph = marked ? (ascii ? "*" : "\u25CF") : (ascii ? "o" : "\u25CB");
        // The mark is one column in and the label starts at column 3, which leaves a gap between
        // them.
        draw_text(frame, sat_add_u16(list.x, 1), y, right, glyph,
                  on_row(marked ? style_of(theme.accent(), background, true) : style_of(theme.separator, background)));
        // Asked for by position in the filtered list, not by screen row: with `first` at 3, row 2
        // is position 5.
        const std::vector<std::uint32_t> matches = core::picker_match_indices(review.picker, position);
        draw_label(frame, sat_add_u16(list.x, 3), y, right, label_segments(e, theme), background, is_selected, matches, theme);
    }
}

// Shows the highlighted word, its count, its place and then its line, one below the other. Each
// part has its own height test, so a low pane loses them from the bottom up.
void draw_preview(tui::Frame& frame, core::Rect pane, const SpellingReview& review, const Theme& theme) {
    if (pane.width == 0 || pane.height == 0) return;
    const tui::Style header = picker_header_style(theme);
    fill_rect(frame, pane, header);
    const std::uint16_t x = sat_add_u16(pane.x, 1);
    const std::uint16_t right = right_of(frame, pane);
    const SpellingReviewEntry* e = core::picker_selected(review.picker);
    if (!e) {
        // The order matters. A failure outranks everything, and an empty list is not final while
        // buffers are pending. Occurrences without a highlighted entry mean that the query matches
        // none of them.
        const char* text = review.unavailable          ? "Spell check unavailable"
                           : review.pending != 0       ? "Checking spelling..."
                           : review.occurrences != 0   ? "No matching spelling error"
                           : !review.skipped.empty()   ? "No spelling errors in the checked buffers"
                                                       : "No spelling errors in open workspace buffers";
        draw_text(frame, x, pane.y, right, text, header);
        return;
    }
    draw_text(frame, x, pane.y, right, e->word, style_of(theme.diagnostic_warning, header.bg, true));
    if (pane.height > 1) {
        std::string count = fmt::format("{} occurrence{}", e->count, e->count == 1 ? "" : "s");
        // The flag belongs to the whole review, so it appears beside the count of whichever word
        // is highlighted.
        if (review.truncated) count += "; list truncated";
        draw_text(frame, x, sat_add_u16(pane.y, 1), right, count, header);
    }
    if (pane.height > 2)
        draw_text(frame, x, sat_add_u16(pane.y, 2), right, fmt::format("{}:{}:{}", e->name, e->line, e->column), header);
    if (pane.height > 3) {
        // The two columns taken off are the margin at the left, where x starts, and an equal one
        // at the right.
        const std::vector<std::string> lines = wrap_text_to_width(e->preview, sat_sub_u16(pane.width, 2));
        for (std::size_t i = 0; i < lines.size() && i + 3 < pane.height; ++i)
            draw_text(frame, x, static_cast<std::uint16_t>(pane.y + 3 + i), right, lines[i], header);
    }
}

void draw_footer(tui::Frame& frame, core::Rect footer, const SpellingReview& review, const Theme& theme) {
    const tui::Style header = picker_header_style(theme);
    const std::uint16_t right = right_of(frame, footer);
    // The rule is drawn across the whole row first; the badge and hints then overwrite it, and it
    // shows through in the gaps between them.
    for (std::uint16_t x = footer.x; x < right; ++x)
        tui::set_cell(frame, x, footer.y, tui::Cell{"\u2500", style_of(theme.separator, header.bg)});
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kHints = {{
        {"Space", "Select"}, {"^a", "All"}, {"^g", "Global"}, {"^w", "Workspace"}, {"Enter", "Jump"}, {"Esc", "Close"},
    }};
    const std::string badge = fmt::format(" {} selected ", review.marked.size());
    std::uint32_t words = 0;
    for (const auto& [key, label] : kHints) words += text_width(key) + text_width(label);
    std::uint32_t x = sat_add_u16(footer.x, 1);
    // The badge appears only if every hint still fits beside it. The 25 is the left margin (1),
    // the gap after the badge (1), three spaces in each of six hints (18) and five gaps between
    // them. The hint words take 52 columns and " 2 selected " takes 12, so that badge needs a
    // footer of 89.
    if (footer.width >= text_width(badge) + words + 25) {
        draw_text(frame, static_cast<std::uint16_t>(x), footer.y, right, badge,
                  style_of(header.fg, theme.selection_background, true));
        x += text_width(badge) + 1;
    }
    // The fallback serves only to choose the key's foreground; without a mode_normal colour the
    // key's background stays unset.
    const Color key_background = theme.mode_normal.value_or(Color::named(tui::ColorKind::Reset));
    const tui::Style key_style = style_of(readable_foreground(theme, header.bg, key_background), theme.mode_normal, true);
    for (const auto& [key, label] : kHints) {
        const std::string key_text = " " + std::string(key) + " ";
        const std::string label_text = " " + std::string(label);
        const std::uint32_t width = text_width(key_text) + text_width(label_text);
        // A hint is drawn whole or not at all. Stopping here, instead of trying the next one,
        // keeps the hints in order and drops them from the right, Esc first.
        if (x + width > right) break;
        draw_text(frame, static_cast<std::uint16_t>(x), footer.y, right, key_text, key_style);
        x += text_width(key_text);
        draw_text(frame, static_cast<std::uint16_t>(x), footer.y, right, label_text,
                  style_of(header.fg, theme.selection_background));
        x += text_width(label_text) + 1;
    }
}

// A text over a border row, from two columns in and short of its corner.
void draw_on_border(tui::Frame& frame, core::Rect panel, std::uint16_t y, const std::string& text, tui::Style style) {
    // In a panel from column 0 to 79 the bound is 78, so the text covers at most columns 2 to 77
    // and the corners stay visible.
    const std::uint16_t right = sat_sub_u16(right_of(frame, panel), 2);
    draw_text(frame, sat_add_u16(panel.x, 2), y, right, " " + text + " ", style);
}

// The last action's outcome on the top border; the buffers too large to check on the bottom one.
void draw_border_texts(tui::Frame& frame, core::Rect panel, const SpellingReview& review, const Theme& theme) {
    const tui::Style header = picker_header_style(theme);
    if (review.notice) {
        // The prefix alone selects the error style; the failure texts of the dictionary additions
        // begin with it.
        const bool error = review.notice->starts_with("E:");
        draw_on_border(frame, panel, panel.y, *review.notice,
                       error ? style_of(theme.diagnostic_error, header.bg, true) : style_of(header.fg, header.bg, true));
    }
    // In a panel one row high the bottom border is also the top one, and the notice keeps it.
    if (!review.skipped.empty() && panel.height > 1) {
        std::string names;
        for (const std::string& name : review.skipped) names += (names.empty() ? "" : ", ") + name;
        // The shift by 20 divides by 1048576 and rounds down, so a limit of 2097152 bytes would
        // read as 2 MiB.
        draw_on_border(frame, panel, sat_add_u16(panel.y, panel.height - 1),
                       fmt::format("Not checked (over {} MiB): {}", kMaxSpellCheckBytes >> 20, names), style_of(theme.diagnostic_warning, header.bg));
    }
}

}  // namespace

std::string spelling_query_text(const SpellingReview& review) { return "Spelling > " + review.picker.query(); }

void render_spelling_picker(tui::Frame& frame, core::Rect area, const SpellingReview& review, const Theme& theme,
                            std::uint16_t preview_split, bool ascii) {
    // Smaller areas are left untouched, without even a border.
    if (area.width < 3 || area.height < 4) return;
    const core::Rect panel = picker_panel_area(area);
    draw_rounded_border(frame, panel, picker_header_style(theme));
    draw_border_texts(frame, panel, review, theme);
    const core::Rect inner = picker_panel_inner_area(area);
    const PickerPreviewLayout layout = split_picker_preview_layout(inner, preview_split);
    draw_list(frame, layout.list, review, theme, ascii);
    draw_preview(frame, layout.preview, review, theme);
    if (layout.footer) draw_footer(frame, *layout.footer, review, theme);
}

}  // namespace nembra::app

/*
 * Turns the state of the hunk view into terminal cells and finds where the terminal cursor
 * belongs. render_git_hunk_view first settles whether a message takes the place of the rows, then
 * walks the laid-out rows from scroll_top down and hands each one to the header or the line
 * painter. Both painters fill the full row width before writing text, so the background reaches
 * the edge of the pane. Drawing and cursor placement take the number column width from the same
 * function, which keeps the two aligned. The view state is read and not changed here.
 */
#include "app/src/git/hunk_view_render.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/src/view/draw.hpp"
#include "app/src/view/pane_render.hpp"
#include "core/src/display_width.hpp"
#include "core/src/grapheme.hpp"

namespace nembra::app {
namespace {

using R = core::GitHunkRowKind;

// Starts from one so that 0 still takes a column; 9 gives 1 and 10 gives 2.
std::uint16_t digits(std::uint64_t n) {
    std::uint16_t d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

std::string range_text(std::uint64_t start, std::uint64_t end) {
    const std::uint64_t count = end > start ? end - start : 0;
    return fmt::format("{},{}", count == 0 ? start : start + 1, count);
}

// The contrast rule: a foreground that reads below 4.5:1 gives way to the better default.
std::optional<tui::Color> readable(const Theme& theme, std::optional<tui::Color> fg, std::optional<tui::Color> bg) {
    // Without known defaults, or with either colour unset, there is no pair to measure, so the
    // wanted colour stays.
    if (!theme.default_colors || !fg || !bg) return fg;
    if (contrast_ratio(*fg, *bg) >= 4.5f) return fg;
    const auto [dfg, dbg] = *theme.default_colors;
    // The default background may serve as the text colour when it contrasts more; a tie goes to
    // the default foreground.
    return contrast_ratio(dbg, *bg) > contrast_ratio(dfg, *bg) ? dbg : dfg;
}

// Moves c the fraction f of the way to the target. Without linear_tint the mix is done per byte
// channel and needs two RGB colours; for other kinds c comes back as it was. A channel of 100
// pulled toward 200 at 0.35 becomes 135.
std::optional<tui::Color> pulled_toward(const Theme& theme, tui::Color c, std::optional<tui::Color> target, float f) {
    if (!target) return c;
    if (theme.linear_tint) return mix_colors_linear(c, *target, f);
    if (c.kind != tui::ColorKind::Rgb || target->kind != tui::ColorKind::Rgb) return c;
    auto mix = [&](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(a + (b - a) * f), 0L, 255L));
    };
    return tui::Color::rgb(mix(c.r, target->r), mix(c.g, target->g), mix(c.b, target->b));
}

// A missing base stays missing, so a theme without a background gets no tint on its rows; a
// missing target leaves the base as it is.
std::optional<tui::Color> tint(const Theme& theme, std::optional<tui::Color> base, std::optional<tui::Color> toward,
                               float f) {
    if (!base || !toward) return base;
    return tint_color(theme, *base, *toward, f);
}

void draw_message(tui::Frame& frame, core::Rect area, std::string_view text, OptColor colour) {
    tui::Style style;
    style.fg = colour;
    draw_text(frame, area.x, area.y, sat_add_u16(area.x, area.width), text, style);
}

void draw_header(tui::Frame& frame, core::Rect area, std::uint16_t y, const core::GitHunk& hunk, std::size_t index,
                 std::string_view badge, bool selected, const Theme& theme) {
    tui::Style fill;
    if (selected) {
        // The cursor-line colour where the theme fixes it; the list rule where the palette may
        // draw it as the background.
        if (palette_decides(theme.cursor_line_background)) fill = selected_row_style(theme, fill);
        else fill.bg = theme.cursor_line_background;
    }
    fill_rect(frame, core::Rect{area.x, y, area.width, 1}, fill);
    std::string text = fmt::format("@@ -{} +{} @@", range_text(hunk.old_start, hunk.old_end),
                                   range_text(hunk.new_start, hunk.new_end));
    // The badge stands on the header of the first hunk alone, so it scrolls away with that row.
    if (!badge.empty() && index == 0) text = fmt::format("{} | {}", badge, text);
    tui::Style style = fill;
    style.bold = true;
    style.fg = theme.git_modified;
    draw_text(frame, area.x, y, sat_add_u16(area.x, area.width), text, style);
}

void draw_line(tui::Frame& frame, core::Rect area, std::uint16_t y, const core::GitHunkRow& row, std::uint16_t w,
               bool selected, const Theme& theme) {
    tui::Style style;
    std::string_view marker = " ";
    std::optional<tui::Color> kind_colour = theme.foreground;
    switch (row.kind) {
        case R::Context:
            style.fg = theme.foreground;
            style.bg = selected ? theme.cursor_line_background : theme.background;
            break;
        case R::Added:
            marker = "+";
            style.fg = theme.git_added;
            style.bg = tint(theme, theme.background, theme.git_added, 0.14f);
            kind_colour = theme.git_added;
            break;
        case R::Removed:
            marker = "-";
            style.fg = theme.git_removed;
            style.bg = tint(theme, theme.background, theme.git_removed, 0.14f);
            kind_colour = theme.git_removed;
            break;
    }
    // A selected added or removed row keeps its own tint and moves 35 percent toward the
    // cursor-line colour, so its kind stays visible. A context row already took that colour in the
    // switch.
    if (selected && row.kind != R::Context && style.bg)
        style.bg = pulled_toward(theme, *style.bg, theme.cursor_line_background, 0.35f);
    style.fg = readable(theme, style.fg, style.bg);
    if (selected && palette_decides(theme.cursor_line_background)) style = selected_row_style(theme, style);
    // Line numbers are stored from zero and shown from one. A side that lacks the line gets w
    // spaces, which keeps the marker and the text in their columns.
    auto number = [&](const std::optional<std::uint64_t>& n) {
        return n ? fmt::format("{:>{}}", *n + 1, w) : std::string(w, ' ');
    };
    const std::string prefix = fmt::format("{} {} {} ", number(row.old_line), number(row.new_line), marker);
    const std::uint16_t end_x = sat_add_u16(area.x, area.width);
    fill_rect(frame, core::Rect{area.x, y, area.width, 1}, style);
    draw_text(frame, area.x, y, end_x, prefix, style);

    std::string_view text = row.text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    // The prefix is plain ASCII, so its byte size is also its width: 2 * w + 4 columns, or 10 when
    // w is 3.
    const std::uint16_t text_x = sat_add_u16(area.x, static_cast<std::uint16_t>(prefix.size()));
    if (text_x >= end_x) return;
    const std::uint64_t available = end_x - text_x;
    std::uint64_t column = 0;
    std::size_t offset = 0;
    // Built on the row's background after the selection was applied, so changed characters still
    // stand out on a selected row.
    const auto changed_bg = tint(theme, style.bg ? style.bg : theme.background, kind_colour, 0.34f);
    for (std::string_view g : core::graphemes(text)) {
        if (column >= available) break;
        tui::Style cell = style;
        // Spans and changed ranges count bytes from the start of the row text. The byte where a
        // grapheme begins decides for the whole of it, and the first matching span wins.
        for (const auto& span : row.syntax_spans)
            if (offset >= span.start && offset < span.end) {
                if (auto c = capture_color(theme, span.capture)) cell.fg = c;
                cell.bold = theme.syntax_keywords_bold &&
                            (span.capture == "keyword" || std::string_view(span.capture).starts_with("keyword."));
                break;
            }
        for (const auto& range : row.changed_ranges)
            if (offset >= range.start && offset < range.end) {
                cell.bg = changed_bg;
                break;
            }
        // Checked again per cell, because a syntax colour or the changed background may have
        // altered the pair that was measured for the row.
        if (!style.reverse) cell.fg = readable(theme, cell.fg, cell.bg);
        if (g == "\t") {
            // Tab stops lie four columns apart, counted from the start of the text and not of the
            // pane: a tab at column 5 fills up to column 8. Drawing spaces lets the tab carry the
            // cell's background.
            const std::uint64_t next = (column / 4 + 1) * 4;
            for (; column < next && column < available; ++column)
                put_grapheme_cell(frame, text_x, y, end_x, column, 0, " ", 1, cell);
        } else {
            const int width = core::grapheme_display_width(g);
            put_grapheme_cell(frame, text_x, y, end_x, column, 0, g, static_cast<std::uint64_t>(std::max(width, 0)), cell);
            column += static_cast<std::uint64_t>(std::max(width, 0));
        }
        // The offset advances in bytes while the column advances in display cells, so the two must
        // be kept apart for wide or multi-byte text.
        offset += g.size();
    }
}

}  // namespace

// Takes the largest one-based number over the whole list, not the visible part, so the columns do
// not shift while scrolling. A stored 99 is shown as 100 and needs three columns; rows without any
// number give one.
std::uint16_t hunk_line_number_width(const std::vector<HunkViewRow>& rows) {
    std::uint64_t largest = 0;
    bool any = false;
    for (const auto& row : rows) {
        if (!row.line) continue;
        for (const auto& n : {row.line->old_line, row.line->new_line})
            if (n) {
                any = true;
                largest = std::max(largest, *n + 1);
            }
    }
    return any ? digits(largest) : 1;
}

void render_git_hunk_view(tui::Frame& frame, core::Rect area, const GitHunkViewState& state, const Theme& theme) {
    if (area.width == 0 || area.height == 0) return;
    if (std::holds_alternative<HunkViewLoading>(state.status)) {
        draw_message(frame, area, "Loading Git hunks...", theme.separator);
        return;
    }
    if (auto* failed = std::get_if<HunkViewFailed>(&state.status)) {
        draw_message(frame, area, "Git hunk view unavailable: " + failed->message, theme.diagnostic_error);
        return;
    }
    const LoadedHunkView& loaded = *state.loaded();
    const bool conflicted = loaded.view.conflicted;
    // Conflict outranks staleness and staleness outranks unsaved changes, both for these messages
    // and for the badge further down.
    if (loaded.rows.empty()) {
        if (conflicted) draw_message(frame, area, "CONFLICT - no unstaged text changes (read only)", theme.diagnostic_error);
        else if (state.stale) draw_message(frame, area, "Git hunk view is stale; refresh required", theme.diagnostic_warning);
        else if (state.modified_at_load)
            draw_message(frame, area, "No unstaged text changes (unsaved buffer; actions disabled)", theme.modified_marker);
        else draw_message(frame, area, "No unstaged changes", theme.separator);
        return;
    }
    const std::string_view badge = conflicted ? "CONFLICT" : state.stale ? "STALE" : state.modified_at_load ? "UNSAVED" : "";
    const std::uint16_t w = hunk_line_number_width(loaded.rows);
    for (std::uint16_t i = 0; i < area.height; ++i) {
        const std::size_t index = state.scroll_top + i;
        if (index >= loaded.rows.size()) break;
        const HunkViewRow& row = loaded.rows[index];
        const bool selected = index == state.selection;
        const std::uint16_t y = sat_add_u16(area.y, i);
        if (!row.line) draw_header(frame, area, y, loaded.view.hunks[row.hunk], row.hunk, badge, selected, theme);
        else draw_line(frame, area, y, *row.line, w, selected, theme);
    }
}

std::optional<std::pair<std::uint16_t, std::uint16_t>> git_hunk_view_cursor_position(const GitHunkViewState& state,
                                                                                     core::Rect area) {
    const LoadedHunkView* loaded = state.loaded();
    if (!loaded || area.width == 0 || area.height == 0 || loaded->rows.empty()) return std::nullopt;
    // The window is half-open: with scroll_top 10 and height 5, rows 10 to 14 have a cursor
    // position and row 15 has none.
    if (state.selection < state.scroll_top || state.selection >= state.scroll_top + area.height) return std::nullopt;
    const std::uint16_t w = hunk_line_number_width(loaded->rows);
    // The cursor sits on the change marker, behind two number columns and a space after each:
    // offset 8 when w is 3. In a narrower pane it is held at the last column.
    const std::uint16_t x = std::min<std::uint16_t>(sat_add_u16(area.x, static_cast<std::uint16_t>(2 * w + 2)),
                                                    sat_add_u16(area.x, static_cast<std::uint16_t>(area.width - 1)));
    return std::pair{x, sat_add_u16(area.y, static_cast<std::uint16_t>(state.selection - state.scroll_top))};
}

}  // namespace nembra::app

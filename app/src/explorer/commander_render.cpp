/*
 * Draws the two-pane explorer, its preview, footer and dialogs into a frame, and maps mouse events
 * back to what was drawn. Rendering goes from the outer border to the panes, the footer and last
 * the dialog, and reads the state without changing it; only the mouse handler moves focus, cursors
 * and scrolling. Drawing and hit testing work out their geometry separately from the same helpers:
 * the split layout for the columns, the reserved prompt width and the hint list for the footer. A
 * change to rows, columns or hints on one side therefore has to be made on the other too.
 */
#include "app/src/explorer/commander_render.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "app/src/explorer/commander_dialogs.hpp"
#include "app/src/explorer/commander_preview.hpp"
#include "app/src/explorer/explorer_layout.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/view/icon_catalog.hpp"
#include "app/src/view/pane_render.hpp"
#include "app/src/view/picker_panel.hpp"
#include "core/src/display_width.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

using tui::Style;

constexpr tui::Color kFolderColor = tui::Color::rgb(0x89, 0xb4, 0xfa);
// A private-use code point, which shows as a folder only in a font that has it; the row drawing
// passes 'd' along as the plain alternative.
constexpr char32_t kFolderGlyph = U'\uF07B';

// The first column past the rectangle, so comparisons with it are exclusive; the sum saturates
// instead of wrapping.
std::uint16_t end_of(Rect r) { return sat_add_u16(r.x, r.width); }

Style fg_style(OptColor fg) {
    Style s;
    s.fg = fg;
    return s;
}
Style status_bar(const Theme& theme) {
    Style s;
    s.fg = theme.panel_foreground;
    s.bg = theme.panel_background;
    return s;
}

// 0.45 of the way toward the background, for hidden entries.
OptColor dimmed(const Theme& theme, OptColor color) {
    // With no colour to dim, or no known background to dim toward, the input comes back unchanged.
    // The same holds below for colours that are not RGB when the theme does not use linear tint.
    if (!color || !theme.background) return color;
    if (theme.linear_tint) return mix_colors_linear(*color, *theme.background, 0.45f);
    if (color->kind != tui::ColorKind::Rgb || theme.background->kind != tui::ColorKind::Rgb) return color;
    // Moves one channel 45% of the way to the background: 200 over 0 becomes 200 - 90 = 110. The
    // difference is taken as a double because it can be negative.
    auto mix = [](std::uint8_t c, std::uint8_t b) {
        const double v = c + (static_cast<double>(b) - c) * 0.45;
        return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    return tui::Color::rgb(mix(color->r, theme.background->r), mix(color->g, theme.background->g),
                           mix(color->b, theme.background->b));
}

// Columns kept at the left of the footer for the prompt, plus one blank. It is 0 while a dialog is
// open and at most the full width, so callers can subtract it from the width without going below
// zero.
std::uint16_t reserved_prompt_width(const ExplorerState& state, std::uint16_t width) {
    if (!std::holds_alternative<modal::Idle>(state.modal)) return 0;
    auto prompt = commander_prompt_text(state);
    if (!prompt) return 0;
    return std::min<std::uint16_t>(sat_add_u16(text_width(*prompt), 1), width);
}

// Counts two extra columns for each key and each label that is not empty, and one between hints.
// "F4" with "Open" takes 2 + 2 + 4 + 2 = 10 columns.
std::uint32_t hints_width(const std::vector<KeyHint>& hints, bool with_labels) {
    std::uint32_t total = 0;
    for (const KeyHint& h : hints) {
        total += text_width(h.key) + 2u;
        if (with_labels && !h.label.empty()) total += text_width(h.label) + 2u;
    }
    if (!hints.empty()) total += static_cast<std::uint32_t>(hints.size() - 1);
    return total;
}

void draw_footer(tui::Frame& frame, Rect area, const ExplorerState& state, const Theme& theme) {
    const auto row = static_cast<std::uint16_t>(area.y + area.height - 1);
    const Style style = status_bar(theme);
    fill_rect(frame, Rect{area.x, row, area.width, 1}, style);
    const std::optional<std::string> prompt = commander_prompt_text(state);
    // While a modal state is active its prompt has the whole row and no key hints are shown, which
    // matches commander_hint_at_click finding nothing then.
    if (!std::holds_alternative<modal::Idle>(state.modal)) {
        if (prompt) draw_text(frame, area.x, row, end_of(area), *prompt, style);
        return;
    }
    const std::uint16_t reserved = reserved_prompt_width(state, area.width);
    const auto available = static_cast<std::uint16_t>(area.width - reserved);
    const std::vector<KeyHint> hints = commander_key_hints(available, state.preview_enabled);
    const Rect bar{static_cast<std::uint16_t>(area.x + reserved), row, available, 1};
    draw_key_hint_bar(frame, bar, hints, std::nullopt, theme);
    if (!prompt) return;
    // This count includes the padding of labels, which commander_key_hints leaves out, so it can
    // exceed the available width although the labels were kept: the four preview hints fit 45
    // columns there as 41, but count 49 here. The gaps are then left out of the count.
    std::uint32_t t = hints_width(hints, true);
    if (t > available) t = hints_width(hints, true) - (hints.empty() ? 0 : static_cast<std::uint32_t>(hints.size() - 1));
    // Where centred hints begin, used as the end of the prompt so that it cannot run into them.
    // With area.x 0, width 80, a prompt of 3 columns and hints of 49, reserved is 4 and the start
    // is 4 + (76 - 49) / 2 = 17.
    const auto hints_start = static_cast<std::uint16_t>(area.x + reserved + (available - std::min<std::uint32_t>(available, t)) / 2);
    draw_text(frame, area.x, row, hints_start, *prompt, style);
}

// Centres one line in the body below the header. The rectangle must be at least 4 rows high. In a
// width of 20, a text of 12 columns starts at rect.x + 1 + (18 - 12) / 2 = rect.x + 4; a text that
// is too wide starts at the left edge and is cut before the right border.
void draw_message(tui::Frame& frame, Rect rect, std::string_view text, const Style& style) {
    const std::uint16_t inner = sat_sub_u16(rect.width, 2);
    const std::uint16_t width = text_width(text);
    const auto x = static_cast<std::uint16_t>(rect.x + 1 + (inner - std::min(inner, width)) / 2);
    const auto y = static_cast<std::uint16_t>(rect.y + 2 + (rect.height - 4) / 2);
    draw_text(frame, x, y, static_cast<std::uint16_t>(rect.x + rect.width - 1), text, style);
}

void draw_entry_row(tui::Frame& frame, Rect rect, std::uint16_t y, const DirectoryPane& pane, std::size_t index,
                    bool focused, const Theme& theme) {
    const DirectoryEntry& entry = pane.entries[index];
    const bool cursor = index == pane.cursor;
    // Only the focused pane's cursor row gets the selected-row style. In the other pane the cursor
    // entry shows by its bold icon and name alone.
    const bool highlight = cursor && focused;
    const auto x = rect.x;
    const auto right = static_cast<std::uint16_t>(rect.x + rect.width - 1);
    const auto on_row = [&](Style style) { return highlight ? selected_row_style(theme, style) : style; };
    if (cursor) fill_rect(frame, Rect{sat_add_u16(x, 1), y, sat_sub_u16(rect.width, 2), 1}, on_row(Style{}));
    Style mark = on_row(Style{});
    std::string mark_text = " ";
    // Selections are stored by directory, so the mark is looked up under the directory the pane
    // lists now.
    if (auto it = pane.selection.find(pane.directory); it != pane.selection.end() && it->second.contains(entry.path)) {
        mark_text = glyph_text(U'●', '*');
        mark.bold = true;
        mark.fg = theme.active_tab_background;
    }
    draw_text(frame, sat_add_u16(x, 1), y, right, mark_text, mark);

    OptColor icon_color;
    std::string icon;
    if (entry.is_dir) {
        icon = glyph_text(kFolderGlyph, 'd');
        icon_color = kFolderColor;
    } else {
        const FileIcon file_icon = file_icon_for_path(entry.name);
        icon = glyph_text(file_icon.glyph, file_icon.ascii_glyph);
        icon_color = file_icon.color;
    }
    OptColor text_color;
    if (entry.is_hidden) {
        // An icon without a colour of its own dims from the theme's foreground, so that hidden
        // entries of that kind fade too.
        icon_color = dimmed(theme, icon_color ? icon_color : theme.foreground);
        text_color = dimmed(theme, theme.foreground);
    }
    const bool bold = entry.is_dir || (cursor && !focused);
    Style icon_style = on_row(fg_style(icon_color));
    icon_style.bold = bold;
    Style name_style = on_row(fg_style(text_color));
    name_style.bold = bold;

    // Column x is the border, x + 1 the selection mark and x + 2 a blank, so the icon starts at x
    // + 3.
    const std::uint16_t name_x = sat_add_u16(x, 3);
    std::uint16_t name_end = right;
    if (const std::optional<std::uint64_t> bytes = pane_entry_size(pane, index)) {
        std::string size = format_size(*bytes);
        // The question mark tells that the size is incomplete. It is added before measuring so
        // that the right alignment counts it.
        if (pane.incomplete_sizes.contains(entry.path)) size += "?";
        const std::uint16_t width = text_width(size);
        // The size is drawn only if at least one column stays beside it, and the name then ends
        // one column earlier. With right 39, name_x 3 and "1.5K", the size starts at 35 and the
        // name stops before 34.
        if (right > name_x && right - name_x > width) {
            const auto size_x = static_cast<std::uint16_t>(right - width);
            const Style size_style = on_row(fg_style(theme.separator));
            draw_text(frame, size_x, y, right, size, size_style);
            name_end = sat_sub_u16(size_x, 1);
        }
    }
    draw_text(frame, name_x, y, name_end, icon, icon_style);
    draw_text(frame, sat_add_u16(name_x, text_width(icon)), y, name_end, " ", name_style);
    draw_text(frame, sat_add_u16(name_x, sat_add_u16(text_width(icon), 1)), y, name_end, entry.name, name_style);
}

void draw_preview_lines(tui::Frame& frame, Rect rect, const core::PreviewLines& text, std::size_t scroll,
                        const Theme& theme, std::uint32_t tab_width) {
    // A tab width of 0 would divide by zero in the tab stop calculation below.
    const std::uint32_t tab = std::max<std::uint32_t>(tab_width, 1);
    // The top border, the header and the bottom border take three rows. The caller returns early
    // for heights under 4, so this does not wrap.
    const auto rows = static_cast<std::uint16_t>(rect.height - 3);
    const auto left = sat_add_u16(rect.x, 1);
    const auto right = static_cast<std::uint16_t>(rect.x + rect.width - 1);
    for (std::uint16_t r = 0; r < rows && scroll + r < text.lines.size(); ++r) {
        const std::size_t index = scroll + r;
        const auto y = static_cast<std::uint16_t>(rect.y + 2 + r);
        const std::string& line = text.lines[index];
        std::span<const core::HighlightSpan> spans;
        // Lines beyond the highlight data keep an empty span list instead of reading past its end.
        if (index < text.spans.size()) spans = text.spans[index];
        std::uint64_t column = 0;
        for (std::string_view g : core::graphemes(line)) {
            if (left + column >= right) break;
            // The graphemes are views into the line, so the pointer difference is the byte offset
            // by which the highlight spans are searched. It differs from the display column after
            // tabs, wide or multi-byte characters.
            const auto offset = static_cast<std::uint64_t>(g.data() - line.data());
            Style style = text.highlight ? syntax_style_at(spans, offset, theme) : Style{};
            style.bg = theme.overlay_background;
            if (g == "\t") {
                // Advances to the next multiple of the tab width: at column 5 with tabs of 4 the
                // stop is 5 + 4 - 1 = 8, and columns 5, 6 and 7 are blanked, as far as they lie
                // before the right border.
                const std::uint64_t stop = column + tab - column % tab;
                for (; column < stop && left + column < right; ++column)
                    tui::set_cell(frame, static_cast<std::uint16_t>(left + column), y, tui::Cell{" ", style});
                column = stop;
                continue;
            }
            const auto width = static_cast<std::uint64_t>(core::grapheme_display_width(g));
            put_grapheme_cell(frame, left, y, right, column, 0, g, width, style);
            column += width;
        }
    }
}

}  // namespace

// Steps by 1024 and ends at M, so larger sizes just get longer numbers: 1023 is "1023B", 1536 is
// "1.5K" and 1073741824 is "1024.0M". Rounding can also give "1024.0K" just below one M.
std::string format_size(std::uint64_t bytes) {
    if (bytes < 1024) return fmt::format("{}B", bytes);
    if (bytes < 1048576) return fmt::format("{:.1f}K", static_cast<double>(bytes) / 1024.0);
    return fmt::format("{:.1f}M", static_cast<double>(bytes) / 1048576.0);
}

void render_explorer_surface(tui::Frame& frame, Rect area, const ExplorerState& state, const Theme& theme,
                             std::uint32_t tab_width) {
    if (area.height >= 2) {
        // The first row of the area is left untouched and the last one is the footer; the bordered
        // box takes the rows between. commander_handle_mouse counts on the same rows.
        const Rect box{area.x, sat_add_u16(area.y, 1), area.width, static_cast<std::uint16_t>(area.height - 2)};
        const Style line = fg_style(theme.separator);
        draw_rounded_border(frame, box, line);
        const ExplorerSplitLayout columns = explorer_preview_split_layout(area, state.preview_ratio);
        // The divider joins the top and bottom borders, so it is drawn after the rounded border
        // and replaces its cells at that column.
        if (columns.two_columns && box.height > 0) {
            const auto dx = static_cast<std::uint16_t>(area.x + columns.split);
            tui::set_cell(frame, dx, box.y, tui::Cell{"┬", line});
            for (std::uint16_t yy = sat_add_u16(box.y, 1); yy + 1 < box.y + box.height; ++yy)
                tui::set_cell(frame, dx, yy, tui::Cell{"│", line});
            if (box.height >= 2) tui::set_cell(frame, dx, static_cast<std::uint16_t>(box.y + box.height - 1), tui::Cell{"┴", line});
        }
        const DirectoryPane& focused = focused_pane(state);
        // The scrollbar goes second because it overwrites cells in the pane's right border column.
        auto pane_with_bar = [&](Rect rect, const DirectoryPane& pane, bool is_focused) {
            render_directory_pane(frame, rect, pane, is_focused, theme);
            render_pane_scrollbar(frame, rect, pane.entries.size(), pane.scroll, is_focused, theme);
        };
        // A single column shows either the preview or the focused pane. With two columns the
        // preview covers the unfocused pane, so the focused one stays on its own side.
        if (!columns.two_columns) {
            if (state.preview_enabled)
                render_commander_preview(frame, columns.first, state, theme, tab_width);
            else
                pane_with_bar(columns.first, focused, true);
        } else if (!state.preview_enabled) {
            pane_with_bar(columns.first, state.left, state.focused == CommanderSide::Left);
            pane_with_bar(columns.second, state.right, state.focused == CommanderSide::Right);
        } else {
            const bool left = state.focused == CommanderSide::Left;
            pane_with_bar(left ? columns.first : columns.second, focused, true);
            render_commander_preview(frame, left ? columns.second : columns.first, state, theme, tab_width);
        }
        draw_footer(frame, area, state, theme);
    }
    // Drawn last to lie over the panes and footer, and outside the height check, so an area too
    // low for panes still gets its dialog.
    if (std::optional<Dialog> dialog = build_commander_dialog(state)) {
        draw_dialog(frame, area, *dialog, theme);
        draw_commander_dialog_extras(frame, area, state, *dialog, theme);
    }
}

void render_directory_pane(tui::Frame& frame, Rect rect, const DirectoryPane& pane, bool focused, const Theme& theme) {
    if (rect.width < 3 || rect.height < 3) return;
    const auto right = static_cast<std::uint16_t>(rect.x + rect.width - 1);
    const auto header_y = static_cast<std::uint16_t>(rect.y + 1);
    Style header;
    header.bold = focused;
    header.fg = focused ? theme.active_tab_foreground : theme.panel_foreground;
    header.bg = focused ? theme.active_tab_background : theme.panel_background;
    fill_rect(frame, Rect{sat_add_u16(rect.x, 1), header_y, static_cast<std::uint16_t>(rect.width - 2), 1}, header);
    // An error takes the place of the path in the header, together with the loading and size
    // notes.
    if (pane.notice) {
        Style error = header;
        error.fg = theme.diagnostic_error;
        draw_text(frame, sat_add_u16(rect.x, 1), header_y, right, "E: " + *pane.notice, error);
    } else {
        // Paths need not be valid UTF-8, so the text is converted with losses for display only.
        std::string text = core::utf8_lossy(platform::path_text(pane.directory));
        if (pane.load) text += " [loading]";
        if (pane.size_job) text += fmt::format(" [sizes: {}]", pane.size_job->directories);
        draw_text(frame, sat_add_u16(rect.x, 1), header_y, right, text, header);
    }
    if (pane.files_total) {
        // The total sits in the bottom border, at the right. With 1536 bytes and two entries whose
        // metadata failed it reads " 1.5K +2? ".
        std::string summary = " " + format_size(*pane.files_total);
        if (pane.metadata_failures != 0) summary += fmt::format(" +{}?", pane.metadata_failures);
        summary += " ";
        const std::uint16_t width = text_width(summary);
        const std::uint16_t x = std::max<std::uint16_t>(sat_sub_u16(right, width), sat_add_u16(rect.x, 1));
        draw_text(frame, x, static_cast<std::uint16_t>(rect.y + rect.height - 1), right, summary, fg_style(theme.separator));
    }
    const auto rows = static_cast<std::uint16_t>(rect.height - 3);
    if (pane.entries.empty()) {
        // A notice comes before loading, so a failed directory is not reported as empty or still
        // loading.
        const std::string_view text = pane.notice ? "(directory unavailable)"
                                      : pane.load ? "(loading...)"
                                                  : "(empty directory)";
        // With fewer than two rows the text takes the first one, else the middle: a height of 10
        // puts it at rect.y + 2 + 3.
        const auto y = static_cast<std::uint16_t>(rect.y + 2 + (rows < 2 ? 0 : (rect.height - 4) / 2));
        if (rows > 0) draw_text(frame, sat_add_u16(rect.x, 1), y, right, text, Style{});
        return;
    }
    for (std::uint16_t r = 0; r < rows && pane.scroll + r < pane.entries.size(); ++r)
        draw_entry_row(frame, rect, static_cast<std::uint16_t>(rect.y + 2 + r), pane, pane.scroll + r, focused, theme);
}

void render_pane_scrollbar(tui::Frame& frame, Rect rect, std::size_t entries, std::size_t scroll, bool focused,
                           const Theme& theme) {
    if (rect.height < 4 || rect.width < 3) return;
    const std::size_t track = rect.height - 3u;
    // Nothing to scroll when the entries fit. Past this point entries - track is above zero, which
    // the division below needs.
    if (entries <= track) return;
    // The thumb's share of the track, rounded up so that it has at least one cell: a track of 10
    // with 40 entries gives (100 + 39) / 40 = 3.
    const std::size_t length = (track * track + entries - 1) / entries;
    const std::size_t shown = std::max<std::size_t>(length, 1);
    const std::size_t room = track > shown ? track - shown : 0;
    // Maps the scroll range onto the free cells. With that thumb 7 cells are free, so scroll 15 of
    // 30 starts at 7 * 15 / 30 = 3, and scroll 30 at 7, where the thumb touches the bottom. A
    // scroll past the range is clamped.
    const std::size_t first = room * std::min(entries - track, scroll) / (entries - track);
    const Style style = fg_style(focused ? theme.active_tab_background : theme.separator);
    const auto x = static_cast<std::uint16_t>(rect.x + rect.width - 1);
    for (std::size_t i = 0; i < length && first + i < track; ++i)
        tui::set_cell(frame, x, static_cast<std::uint16_t>(rect.y + 2 + first + i), tui::Cell{"█", style});
}

void render_commander_preview(tui::Frame& frame, Rect rect, const ExplorerState& state, const Theme& theme,
                              std::uint32_t tab_width) {
    if (rect.width < 3 || rect.height < 3) return;
    const auto right = static_cast<std::uint16_t>(rect.x + rect.width - 1);
    Style header = status_bar(theme);
    header.bold = true;
    fill_rect(frame, Rect{sat_add_u16(rect.x, 1), sat_add_u16(rect.y, 1), static_cast<std::uint16_t>(rect.width - 2), 1},
              header);
    // The title follows the cursor directly, while the body shows the stored result, so the name
    // is there before the worker has delivered.
    const DirectoryEntry* entry = pane_cursor_entry(focused_pane(state));
    draw_text(frame, sat_add_u16(rect.x, 1), sat_add_u16(rect.y, 1), right,
              entry && !entry->is_dir ? "Preview: " + entry->name : std::string("Preview"), header);
    if (rect.height < 4) return;
    Style body;
    body.bg = theme.overlay_background;
    // Fills the body first, so that short lines and unused rows have the same background as the
    // text.
    fill_rect(frame, Rect{sat_add_u16(rect.x, 1), static_cast<std::uint16_t>(rect.y + 2), static_cast<std::uint16_t>(rect.width - 2),
                          static_cast<std::uint16_t>(rect.height - 3)},
              body);
    Style message = fg_style(theme.separator);
    message.bg = theme.overlay_background;
    if (!state.preview_result)
        return draw_message(frame, rect, state.preview_worker ? "(loading preview...)" : "(no preview)", message);
    if (std::holds_alternative<core::PreviewBinary>(*state.preview_result))
        return draw_message(frame, rect, "(binary file)", message);
    if (std::holds_alternative<platform::IoError>(*state.preview_result))
        return draw_message(frame, rect, "(could not read file)", message);
    // std::get throws on another alternative, so a new kind of result needs its own case above
    // this line.
    const core::PreviewLines& text = std::get<core::PreviewLines>(*state.preview_result);
    if (text.lines.empty()) return draw_message(frame, rect, "(empty file)", message);
    draw_preview_lines(frame, rect, text, state.preview_scroll, theme, tab_width);
}

// Copy and Match are offered only with the preview off. The footer and the click test both call
// this with the same arguments, which keeps hint indexes and positions in step.
std::vector<KeyHint> commander_key_hints(std::uint16_t available, bool preview_on) {
    std::vector<KeyHint> hints{{"F4", "Open"}, {"F6", "Rename"}, {"F7", "Create"}, {"F8", "Delete"}};
    if (!preview_on) hints.insert(hints.begin() + 1, {{"F5", "Copy"}, {"=", "Match"}});
    auto width = [&] {
        std::uint64_t total = 0;
        for (const KeyHint& h : hints) total += text_width(h.key) + text_width(h.label) + 2u;
        return total + (hints.empty() ? 0 : hints.size() - 1);
    };
    // Match goes first, then the labels. Without the preview the full list needs 59 columns; from
    // 50 to 58 only Match is missing, and below 50 the keys stand alone.
    if (width() > available) {
        std::erase_if(hints, [](const KeyHint& h) { return h.key == "="; });
        if (width() > available)
            for (KeyHint& h : hints) h.label.clear();
    }
    return hints;
}

// Returns false only for events outside the area; those inside count as handled even if they
// change nothing. Such an event also drops a pending key prefix, before the checks for search and
// dialogs.
bool commander_handle_mouse(ExplorerState& state, Rect area, const tui::MouseEvent& event) {
    if (event.column < area.x || event.column >= end_of(area) || event.row < area.y ||
        event.row >= sat_add_u16(area.y, area.height))
        return false;
    state.pending_prefix.reset();
    if (focused_pane(state).search || !std::holds_alternative<modal::Idle>(state.modal)) return true;
    const bool in_content = event.row >= area.y + 1 && event.row + 1 < area.y + area.height;
    if (!in_content) return true;
    using Kind = tui::MouseEventKind;
    const ExplorerSplitLayout columns = explorer_preview_split_layout(area, state.preview_ratio);
    std::optional<CommanderSide> side;
    if (columns.two_columns) {
        // The divider column itself counts as part of the left side.
        side = event.column <= area.x + columns.split ? CommanderSide::Left : CommanderSide::Right;
    } else {
        side = state.focused;
    }
    if (state.preview_enabled) {
        // The preview takes the column the focused pane does not.
        const bool preview_here = !columns.two_columns || *side != state.focused;
        // Over the preview the wheel scrolls the text, and clicks are swallowed without moving the
        // focus.
        if (preview_here) {
            if (event.kind == Kind::ScrollDown) scroll_preview_by(state, 3);
            if (event.kind == Kind::ScrollUp) scroll_preview_by(state, -3);
            return true;
        }
    }
    DirectoryPane& pane = pane_on(state, *side);
    if (event.kind == Kind::ScrollDown || event.kind == Kind::ScrollUp) {
        // The wheel focuses the pane under the pointer and moves its cursor by three entries.
        state.focused = *side;
        move_pane_cursor(pane, event.kind == Kind::ScrollDown ? 3 : -3);
    } else if (event.kind == Kind::Down && event.button == tui::MouseButton::Left) {
        state.focused = *side;
        // Entries begin three rows into the area, after the untouched row, the top border and the
        // header. At row area.y + 10 the offset is 7, so a pane scrolled by 20 selects entry 27.
        const int offset = event.row - (area.y + 1 + 2);
        // The box has area.height - 2 rows, three of them without entries, so the last valid
        // offset is area.height - 6: 18 for a height of 24. Clicks on borders, the header or below
        // the last entry leave the cursor alone.
        if (offset >= 0 && offset <= area.height - 2 - 3 - 1 && pane.scroll + offset < pane.entries.size())
            set_pane_cursor(pane, pane.scroll + static_cast<std::size_t>(offset));
    }
    return true;
}

std::optional<tui::KeyEvent> commander_hint_at_click(Rect area, const ExplorerState& state, std::uint16_t column,
                                                     std::uint16_t row) {
    // A pending prefix blocks the hints as well. Since commander_handle_mouse clears it, the
    // answer depends on which of the two runs first.
    if (focused_pane(state).search || !std::holds_alternative<modal::Idle>(state.modal) || state.pending_prefix)
        return std::nullopt;
    const std::uint16_t reserved = reserved_prompt_width(state, area.width);
    const auto available = static_cast<std::uint16_t>(area.width - reserved);
    const std::vector<KeyHint> hints = commander_key_hints(available, state.preview_enabled);
    // No footer is drawn for a height under 2, so the row is put just below the area, where no
    // click inside the area can match.
    const std::uint16_t footer = area.height < 2 ? sat_add_u16(area.y, area.height)
                                                 : static_cast<std::uint16_t>(area.y + area.height - 1);
    for (const KeyHintSlot& slot : layout_key_hints(Rect{sat_add_u16(area.x, reserved), footer, available, 1}, hints)) {
        if (slot.row != row) continue;
        const bool on_key = column >= slot.key_start && column < slot.key_end;
        const bool on_label = column >= slot.label_start && column < slot.label_end;
        if (!on_key && !on_label) continue;
        const std::string& key = hints[slot.hint].key;
        if (key == "=") return tui::KeyEvent::chr(U'=');
        // Reads the single digit after F, so "F4" gives function key 4. A longer name such as
        // "F10" would fall through to no key.
        if (key.size() == 2 && key[0] == 'F') return tui::KeyEvent::fn(static_cast<std::uint8_t>(key[1] - '0'));
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace nembra::app

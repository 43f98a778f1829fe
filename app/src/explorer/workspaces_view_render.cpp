/*
 * Draws the workspace list as a title bar, one row per catalog entry, a message row and a bar of
 * key hints, reading the view state and changing none of it. render_workspaces_view lays out the
 * rows from the height it is given, drops parts as the area shrinks, and calls draw_row for each
 * visible entry. Each row combines three things held apart in the state: the catalog entry, the
 * label at the same index, and the root status looked up by id. The hint bar is fitted to its
 * width on its own.
 */
#include "app/src/explorer/workspaces_view_render.hpp"

#include <algorithm>

#include "app/src/questions/dialog.hpp"
#include "app/src/state/persisted_path.hpp"
#include "app/src/view/draw.hpp"
#include "core/src/display_width.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

using core::Rect;

constexpr std::string_view kSeparator = " \u2014 ";

// Text after the root path. An id with no recorded status reads the same as a valid root: no
// suffix at all.
std::string_view status_suffix(const WorkspacesViewState& view, const std::string& id) {
    auto found = view.root_statuses.find(id);
    if (found == view.root_statuses.end()) return "";
    switch (found->second) {
        case WorkspaceRootStatus::Checking: return " (checking)";
        case WorkspaceRootStatus::Missing: return " (missing)";
        case WorkspaceRootStatus::Error: return " (error)";
        case WorkspaceRootStatus::Valid: break;
    }
    return "";
}

// The index must be below the number of workspaces, and labels must hold one entry for each of
// them, since both are indexed unchecked.
void draw_row(const WorkspacesViewState& view, tui::Frame& frame, Rect area, std::uint16_t row, std::size_t index,
              const Theme& theme) {
    const state::WorkspaceCatalogEntry& entry = view.catalog.workspaces[index];
    const bool active = view.catalog.active_workspace_id == entry.id;
    const bool selected = view.selection == index;
    const auto on_row = [&](OptColor fg, bool bold = false) {
        const tui::Style style = style_of(fg, std::nullopt, bold);
        return selected ? selected_row_style(theme, style) : style;
    };
    const std::uint16_t end = sat_add_u16(area.x, area.width);
    // The whole row is filled before any text, so the highlight reaches the right edge even when
    // the text is short.
    if (selected) fill_rect(frame, Rect{area.x, row, area.width, 1}, on_row(std::nullopt));
    // A stored root that cannot be turned back into a path still gets its row, with a fixed text
    // in place of the path.
    auto root = state::persisted_path_to_path(entry.root);
    std::string text = std::string(active ? "*" : " ") + " " + view.labels[index] + std::string(kSeparator) +
                       (root ? core::utf8_lossy(platform::path_text(*root)) : std::string("(invalid path)")) +
                       std::string(status_suffix(view, entry.id));
    draw_text(frame, area.x, row, end, active ? "*" : " ",
              on_row(active ? theme.mode_visual : theme.separator, active));
    // Skips the one-byte marker and its space, which were drawn above in their own colour.
    const std::string_view rest = std::string_view(text).substr(2);
    const tui::Style label_style = on_row(theme.highlight_foreground, active);
    // The cut is at the first separator, and what follows it, path and status alike, takes the
    // dimmer style.
    const std::size_t cut = rest.find(kSeparator);
    const std::uint16_t label_x = sat_add_u16(area.x, 2);
    if (cut == std::string_view::npos) {
        draw_text(frame, label_x, row, end, rest, label_style);
        return;
    }
    const std::string_view label = rest.substr(0, cut);
    draw_text(frame, label_x, row, end, label, label_style);
    draw_text(frame, sat_add_u16(label_x, text_width(label)), row, end, rest.substr(cut), on_row(theme.separator));
}

}  // namespace

void render_workspaces_view(const WorkspacesViewState& view, tui::Frame& frame, Rect area, const Theme& theme,
                            std::optional<std::string_view> status) {
    const std::uint16_t w = area.width, h = area.height;
    // The row at y is left untouched and the title sits at y + 1, so fewer than two rows leave
    // nothing to draw.
    if (w == 0 || h < 2) return;
    const std::uint16_t x = area.x, y = area.y, end = sat_add_u16(x, w);
    const tui::Style header = style_of(theme.panel_foreground, theme.panel_background);
    fill_rect(frame, Rect{x, sat_add_u16(y, 1), w, 1}, header);
    constexpr std::string_view title = " Workspaces ";
    constexpr std::string_view current = " current root: ";
    const std::uint16_t title_row = sat_add_u16(y, 1);
    draw_text(frame, x, title_row, end, title, style_of(theme.mode_visual, theme.panel_background, true));
    const std::uint16_t after_title = sat_add_u16(x, text_width(title));
    draw_text(frame, after_title, title_row, end, current, style_of(theme.separator, theme.panel_background));
    draw_text(frame, sat_add_u16(after_title, text_width(current)), title_row, end,
              core::utf8_lossy(platform::path_text(view.current_root)),
              style_of(theme.highlight_foreground, theme.panel_background, true));
    if (h < 3) return;
    // With h = 10 the title is at y + 1, the list takes the six rows y + 2 to y + 7, the message y
    // + 8 and the hints y + 9. At a height of 3 or 4 only title and hints remain.
    if (h >= 5) {
        const std::uint16_t list_height = h - 4;
        const auto& entries = view.catalog.workspaces;
        if (entries.empty()) {
            constexpr std::string_view empty = "(no workspaces yet \u2014 press a to add the current root)";
            const std::uint16_t c = text_width(empty);
            // The min keeps the centring offset at zero when the text is wider than the area,
            // where a plain subtraction would go negative.
            draw_text(frame, sat_add_u16(x, (w - std::min(w, c)) / 2), sat_add_u16(y, 2 + (h - 5) / 2), end, empty,
                      tui::Style{});
        } else {
            // The scroll position is worked out again for the height at hand and not stored, so
            // the selection stays in sight after a resize.
            const std::size_t top =
                keep_selection_visible(entries.size(), std::max<std::size_t>(list_height, 1), view.selection, view.scroll_top);
            for (std::size_t i = 0; i < list_height && top + i < entries.size(); ++i)
                draw_row(view, frame, area, sat_add_u16(y, static_cast<std::uint16_t>(2 + i)), top + i, theme);
        }
        const std::uint16_t message_row = sat_add_u16(y, h - 2);
        fill_rect(frame, Rect{x, message_row, w, 1}, tui::Style{});
        std::optional<std::string> message;
        // A rename being typed hides the notice, and a notice hides the status passed in.
        if (const auto* rename = std::get_if<workspaces_prompt::Rename>(&view.prompt))
            message = "Rename workspace " + rename->original_name + ": " + rename->input;
        else if (view.notice)
            message = view.notice;
        else if (status)
            message = std::string(*status);
        if (message) draw_text(frame, x, message_row, end, *message, tui::Style{});
    }
    draw_workspaces_key_hints(frame, Rect{x, sat_add_u16(y, h - 1), w, 1}, theme);
}

void draw_workspaces_key_hints(tui::Frame& frame, Rect row, const Theme& theme) {
    fill_rect(frame, row, style_of(theme.panel_foreground, theme.panel_background));
    std::vector<KeyHint> hints = {new_key_hint("Enter", "Activate"), new_key_hint("a", "Add current"),
                                  new_key_hint("r", "Rename"), new_key_hint("J/K", "Move"), new_key_hint("d", "Remove")};
    // Two extra columns for each key and two for each non-empty label; the gaps between hints are
    // not in this sum.
    auto widths = [&] {
        std::size_t sum = 0;
        for (const KeyHint& hint : hints) {
            sum += text_width(hint.key) + 2u;
            if (!hint.label.empty()) sum += text_width(hint.label) + 2u;
        }
        return sum;
    };
    std::size_t sum = widths();
    // The 4 is the gaps between five hints. Labelled, they need 66 + 4 = 70 columns; in a narrower
    // row all labels go together, leaving 21 + 4 = 25.
    if (sum + 4 > row.width) {
        for (KeyHint& hint : hints) hint.label.clear();
        sum = widths();
    }
    std::size_t width = sum + (hints.size() - 1);
    // Gaps are given up next, then the bar is clipped to the row. That also keeps the centring
    // below from going negative: 23 columns give a bar of 21, and 20 give 20.
    if (width > row.width) width = sum;
    if (width > row.width) width = row.width;
    const auto bar = static_cast<std::uint16_t>(width);
    draw_key_hint_bar(frame, Rect{sat_add_u16(row.x, (row.width - bar) / 2), row.y, bar, 1}, hints, std::nullopt, theme);
}

}  // namespace nembra::app

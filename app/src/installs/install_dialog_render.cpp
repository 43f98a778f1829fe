/*
 * Draws the installer into a frame from a const `InstallDialog` and a theme.
 * `render_install_dialog` paints the header row and then branches on the state. `Picking` puts the
 * location lines down first and the recipe box over them, while the other states become a `Dialog`
 * value in `state_dialog` that goes to `draw_dialog`. `state_dialog` also reports through its bool
 * whether it kept a blank last line for the progress bar, which is drawn after the box.
 */
#include "app/src/installs/install_dialog_render.hpp"

#include <algorithm>

#include "app/src/questions/dialog.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/view/picker_panel.hpp"
#include "core/src/utf8_repair.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

using core::Rect;

constexpr std::string_view kPrompt = "> ";

std::string plain(const std::filesystem::path& path) { return core::valid_utf8_or_replaced(platform::path_text(path)); }

// Dereferences `recipe`, so a caller must have tested it first, as `state_dialog` does. The
// version passed on is a pointer into the dialog's own map, or null when the recipe has no entry
// there.
std::vector<std::string> details_of(const InstallDialog& dialog) {
    auto installed = dialog.installed_versions.find(dialog.recipe->id);
    return install_dialog_details(*dialog.recipe, dialog.paths.root, dialog.action,
                                  installed == dialog.installed_versions.end() ? nullptr : &installed->second,
                                  install_dialog_not_installable(dialog));
}

// The dialog of every state but `Picking`, and whether its last body line holds the progress bar.
std::optional<Dialog> state_dialog(const InstallDialog& d, bool& bar) {
    const std::string kind(install_dialog_kind(d));
    const std::string title(install_action_title(d.action));
    bar = false;
    switch (d.state) {
        case InstallDialogState::Picking: return std::nullopt;
        case InstallDialogState::Confirming:
            if (!d.recipe) return std::nullopt;
            // A recipe that cannot be installed gets the same details but no `y` hint, only the
            // one to close.
            if (install_dialog_not_installable(d))
                return Dialog{std::nullopt, title + " managed " + kind, details_of(d), {new_key_hint("Esc", "Close")}};
            return Dialog{std::nullopt, title + " managed " + kind, details_of(d),
                          {new_key_hint("y", title), new_key_hint("Esc", "Cancel")}};
        case InstallDialogState::Running: {
            if (!d.recipe) return std::nullopt;
            std::vector<std::string> body = details_of(d);
            body.push_back(d.message.value_or("Preparing install..."));
            body.emplace_back(40, ' ');  // the bar's line
            bar = true;
            return Dialog{std::nullopt, "Installing " + kind, std::move(body),
                          {d.cancel_requested ? new_key_hint("…", "Cancelling") : new_key_hint("c", "Cancel"),
                           new_key_hint("Esc", "Hide")}};
        }
        case InstallDialogState::Finished: {
            // Without a message the body is one empty line. The recipe is not needed in this
            // state, so it is not tested.
            std::vector<std::string> body{d.message.value_or("")};
            // A job that succeeded keeps its full bar under the final message.
            if (d.bar_permille == 1000) {
                body.emplace_back(40, ' ');
                bar = true;
            }
            return Dialog{std::nullopt, "Managed " + kind, std::move(body), {new_key_hint("Enter", "Close")}};
        }
    }
    // Each case above returns, so this is reached only by a state value that has no case.
    return std::nullopt;
}

void draw_location(tui::Frame& frame, Rect area, const InstallDialog& dialog, const Theme& theme) {
    // The first row belongs to the header, so an area of two rows or fewer gets no location line.
    // In a taller one the text starts on the second row and stops at the area's bottom edge.
    if (area.height <= 2) return;
    const std::uint16_t right = sat_add_u16(area.x, area.width);
    tui::Style style;
    style.fg = theme.separator;
    std::uint16_t y = sat_add_u16(area.y, 1);
    for (const std::string& line : wrap_text_to_width(" Managed location: " + plain(dialog.paths.root), area.width)) {
        if (y >= sat_add_u16(area.y, area.height)) break;
        draw_text(frame, area.x, y++, right, line, style);
    }
}

}  // namespace

// An 80 by 24 area at the origin gives a box 52 wide and 13 high at x = (80 - 52) / 2 = 14 and y =
// (24 - 13) / 3 = 3, which leaves rows 1 and 2 free for the location. An area 5 wide gives a box 5
// wide, because the area's width wins over the minimum of 6.
Rect install_picker_box(Rect area) {
    // At least 6 columns where the area has them, and never wider than the area.
    const std::uint16_t w =
        std::min<std::uint16_t>({std::max<std::uint16_t>(sat_sub_u16(area.width, 2), 6), area.width, 52});
    const std::uint16_t h = std::min<std::uint16_t>(sat_sub_u16(area.height, 2), 13);
    return Rect{sat_add_u16(area.x, sat_sub_u16(area.width, w) / 2), sat_add_u16(area.y, sat_sub_u16(area.height, h) / 3),
                w, h};
}

void render_install_picker(tui::Frame& frame, Rect box, const InstallRecipePicker& picker, const Theme& theme) {
    // The height test also protects `box.height - 3u` below, which is unsigned and would wrap for
    // a smaller box. A height of exactly 3 passes and leaves zero rows for entries.
    if (box.width < 4 || box.height < 3) return;
    tui::Style panel;
    panel.bg = theme.overlay_background;
    fill_rect(frame, box, panel);
    tui::Style border = panel;
    border.fg = theme.separator;
    draw_rounded_border(frame, box, border);
    // One blank column inside the border on each side.
    const std::uint16_t inner = sat_add_u16(box.x, 1);
    const std::uint16_t x = sat_add_u16(box.x, 2);
    // The right bound is exclusive: it leaves the border and one blank column free, and is held
    // inside the frame.
    const std::uint16_t right = std::min<std::uint16_t>(sat_add_u16(box.x, sat_sub_u16(box.width, 2)), frame.width);
    const tui::Style header = picker_header_style(theme);
    fill_rect(frame, Rect{inner, sat_add_u16(box.y, 1), sat_sub_u16(box.width, 2), 1}, header);
    draw_text(frame, x, sat_add_u16(box.y, 1), right, std::string(kPrompt) + picker.query(), header);

    // Three rows are taken by the top border, the query and the bottom border, so a box 13 high
    // shows up to 10 entries.
    const std::size_t rows = box.height - 3u;
    const std::size_t shown = picker.shown().size();
    const std::size_t selected = picker.selected_position();
    const std::size_t first = list_scroll_start(selected, rows);
    // The window runs from `first` up to, but not including, `first + rows`, cut at the number of
    // matching entries.
    const auto entries = core::picker_shown_entries(picker, first, std::min(shown, first + rows));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto y = static_cast<std::uint16_t>(box.y + 2 + i);
        tui::Style style = panel;
        // `i` counts from the top of the window, while the selection and the match lookup use
        // positions in the whole filtered list, hence `first + i`. The row is filled before its
        // text is drawn, so the highlight spans the full inner width.
        if (first + i == selected) {
            style = selected_row_style(theme, style);
            fill_rect(frame, Rect{inner, y, sat_sub_u16(box.width, 2), 1}, style);
        }
        const std::vector<std::uint32_t> matches = core::picker_match_indices(picker, first + i);
        // A recipe this build cannot install is drawn dim as well as marked: the mark may not fit.
        draw_picker_text(frame, x, y, right, entries[i]->text, style, theme.highlight_foreground, matches,
                         theme.separator, !entries[i]->installable, 0);
    }
}

void render_install_dialog(tui::Frame& frame, Rect area, const InstallDialog& dialog, const Theme& theme) {
    if (area.width == 0 || area.height == 0) return;
    tui::Style header = picker_header_style(theme);
    fill_rect(frame, Rect{area.x, area.y, area.width, 1}, header);
    const bool service = install_dialog_kind(dialog) == "service";
    draw_text(frame, area.x, area.y, sat_add_u16(area.x, area.width),
              service ? " Managed service installer" : " Managed LSP installer", header);
    if (dialog.state == InstallDialogState::Picking) {
        draw_location(frame, area, dialog, theme);
        render_install_picker(frame, install_picker_box(area), dialog.picker, theme);
        return;
    }
    bool bar = false;
    const std::optional<Dialog> box = state_dialog(dialog, bar);
    if (!box) return;
    draw_dialog(frame, area, *box, theme);
    // This has to follow `draw_dialog`, since the bar goes on the blank line of the box just
    // drawn. The value is in thousandths, so 250 fills a quarter.
    if (bar) draw_dialog_progress_bar(frame, area, *box, dialog.bar_permille, 1000, theme);
}

}  // namespace nembra::app

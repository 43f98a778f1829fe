/*
 * Finds the row of a tab, switches tabs on the tab keys and draws the tab bar, all from one table.
 * The surface kept in the explorer state is what says which tab is shown, and lookups search the
 * table for it. The tab keys switch through one helper, which runs the old tab's leaving hook,
 * changes the surface, then runs the new tab's entering hook.
 */
#include "app/src/explorer/explorer_tabs.hpp"

#include <array>

#include "app/src/explorer/commander_tab.hpp"
#include "app/src/explorer/git_explorer_tab.hpp"
#include "app/src/explorer/workspaces_explorer_tab.hpp"
#include "app/src/view/draw.hpp"

namespace nembra::app {
namespace {

// Rows by address: each tab defines its row beside the functions it names.
constexpr std::array kTabs = {
    &kCommanderTab,
    &kGitTab,
    &kWorkspacesTab,
};

void switch_to(ExplorerState& state, const ExplorerTab& target) {
    // Choosing the tab already shown runs neither hook, so its state stays as it is.
    if (target.surface == state.surface) return;
    if (const ExplorerTab* leaving = explorer_tab(state.surface); leaving && leaving->left) leaving->left(state);
    state.surface = target.surface;
    if (target.entered) target.entered(state);
}

std::size_t shown_index(const ExplorerState& state) {
    for (std::size_t i = 0; i < kTabs.size(); ++i)
        if (kTabs[i]->surface == state.surface) return i;
    // A surface without a row counts as the first, so the result is a valid index into the table.
    return 0;
}

tui::Style active_style(const ExplorerTab& tab, const Theme& theme) {
    tui::Style style;
    style.bold = true;
    style.bg = theme.*tab.active_background;
    style.fg = theme.*tab.active_foreground;
    return style;
}

}  // namespace

const ExplorerTab* explorer_tab(ExplorerSurface surface) {
    for (const ExplorerTab* tab : kTabs)
        if (tab->surface == surface) return tab;
    return nullptr;
}

const ExplorerTab& shown_explorer_tab(const ExplorerState& state) { return *kTabs[shown_index(state)]; }

bool explorer_dialog_shown(const ExplorerState& state) {
    const ExplorerTab& tab = shown_explorer_tab(state);
    return tab.dialog_shown && tab.dialog_shown(state);
}

bool explorer_surface_switch_key(ExplorerState& state, const tui::KeyEvent& key) {
    if (!shown_explorer_tab(state).idle(state)) return false;
    using tui::KeyCode;
    const std::size_t at = shown_index(state);
    if (key.code == KeyCode::Char && key.modifiers == 0 && key.character >= U'1' && key.character <= U'3') {
        // The digits follow the enum's values, not the table's order: '1' gives surface 0 and '3'
        // gives 2.
        const ExplorerTab* target = explorer_tab(static_cast<ExplorerSurface>(key.character - U'1'));
        if (!target) return false;
        switch_to(state, *target);
        return true;
    }
    if (key.code == KeyCode::Tab && key.modifiers == 0) {
        switch_to(state, *kTabs[(at + 1) % kTabs.size()]);
        return true;
    }
    if (key.code == KeyCode::BackTab && (key.modifiers & ~tui::modifier::Shift) == 0) {
        // The size is added before the subtraction so the unsigned index cannot wrap below zero:
        // from tab 0 of 3, (0 + 3 - 1) % 3 is 2.
        switch_to(state, *kTabs[(at + kTabs.size() - 1) % kTabs.size()]);
        return true;
    }
    return false;
}

void render_explorer_tab_bar(tui::Frame& frame, Rect area, const ExplorerState& state, const Theme& theme) {
    if (area.width == 0 || area.height == 0) return;
    tui::Style bar;
    bar.fg = theme.panel_foreground;
    bar.bg = theme.panel_background;
    fill_rect(frame, Rect{area.x, area.y, area.width, 1}, bar);
    const ExplorerTab& shown = shown_explorer_tab(state);
    const std::uint16_t end = sat_add_u16(area.x, area.width);
    if (area.width < 16) {
        draw_text(frame, area.x, area.y, end, shown.name, active_style(shown, theme));
        return;
    }
    std::uint16_t x = area.x;
    for (const ExplorerTab* row : kTabs) {
        const ExplorerTab& tab = *row;
        if (x >= end) break;
        const std::string_view label = area.width >= 34 ? tab.label : area.width >= 20 ? tab.short_label : tab.tiny_label;
        draw_text(frame, x, area.y, end, label, &tab == &shown ? active_style(tab, theme) : bar);
        // One column is left between labels. The saturating sum stops at the largest column
        // instead of wrapping round to the left, so the check against `end` still stops the loop.
        x = sat_add_u16(x, sat_add_u16(text_width(label), 1));
    }
}

}  // namespace nembra::app

/*
 * Keeps the state of the outline popup and draws it. The visible rows are not stored: they are
 * rebuilt from the item tree, scope, collapsed set and filter whenever needed, and the selection
 * is an index into that list. Whatever changes one of these inputs therefore has to set or clamp
 * the selection and scroll again. Items are named by paths of child indices from the root, which
 * stay valid because the tree is a snapshot. Keys and clicks change the view and return a result
 * for the caller to carry out; nothing here touches the editor.
 */
#include "app/src/outline/outline_view.hpp"

#include <algorithm>

#include "app/src/view/draw.hpp"
#include "core/src/pop_grapheme.hpp"
#include "core/src/symbol_kind.hpp"
#include "core/src/unicode.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

using core::OutlineItem;
using core::OutlinePath;
namespace r = outline_result;

// Follows one child index per level, so {1, 0} is the first child of the second root. An empty
// path or an index out of range gives null.
const OutlineItem* item_at(const std::vector<OutlineItem>& items, const OutlinePath& path) {
    const std::vector<OutlineItem>* level = &items;
    const OutlineItem* item = nullptr;
    for (std::size_t index : path) {
        if (index >= level->size()) return nullptr;
        item = &(*level)[index];
        level = &item->children;
    }
    return item;
}

bool has_children(const OutlineView& view, const OutlinePath& path) {
    const OutlineItem* item = item_at(view.items, path);
    return item && !item->children.empty();
}

// Lists the tree depth first, parents before children. The filter must already be lower-cased.
// With the filter "get", a class Foo holding getX and setX gives Foo with matched false, then
// getX; setX is dropped.
void flatten_outline_rows(const std::vector<OutlineItem>& items, const OutlinePath& prefix, std::size_t depth,
                          const std::set<OutlinePath>& collapsed, const std::string& filter,
                          std::vector<OutlineRow>& rows) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const OutlineItem& item = items[i];
        OutlinePath path = prefix;
        path.push_back(i);
        const bool own = filter.empty() || core::to_lower(item.name).find(filter) != std::string::npos;
        // The children are searched only when the item's own name fails, to keep it as the way
        // down to a match.
        if (!own && std::ranges::none_of(item.children, [&](const OutlineItem& c) {
                return outline_item_matches(filter, c);
            }))
            continue;
        rows.push_back({path, depth, own});
        // A filter overrides collapsing, so matches inside a closed branch are still listed.
        if (filter.empty() && collapsed.contains(path)) continue;
        flatten_outline_rows(item.children, path, depth + 1, collapsed, filter, rows);
    }
}

// Scrolls just far enough to show the selection. With 5 visible rows, scroll 0 and row 7 selected,
// scroll becomes 3 and rows 3 to 7 show.
void keep_selection_visible(OutlineView& view, std::size_t row_count) {
    if (view.selected < view.scroll)
        view.scroll = view.selected;
    else if (view.selected >= view.scroll + view.list_height)
        view.scroll = view.selected + 1 - view.list_height;
    // Keeps the list from scrolling past its end after it shrinks: 6 rows in a height of 5 allow a
    // scroll of at most 1.
    const std::size_t max_scroll = row_count > view.list_height ? row_count - view.list_height : 0;
    view.scroll = std::min(view.scroll, max_scroll);
}

OutlineKeyResult preview(const OutlineView& view) {
    if (auto target = selected_outline_target(view)) return r::Preview{*target};
    return r::Nothing{};
}

std::optional<OutlinePath> selected_path(const OutlineView& view) {
    const auto rows = outline_view_rows(view);
    if (view.selected >= rows.size()) return std::nullopt;
    return rows[view.selected].path;
}

OutlineKeyResult expand_or_enter(OutlineView& view) {
    const auto path = selected_path(view);
    if (!path || !has_children(view, *path)) return r::Nothing{};
    view.last_clicked.reset();
    // Opening a closed item is a step of its own; the selection enters the children only on the
    // next press.
    if (view.collapsed.erase(*path)) return r::Nothing{};
    const auto rows = outline_view_rows(view);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Looks for the first listed direct child, one index longer with the same beginning. Under
        // a filter that may be {2, 3} rather than {2, 0}, and there may be none. The size test
        // comes first so that the comparison cannot run past the row's path.
        if (rows[i].path.size() == path->size() + 1 && std::equal(path->begin(), path->end(), rows[i].path.begin())) {
            view.selected = i;
            keep_selection_visible(view, rows.size());
            return preview(view);
        }
    }
    return r::Nothing{};
}

OutlineKeyResult collapse_or_leave(OutlineView& view) {
    const auto path = selected_path(view);
    if (!path) return r::Nothing{};
    // An open item with children is closed first; a leaf or an already closed item moves to its
    // parent instead.
    if (has_children(view, *path) && !view.collapsed.contains(*path)) {
        view.collapsed.insert(*path);
        view.last_clicked.reset();
        const std::size_t count = outline_view_rows(view).size();
        view.selected = std::min(view.selected, count == 0 ? 0 : count - 1);
        keep_selection_visible(view, count);
        return r::Nothing{};
    }
    if (path->size() <= 1) return r::Nothing{};
    const OutlinePath parent(path->begin(), path->end() - 1);
    // The scope's own item is not a row, so the scope must widen by a level before the parent can
    // be selected. From {1, 2, 0} in scope {1, 2}, the scope becomes {1} and {1, 2} is selected;
    // from {3, 0} in scope {3}, the whole outline is listed.
    if (view.scope == parent) {
        OutlinePath wider(parent.begin(), parent.end() - 1);
        view.scope = wider.empty() ? std::nullopt : std::optional(wider);
    }
    select_outline_path(view, parent);
    return preview(view);
}

OutlineKeyResult filter_key(OutlineView& view, const tui::KeyEvent& key) {
    switch (key.code) {
        case tui::KeyCode::Backspace:
            core::pop_grapheme(view.filter);
            return select_first_outline_match(view);
        case tui::KeyCode::Char:
            core::append_utf8(view.filter, key.character);
            return select_first_outline_match(view);
        case tui::KeyCode::Enter:
            // Enter ends the typing but keeps the filter text, so the movement keys then work on
            // the narrowed list.
            view.filtering = false;
            view.filter_return.reset();
            return r::Nothing{};
        case tui::KeyCode::Esc: {
            view.filtering = false;
            view.filter.clear();
            std::optional<OutlinePath> back = std::move(view.filter_return);
            // Moving from an optional leaves it engaged, so it is cleared explicitly. The filter
            // is already empty by now, so the path is looked up in the full list.
            view.filter_return.reset();
            select_outline_path(view, back);
            return preview(view);
        }
        default: return r::Nothing{};
    }
}

}  // namespace

std::optional<OutlineView> open_outline_view(core::BufferId buffer_id, core::WindowId window_id,
                                             std::uint64_t buffer_version, std::vector<OutlineItem> items,
                                             std::optional<OutlinePath> path, core::Cursor cursor,
                                             core::WindowViewport viewport) {
    OutlineView view;
    view.items = std::move(items);
    view.buffer_id = buffer_id;
    view.window_id = window_id;
    view.buffer_version = buffer_version;
    view.saved_cursor = cursor;
    view.saved_viewport = viewport;
    std::optional<OutlinePath> selection;
    // No path means the item at the cursor, while a path that is present but empty lists
    // everything and selects the first row.
    if (!path) {
        selection = core::outline_path_to_offset(view.items, cursor.byte.value());
    } else if (!path->empty()) {
        if (has_children(view, *path)) {
            view.scope = *path;
            selection = *path;
            selection->push_back(0);
        } else {
            // A leaf has no children to list, so its siblings are shown with it selected: {2, 1}
            // opens scope {2}. A top-level leaf such as {4} has no parent and opens the whole
            // outline.
            selection = *path;
            OutlinePath parent(path->begin(), path->end() - 1);
            if (!parent.empty()) view.scope = std::move(parent);
        }
    }
    select_outline_path(view, selection);
    if (outline_view_rows(view).empty()) return std::nullopt;
    return view;
}

bool outline_item_matches(std::string_view lowered_filter, const OutlineItem& item) {
    if (core::to_lower(item.name).find(lowered_filter) != std::string::npos) return true;
    return std::ranges::any_of(item.children, [&](const OutlineItem& c) { return outline_item_matches(lowered_filter, c); });
}

// Row paths start at the root even inside a scope, while depth starts at 0 for the scope's
// children. A scope that leads to no item gives no rows.
std::vector<OutlineRow> outline_view_rows(const OutlineView& view) {
    std::vector<OutlineRow> rows;
    const std::vector<OutlineItem>* roots = &view.items;
    OutlinePath prefix;
    if (view.scope) {
        const OutlineItem* item = item_at(view.items, *view.scope);
        if (!item) return rows;
        roots = &item->children;
        prefix = *view.scope;
    }
    flatten_outline_rows(*roots, prefix, 0, view.collapsed, core::to_lower(view.filter), rows);
    return rows;
}

void select_outline_path(OutlineView& view, const std::optional<OutlinePath>& path) {
    const auto rows = outline_view_rows(view);
    // The first row is the fallback when there is no path or the path is not listed, for example
    // inside a collapsed branch.
    view.selected = 0;
    if (path) {
        auto found = std::ranges::find(rows, *path, &OutlineRow::path);
        if (found != rows.end()) view.selected = static_cast<std::size_t>(found - rows.begin());
    }
    keep_selection_visible(view, rows.size());
}

// Moves a single row; only the sign of delta counts, and the selection stops at both ends without
// wrapping.
OutlineKeyResult move_outline_selection(OutlineView& view, int delta) {
    const std::size_t count = outline_view_rows(view).size();
    if (count == 0) return r::Nothing{};
    if (delta < 0)
        view.selected = view.selected == 0 ? 0 : view.selected - 1;
    else
        view.selected = std::min(view.selected + 1, count - 1);
    keep_selection_visible(view, count);
    view.last_clicked.reset();
    return preview(view);
}

OutlineKeyResult select_first_outline_match(OutlineView& view) {
    const auto rows = outline_view_rows(view);
    // Skips the ancestors listed only for context, so typing lands on a real match. With no match
    // the selection is row 0.
    auto first = std::ranges::find(rows, true, &OutlineRow::matched);
    view.selected = first == rows.end() ? 0 : static_cast<std::size_t>(first - rows.begin());
    // Scroll is worked out afresh, as the old value belonged to a different list. With 5 visible
    // rows, a match at row 2 gives 0 and one at row 7 gives 3.
    view.scroll = view.selected >= view.list_height ? view.selected + 1 - view.list_height : 0;
    keep_selection_visible(view, rows.size());
    view.last_clicked.reset();
    return preview(view);
}

std::optional<std::uint64_t> selected_outline_target(const OutlineView& view) {
    const auto path = selected_path(view);
    if (!path) return std::nullopt;
    const OutlineItem* item = item_at(view.items, *path);
    if (!item) return std::nullopt;
    return item->selection;
}

OutlineKeyResult handle_outline_key(OutlineView& view, const tui::KeyEvent& key) {
    // Filter typing comes first, so letters such as j or q go into the filter instead of moving or
    // closing.
    if (view.filtering) return filter_key(view, key);
    const char32_t c = key.code == tui::KeyCode::Char ? key.character : 0;
    if (key.code == tui::KeyCode::Enter) {
        if (auto target = selected_outline_target(view)) return r::Accept{*target};
        return r::Nothing{};
    }
    if (key.code == tui::KeyCode::Down || c == U'j') return move_outline_selection(view, 1);
    if (key.code == tui::KeyCode::Up || c == U'k') return move_outline_selection(view, -1);
    if (key.code == tui::KeyCode::Right || c == U'l') return expand_or_enter(view);
    if (key.code == tui::KeyCode::Left || c == U'h') return collapse_or_leave(view);
    if (c == U'/') {
        view.filtering = true;
        view.filter.clear();
        view.filter_return = selected_path(view);
        return r::Nothing{};
    }
    if (key.code == tui::KeyCode::Esc || c == U'q') return r::Close{};
    return r::Nothing{};
}

std::optional<core::Rect> outline_popup_rect(core::Rect area) {
    if (area.width < 8 || area.height < 5) return std::nullopt;
    // Half the height is rounded up, so the minimum of 5 rows gives a popup of 3: two borders and
    // one list row.
    return core::Rect{area.x, area.y, std::min<std::uint16_t>(80, area.width),
                      static_cast<std::uint16_t>((area.height + 1) / 2)};
}

OutlineKeyResult click_outline_row(OutlineView& view, core::Rect area, std::uint16_t column, std::uint16_t row) {
    const auto popup = outline_popup_rect(area);
    if (!popup) return r::Nothing{};
    // The sums are done in 32 bits, so a popup near the 16-bit limit cannot wrap. Presses on the
    // border itself are ignored.
    if (column <= popup->x || column + 1u >= std::uint32_t{popup->x} + popup->width || row <= popup->y ||
        row + 1u >= std::uint32_t{popup->y} + popup->height)
        return r::Nothing{};
    const auto rows = outline_view_rows(view);
    // The row just below the top border shows the item at scroll. With the popup at y 3, scroll 4
    // and a press on row 5, the index is 5.
    const std::size_t index = view.scroll + (row - popup->y - 1);
    if (index >= rows.size()) return r::Nothing{};
    // The second click is recognised by path and has no time limit. Moving the selection by key
    // clears last_clicked, so two clicks with a move between them do not accept.
    if (view.last_clicked == rows[index].path) {
        const OutlineItem* item = item_at(view.items, rows[index].path);
        return item ? OutlineKeyResult{r::Accept{item->selection}} : OutlineKeyResult{r::Nothing{}};
    }
    view.selected = index;
    view.last_clicked = rows[index].path;
    return preview(view);
}

void resize_outline_view(OutlineView& view, core::Rect area) {
    view.list_height = 1;
    if (area.width >= 8 && area.height >= 5) {
        // Must agree with outline_popup_rect: an area 20 high gives a popup of 10, and 8 list rows
        // once the borders are off. The height never falls below 1, which the scroll arithmetic
        // relies on.
        const std::size_t half = (area.height + 1u) / 2u;
        view.list_height = half > 3 ? half - 2 : 1;
    }
    keep_selection_visible(view, outline_view_rows(view).size());
}

void render_outline_popup(tui::Frame& frame, core::Rect area, const OutlineView& view, const Theme& theme, bool ascii) {
    const auto popup = outline_popup_rect(area);
    if (!popup) return;
    tui::Style panel;
    panel.fg = theme.panel_foreground;
    panel.bg = theme.panel_background;
    draw_rounded_border(frame, *popup, panel);
    const std::uint16_t right = sat_add_u16(popup->x, popup->width);
    std::string title = " Document Outline ";
    if (view.filtering || !view.filter.empty()) title = " Document Outline /" + view.filter + " ";
    draw_text(frame, sat_add_u16(popup->x, 2), popup->y, sat_sub_u16(right, 1), title, panel);

    const auto rows = outline_view_rows(view);
    const std::uint16_t inner = sat_sub_u16(popup->width, 2);
    for (std::uint16_t i = 0; i + 2u < popup->height; ++i) {
        const std::size_t index = view.scroll + i;
        const std::uint16_t y = static_cast<std::uint16_t>(popup->y + 1 + i);
        tui::Style row_style = panel;
        if (index == view.selected) row_style = selected_row_style(theme, row_style);
        // Painted before the check for a missing row, so the empty lines below a short list still
        // cover the text behind the popup.
        fill_rect(frame, core::Rect{sat_add_u16(popup->x, 1), y, inner, 1}, row_style);
        if (index >= rows.size()) continue;
        const OutlineRow& row = rows[index];
        const OutlineItem* item = item_at(view.items, row.path);
        if (!item) continue;
        std::string marker = " ";
        if (!item->children.empty()) {
            const bool closed = view.collapsed.contains(row.path);
            marker = ascii ? (closed ? ">" : "v") : (closed ? "▸" : "▾");
        }
        const core::SymbolKindLook& look = core::symbol_kind_look(item->kind);
        std::string text(2 * row.depth, ' ');
        text += marker + " " + std::string(ascii ? look.label : look.icon) + " ";
        // Tab stops of 4 in a symbol's name.
        for (char ch : item->name) {
            if (ch == '\t') {
                // Stops are counted from the start of the row's text, with indent, marker and icon
                // included: at width 6 a tab adds 2 spaces, at width 8 it adds 4.
                text.append(4 - (text_width(text) % 4), ' ');
            } else {
                text.push_back(ch);
            }
        }
        tui::Style text_style = row_style;
        text_style.fg = capture_color(theme, look.capture);
        // A theme with no colour for this kind falls back to the panel's foreground. The
        // background still comes from the row style, so the selected row stays marked.
        if (!text_style.fg) text_style.fg = theme.panel_foreground;
        draw_text(frame, sat_add_u16(popup->x, 2), y, sat_sub_u16(right, 1), text, text_style);
    }
}

}  // namespace nembra::app

#pragma once
// The outline pane: a popup over the focused window listing the document's symbols as an
// indented, collapsible tree with a type-to-filter line. It knows nothing of the run loop: keys
// and clicks come back as results (preview, accept, close) that the loop carries out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/src/view/theme.hpp"
#include "core/src/cursor.hpp"
#include "core/src/outline.hpp"
#include "core/src/rect.hpp"
#include "core/src/window.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

struct OutlineView {
    std::vector<core::OutlineItem> items;  // a snapshot taken at opening
    std::string filter;
    bool filtering = false;
    std::optional<core::OutlinePath> scope;  // only that item's children are listed
    std::set<core::OutlinePath> collapsed;
    std::optional<core::OutlinePath> last_clicked;
    std::optional<core::OutlinePath> filter_return;
    core::BufferId buffer_id;
    core::WindowId window_id;
    std::uint64_t buffer_version = 0;
    core::Cursor saved_cursor;
    core::WindowViewport saved_viewport;
    std::size_t selected = 0;
    std::size_t scroll = 0;
    std::size_t list_height = 1;
};

struct OutlineRow {
    core::OutlinePath path;  // the scope's indices included
    std::size_t depth = 0;
    bool matched = true;  // false: listed only because a descendant matches the filter
    friend bool operator==(const OutlineRow&, const OutlineRow&) = default;
};

namespace outline_result {
struct Nothing {
    friend bool operator==(Nothing, Nothing) = default;
};
struct Preview {
    std::uint64_t offset;
    friend bool operator==(Preview, Preview) = default;
};
struct Accept {
    std::uint64_t offset;
    friend bool operator==(Accept, Accept) = default;
};
struct Close {
    friend bool operator==(Close, Close) = default;
};
}  // namespace outline_result
using OutlineKeyResult =
    std::variant<outline_result::Nothing, outline_result::Preview, outline_result::Accept, outline_result::Close>;

// None when the view would list no row. Without a path the innermost item at the cursor is
// selected; a path to an item with children lists only its children.
std::optional<OutlineView> open_outline_view(core::BufferId buffer_id, core::WindowId window_id,
                                             std::uint64_t buffer_version, std::vector<core::OutlineItem> items,
                                             std::optional<core::OutlinePath> path, core::Cursor cursor,
                                             core::WindowViewport viewport);

std::vector<OutlineRow> outline_view_rows(const OutlineView& view);
// Whether the item's or a descendant's lower-cased name contains the lower-cased filter.
bool outline_item_matches(std::string_view lowered_filter, const core::OutlineItem& item);
void select_outline_path(OutlineView& view, const std::optional<core::OutlinePath>& path);
OutlineKeyResult move_outline_selection(OutlineView& view, int delta);
OutlineKeyResult select_first_outline_match(OutlineView& view);
// The selection offset of the selected row's item.
std::optional<std::uint64_t> selected_outline_target(const OutlineView& view);

OutlineKeyResult handle_outline_key(OutlineView& view, const tui::KeyEvent& key);
// A click strictly inside the popup's border: the first click selects, a second on the same
// row accepts.
OutlineKeyResult click_outline_row(OutlineView& view, core::Rect area, std::uint16_t column, std::uint16_t row);

// The popup: the area's top-left, at most 80 wide, half the area's height; none below 8x5.
std::optional<core::Rect> outline_popup_rect(core::Rect area);
void resize_outline_view(OutlineView& view, core::Rect area);
void render_outline_popup(tui::Frame& frame, core::Rect area, const OutlineView& view, const Theme& theme, bool ascii);

}  // namespace nembra::app

#pragma once
// The breadcrumb bar on the focused window's header row: the file name, then the symbols that
// contain the cursor from the outermost to the innermost, laid out in screen columns. Rebuilt
// from scratch for every frame that draws it and every click; only what the drawn bar was built
// from is kept, so that a frame after a cursor move can tell the bar would be the same.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/outline.hpp"
#include "core/src/rect.hpp"

namespace nembra::core {

class Buffer;

struct BreadcrumbSegment {
    std::string label;                // the visible part of the crumb's label
    std::optional<OutlinePath> path;  // none for the file crumb
    uint16_t start_column = 0;
    uint16_t end_column = 0;          // exclusive
    bool last = false;                // the last crumb built: the innermost symbol shown
    SymbolKind kind = SymbolKind::File;
    uint32_t text_start = 0;          // where the label starts in the bar's text
    friend bool operator==(const BreadcrumbSegment&, const BreadcrumbSegment&) = default;
};

struct Breadcrumbs {
    std::string text;  // the whole visible bar, separators included
    std::vector<BreadcrumbSegment> segments;
};

// The file crumb's label: the last component of the buffer's path when it is valid UTF-8, else
// (and for a buffer without a path) "[No Name]".
std::string breadcrumb_file_name(const Buffer& buffer);

// Everything the crumbs are built from. Two equal inputs over an unchanged item list (the list is
// compared by place and length, not by content) and an unchanged file name build equal crumbs.
struct BreadcrumbInputs {
    Rect bar;
    std::string file_name;
    std::span<const OutlineItem> items;
    std::optional<OutlinePath> path;  // `outline_path_to_offset` of the items at the cursor
    bool ascii = false;
};

// What a drawn header row was built from, kept until the next one is drawn: the file name is
// copied, as the buffer's path may change under it.
struct DrawnBreadcrumbs {
    Rect bar;
    std::string file_name;
    const OutlineItem* items = nullptr;
    std::size_t item_count = 0;
    std::optional<OutlinePath> path;
    bool ascii = false;
};
DrawnBreadcrumbs drawn_breadcrumbs(const BreadcrumbInputs& in);
bool same_breadcrumbs(const DrawnBreadcrumbs& drawn, const BreadcrumbInputs& in);

// Crumbs that do not fit the bar's width are cut at the edge (the cut one shows its visible
// part) or dropped; a grapheme of width 0 ends its crumb's label. With `ascii` the crumbs carry
// no icons and are joined by " > " in place of " › ".
Breadcrumbs build_breadcrumbs(const BreadcrumbInputs& in);

// Nothing when no crumb covers the column; else that crumb's path (none for the file crumb).
std::optional<std::optional<OutlinePath>> breadcrumb_path_at_column(const Breadcrumbs& crumbs, uint16_t column);

}  // namespace nembra::core

#pragma once
// The breadcrumb bar on the focused window's header row: the file name, then the symbols that
// contain the cursor from the outermost to the innermost, laid out in screen columns. Rebuilt
// from scratch for every frame and every click; nothing of it outlives either.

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
// (and for a buffer without a path) "[No Name]". Valid while the buffer's path is unchanged.
std::string_view breadcrumb_file_name(const Buffer& buffer);

// Crumbs that do not fit the bar's width are cut at the edge (the cut one shows its visible
// part) or dropped; a grapheme of width 0 ends its crumb's label. With `ascii` the crumbs carry
// no icons and are joined by " > " in place of " › ".
Breadcrumbs build_breadcrumbs(Rect bar, std::string_view file_name, std::span<const OutlineItem> items,
                              uint64_t cursor, bool ascii);

// Nothing when no crumb covers the column; else that crumb's path (none for the file crumb).
std::optional<std::optional<OutlinePath>> breadcrumb_path_at_column(const Breadcrumbs& crumbs, uint16_t column);

}  // namespace nembra::core

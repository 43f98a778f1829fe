#include "core/src/breadcrumbs.hpp"

#include <algorithm>

#include "core/src/buffer.hpp"
#include "core/src/unicode.hpp"
#include "core/src/utf8.hpp"
#include "core/src/utf8_check.hpp"

namespace nembra::core {

std::string breadcrumb_file_name(const Buffer& buffer) {
    if (buffer.path) {
        std::string last = buffer.path->filename().string();
        if (!last.empty() && !first_utf8_error(last)) return last;
    }
    return "[No Name]";
}

namespace {

// Appends the graphemes of `piece` while each has a width and fits before `right`; returns the
// part appended.
std::string_view append_fitting(std::string& text, uint32_t& column, uint32_t right, std::string_view piece) {
    // Printable ASCII, as most symbol names are: each byte is a grapheme one column wide.
    if (is_printable_ascii(piece)) {
        const std::size_t room = column < right ? right - column : 0;
        const std::string_view shown = piece.substr(0, std::min<std::size_t>(piece.size(), room));
        column += static_cast<uint32_t>(shown.size());
        text.append(shown);
        return shown;
    }
    std::size_t taken = 0;
    for (std::string_view g : graphemes(piece)) {
        int w = grapheme_display_width(g);
        if (w == 0 || column + static_cast<uint32_t>(w) > right) break;
        column += static_cast<uint32_t>(w);
        taken += g.size();
    }
    text.append(piece.substr(0, taken));
    return piece.substr(0, taken);
}

}  // namespace

Breadcrumbs build_breadcrumbs(Rect bar, std::string_view file_name, std::span<const OutlineItem> items,
                              uint64_t cursor, bool ascii) {
    struct Crumb {
        std::string label;
        std::optional<OutlinePath> path;
        SymbolKind kind;
    };
    std::vector<Crumb> crumbs{{std::string(file_name), std::nullopt, SymbolKind::File}};
    if (auto path = outline_path_to_offset(items, cursor)) {
        std::span<const OutlineItem> level = items;
        for (std::size_t depth = 0; depth < path->size(); ++depth) {
            const OutlineItem& item = level[(*path)[depth]];
            std::string label = ascii ? item.name : std::string(symbol_kind_look(item.kind).icon) + " " + item.name;
            crumbs.push_back({std::move(label), OutlinePath(path->begin(), path->begin() + depth + 1), item.kind});
            level = item.children;
        }
    }
    const std::string_view separator = ascii ? " > " : " \u203a ";
    const uint32_t right = std::min<uint32_t>(uint32_t(bar.x) + bar.width, 0xFFFF);
    uint32_t column = bar.x;
    Breadcrumbs out;
    for (std::size_t i = 0; i < crumbs.size(); ++i) {
        if (i > 0) append_fitting(out.text, column, right, separator);
        const uint32_t start = column;
        std::string_view shown = append_fitting(out.text, column, right, crumbs[i].label);
        if (column > start)
            out.segments.push_back({std::string(shown), std::move(crumbs[i].path), static_cast<uint16_t>(start),
                                    static_cast<uint16_t>(column), i + 1 == crumbs.size(), crumbs[i].kind});
        if (column >= right) break;
    }
    return out;
}

std::optional<std::optional<OutlinePath>> breadcrumb_path_at_column(const Breadcrumbs& crumbs, uint16_t column) {
    for (const BreadcrumbSegment& s : crumbs.segments)
        if (s.start_column <= column && column < s.end_column) return s.path;
    return std::nullopt;
}

}  // namespace nembra::core

#include "core/src/breadcrumbs.hpp"

#include <algorithm>

#include "core/src/buffer.hpp"
#include "core/src/unicode.hpp"
#include "core/src/utf8.hpp"
#include "core/src/utf8_check.hpp"

namespace nembra::core {

std::string_view breadcrumb_file_name(const Buffer& buffer) {
    if (buffer.path) {
        // The part after the last slash, as `filename()` gives it, read in place: asked every frame.
        const std::string_view text = buffer.path->native();
        const std::size_t slash = text.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? text : text.substr(slash + 1);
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
    // Built every frame: each crumb's label is laid out as it is made, into one reused string,
    // and a crumb's path is copied only when the crumb is shown.
    const std::optional<OutlinePath> path = outline_path_to_offset(items, cursor);
    const std::size_t count = 1 + (path ? path->size() : 0);
    const std::string_view separator = ascii ? " > " : " \u203a ";
    const uint32_t right = std::min<uint32_t>(uint32_t(bar.x) + bar.width, 0xFFFF);
    uint32_t column = bar.x;
    Breadcrumbs out;
    out.segments.reserve(count);
    std::string icon_label;
    std::span<const OutlineItem> level = items;
    for (std::size_t i = 0; i < count; ++i) {
        std::string_view label = file_name;
        SymbolKind kind = SymbolKind::File;
        if (i > 0) {
            const OutlineItem& item = level[(*path)[i - 1]];
            level = item.children;
            kind = item.kind;
            label = item.name;
            if (!ascii) {
                icon_label.assign(symbol_kind_look(item.kind).icon).append(" ").append(item.name);
                label = icon_label;
            }
            append_fitting(out.text, column, right, separator);
        }
        const uint32_t start = column;
        std::string_view shown = append_fitting(out.text, column, right, label);
        if (column > start)
            out.segments.push_back({std::string(shown),
                                    i == 0 ? std::nullopt : std::optional(OutlinePath(path->begin(), path->begin() + i)),
                                    static_cast<uint16_t>(start), static_cast<uint16_t>(column), i + 1 == count, kind});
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

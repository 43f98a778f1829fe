#include "core/src/breadcrumbs.hpp"

#include <algorithm>
#include <array>

#include "core/src/buffer.hpp"
#include "core/src/unicode.hpp"
#include "core/src/utf8.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {

std::string breadcrumb_file_name(const Buffer& buffer) {
    if (buffer.path) {
        // A copy, short as a file name is: on Windows the path's own form is UTF-16.
        std::string last = platform::path_text(buffer.path->filename());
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

// A piece that never changes (a separator, a kind's icon), with its width when every grapheme of
// it has one: found once, since the bar is built every frame.
struct FixedPiece {
    std::string_view text;
    uint32_t width = 0;  // 0: laid out grapheme by grapheme
};

FixedPiece fixed_piece(std::string_view text) {
    uint32_t width = 0;
    for (std::string_view g : graphemes(text)) {
        const int w = grapheme_display_width(g);
        if (w <= 0) return {text, 0};
        width += static_cast<uint32_t>(w);
    }
    return {text, width};
}

// The same as append_fitting, at once when the whole piece fits.
std::string_view append_fixed(std::string& text, uint32_t& column, uint32_t right, const FixedPiece& piece) {
    if (piece.width > 0 && column + piece.width <= right) {
        column += piece.width;
        text.append(piece.text);
        return piece.text;
    }
    return append_fitting(text, column, right, piece.text);
}

const FixedPiece& fixed_separator(bool ascii) {
    static const FixedPiece unicode = fixed_piece(" \u203a "), plain = fixed_piece(" > ");
    return ascii ? plain : unicode;
}

const FixedPiece& fixed_icon(SymbolKind kind) {
    static const std::array<FixedPiece, kSymbolKindCount> icons = [] {
        std::array<FixedPiece, kSymbolKindCount> out;
        for (int k = 0; k < kSymbolKindCount; ++k)
            out[static_cast<std::size_t>(k)] = fixed_piece(symbol_kind_look(static_cast<SymbolKind>(k)).icon);
        return out;
    }();
    return icons[std::min<std::size_t>(static_cast<std::size_t>(kind), icons.size() - 1)];
}

}  // namespace

DrawnBreadcrumbs drawn_breadcrumbs(const BreadcrumbInputs& in) {
    return {in.bar, in.file_name, in.items.data(), in.items.size(), in.path, in.ascii};
}

bool same_breadcrumbs(const DrawnBreadcrumbs& drawn, const BreadcrumbInputs& in) {
    return drawn.bar == in.bar && drawn.file_name == in.file_name && drawn.items == in.items.data() &&
           drawn.item_count == in.items.size() && drawn.path == in.path && drawn.ascii == in.ascii;
}

Breadcrumbs build_breadcrumbs(const BreadcrumbInputs& in) {
    // Built every frame: each crumb's label is laid out as it is made, into one reused string,
    // and a crumb's path is copied only when the crumb is shown.
    const Rect bar = in.bar;
    const std::string_view file_name = in.file_name;
    const bool ascii = in.ascii;
    const std::optional<OutlinePath>& path = in.path;
    const std::size_t count = 1 + (path ? path->size() : 0);
    const FixedPiece& separator = fixed_separator(ascii);
    const uint32_t right = std::min<uint32_t>(uint32_t(bar.x) + bar.width, 0xFFFF);
    uint32_t column = bar.x;
    Breadcrumbs out;
    out.segments.reserve(count);
    std::string icon_label;
    std::span<const OutlineItem> level = in.items;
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
            append_fixed(out.text, column, right, separator);
        }
        const uint32_t start = column;
        const std::size_t text_start = out.text.size();
        if (i > 0 && !ascii) {
            // The icon is one grapheme apart from the space after it: laid out alone, it breaks
            // the label where laying out the whole label would.
            const FixedPiece& icon = fixed_icon(kind);
            const std::size_t icon_bytes = append_fixed(out.text, column, right, icon).size();
            if (icon_bytes == icon.text.size() && column < right)
                append_fitting(out.text, column, right, label.substr(icon_bytes));
        } else {
            append_fitting(out.text, column, right, label);
        }
        const std::string_view shown = label.substr(0, out.text.size() - text_start);
        if (column > start)
            out.segments.push_back({std::string(shown),
                                    i == 0 ? std::nullopt : std::optional(OutlinePath(path->begin(), path->begin() + i)),
                                    static_cast<uint16_t>(start), static_cast<uint16_t>(column), i + 1 == count, kind,
                                    static_cast<uint32_t>(text_start)});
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

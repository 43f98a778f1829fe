/*
 * Picks a file's icon from three tables by the last part of its path. The whole name is tried
 * first, then the suffixes that still hold a dot from longest to shortest, then the last
 * extension, and a default icon if none matches. Keys are compared with the lower-cased name, so
 * they must be in lower case, and the binary search needs each table sorted by key.
 */
#include "app/src/view/icon_catalog.hpp"
#include "app/src/base/path_separators.hpp"

#include <algorithm>
#include <iterator>
#include <span>
#include <string>

#include "core/src/unicode.hpp"
#include "core/src/utf8_check.hpp"

namespace nembra::app {
namespace icon_catalog_detail {
namespace {
#include "app/src/view/icon_catalog_tables.inc"
}  // namespace

Tables tables() {
    return {kNameRows, std::size(kNameRows), kTwoPartRows, std::size(kTwoPartRows),
            kExtensionRows, std::size(kExtensionRows)};
}
}  // namespace icon_catalog_detail

namespace {

using icon_catalog_detail::IconRow;

const IconRow* find(std::span<const IconRow> rows, std::string_view key) {
    auto it = std::lower_bound(rows.begin(), rows.end(), key,
                               [](const IconRow& row, std::string_view k) { return row.key < k; });
    return it != rows.end() && it->key == key ? &*it : nullptr;
}

FileIcon from_row(const IconRow& row, IconSource source) {
    // `rgb` is packed with red in the high byte: 0x6D8086 gives 0x6D, 0x80 and 0x86.
    return FileIcon{row.kind,
                    tui::Color::rgb(static_cast<uint8_t>(row.rgb >> 16),
                                    static_cast<uint8_t>(row.rgb >> 8), static_cast<uint8_t>(row.rgb)),
                    row.glyph, 'f', row.palette, source};
}

FileIcon icon_of_path(std::string_view p) {
    size_t slash = p.find_last_of(path_separators);
    std::string_view raw = slash == std::string_view::npos ? p : p.substr(slash + 1);
    // A path that ends in a separator has an empty final name.
    if (raw.empty() || raw == "." || raw == "..") return default_file_icon();
    if (core::first_utf8_error(raw)) return default_file_icon();
    const std::string name = core::to_lower(raw);
    const auto t = icon_catalog_detail::tables();

    if (const IconRow* row = find({t.names, t.name_count}, name)) return from_row(*row, IconSource::Name);

    // Two-part extensions: every suffix after a dot that still holds a dot.
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1)) {
        std::string_view suffix = std::string_view(name).substr(dot + 1);
        // For "a.test.ts" the loop looks up "test.ts", then stops at "ts", which is left to the
        // extension table.
        if (suffix.find('.') == std::string_view::npos) break;
        if (const IconRow* row = find({t.two_part, t.two_part_count}, suffix))
            return from_row(*row, IconSource::Extension);
    }

    size_t last = name.rfind('.');
    if (last == std::string::npos) return default_file_icon();
    std::string_view extension = std::string_view(name).substr(last + 1);
    if (const IconRow* row = find({t.extensions, t.extension_count}, extension))
        return from_row(*row, IconSource::Extension);
    return default_file_icon();
}

}  // namespace

FileIcon default_file_icon() {
    return FileIcon{"Default", tui::Color::rgb(0x6D, 0x80, 0x86), U'\U0000F0F6', 'f', 66, IconSource::Fallback};
}

FileIcon file_icon_for_path(std::optional<std::string_view> path) {
    if (!path) return default_file_icon();
    // The status row asks for the same file's icon every frame.
    thread_local std::string last_path;
    // The empty path and the default icon agree from the start, since an empty name gives the
    // default. Each thread keeps its own pair.
    thread_local FileIcon last_icon = default_file_icon();
    if (*path == last_path) return last_icon;
    last_icon = icon_of_path(*path);
    last_path.assign(*path);
    return last_icon;
}

}  // namespace nembra::app

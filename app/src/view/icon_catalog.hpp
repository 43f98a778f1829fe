#pragma once
// A small coloured icon for every file the editor shows, from fixed tables compiled in.

#include <cstdint>
#include <optional>
#include <string_view>

#include "tui/src/frame.hpp"

namespace nembra::app {

enum class IconSource : uint8_t { Name = 0, Extension = 1, Fallback = 4 };

struct FileIcon {
    std::string_view kind;  // CamelCase name of the icon, e.g. "GitIgnore"
    tui::Color color;       // always an Rgb colour
    char32_t glyph;         // icon-font code point (private use area)
    char ascii_glyph;       // drawn under the ASCII glyph profile
    std::optional<uint8_t> terminal_color;  // 256-colour palette index
    IconSource source;
};

// The icon for a path's final component; no path (a scratch buffer), a path without a final
// name or a name that is not UTF-8 gets the default icon.
FileIcon file_icon_for_path(std::optional<std::string_view> path);

FileIcon default_file_icon();

namespace icon_catalog_detail {
struct IconRow {
    std::string_view key;
    std::string_view kind;
    uint32_t rgb;
    char32_t glyph;
    uint8_t palette;
};
// For tests: the three tables.
struct Tables {
    const IconRow* names;
    size_t name_count;
    const IconRow* two_part;
    size_t two_part_count;
    const IconRow* extensions;
    size_t extension_count;
};
Tables tables();
}  // namespace icon_catalog_detail

}  // namespace nembra::app

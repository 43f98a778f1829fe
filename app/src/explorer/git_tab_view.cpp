/*
 * Paints a GitTab that it only reads, so the scroll position worked out for a frame is not stored
 * back in the tab. The title comes first, then either one message or the slice of rows that fits,
 * and the footer last. A row is written from left to right, each piece of text moving a shared
 * column on, so the order of the calls is the layout. Columns saturate at 16 bits instead of
 * wrapping, and file names and the title's path are escaped before they are measured or drawn.
 */
#include "app/src/explorer/git_tab_view.hpp"

#include <algorithm>
#include <vector>

#include "app/src/questions/dialog.hpp"
#include "app/src/view/icon_catalog.hpp"
#include "core/src/display_width.hpp"
#include "core/src/utf8.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

using tui::Style;

// The closed-folder icon of the explorer's listings.
constexpr char32_t kFolderGlyph = U'\uF07B';
constexpr char kFolderAscii = 'd';
constexpr tui::Color kFolderColor = tui::Color::rgb(0x89, 0xb4, 0xfa);

// Unmerged shares the colour of Deleted; draw_row sets its letter apart by making it bold.
OptColor letter_color(const Theme& t, GitStatusKind kind) {
    switch (kind) {
        case GitStatusKind::Added:
        case GitStatusKind::Copied: return t.git_added;
        case GitStatusKind::Modified:
        case GitStatusKind::Renamed: return t.git_modified;
        case GitStatusKind::Deleted:
        case GitStatusKind::Unmerged: return t.git_removed;
        case GitStatusKind::Unchanged: return t.foreground;
    }
    // Covers a value that matches none of the cases.
    return t.foreground;
}

// The two sides are judged together and the strongest wins: removed, then added, then modified. A
// file added in the index and modified in the worktree is therefore drawn in git_added, and one
// that Git sees as unchanged but has unsaved edits in git_modified.
OptColor name_color(const Theme& t, const GitTabRow& row) {
    auto either = [&](auto pred) { return pred(row.index_kind) || pred(row.worktree_kind); };
    if (either([](GitStatusKind k) { return k == GitStatusKind::Deleted || k == GitStatusKind::Unmerged; }))
        return t.git_removed;
    if (either([](GitStatusKind k) { return k == GitStatusKind::Added || k == GitStatusKind::Copied; }))
        return t.git_added;
    if (either([](GitStatusKind k) { return k != GitStatusKind::Unchanged; }) || row.unsaved) return t.git_modified;
    return t.foreground;
}

std::string glyph_text(char32_t unicode, char ascii) {
    if (glyph_profile() == GlyphProfile::Ascii) return std::string(1, ascii);
    std::string s;
    core::append_utf8(s, unicode);
    return s;
}

// The fixed columns are two status letters, the unsaved mark and a blank; two columns per level of
// depth, the fold marker, a blank, the icon, a blank and the name follow. At depth 1 the marker
// stands in column 6 and the icon in column 8, counted from the left edge.
void draw_row(tui::Frame& frame, Rect area, std::uint16_t y, const GitTabRow& row, bool folded, bool selected,
              const Theme& t) {
    const std::uint16_t end = sat_add_u16(area.x, area.width);
    const auto on_row = [&](Style style) { return selected ? selected_row_style(t, style) : style; };
    // Filled before the text, so that the selection also covers the part of the row to the right
    // of the name.
    if (selected) fill_rect(frame, Rect{area.x, y, area.width, 1}, on_row(Style{}));
    std::uint16_t x = area.x;
    auto put = [&](std::string_view text, Style style) {
        style.bg = std::nullopt;
        draw_text(frame, x, y, end, text, on_row(style));
        // The width is capped before the cast, since 65536 would turn into 0 and the next piece
        // would be drawn over this one.
        x = sat_add_u16(x, static_cast<std::uint16_t>(std::min<std::size_t>(core::string_display_width(text), 0xffff)));
    };
    const char index_letter = core::git_status_letter(row.index_kind);
    const char worktree_letter = core::git_status_letter(row.worktree_kind);
    put(std::string(1, index_letter),
        Style{.bold = row.index_kind == GitStatusKind::Unmerged, .fg = letter_color(t, row.index_kind)});
    put(std::string(1, worktree_letter),
        Style{.bold = row.worktree_kind == GitStatusKind::Unmerged, .fg = letter_color(t, row.worktree_kind)});
    put(row.unsaved ? "+" : " ", Style{.fg = t.git_modified});
    put(" ", Style{});
    // The cap keeps the indent at 65534 columns or fewer, so a very deep row cannot ask for a huge
    // string.
    put(std::string(2 * std::min<std::uint64_t>(row.depth, 0x7fff), ' '), Style{});
    // A directory that the scan reported as one entry is no folder here: it has no fold marker and
    // takes its icon from its name.
    const bool folder = row.kind == GitEntryKind::TreeDirectory;
    if (folder) put(folded ? glyph_text(U'\u25B8', '>') : glyph_text(U'\u25BE', 'v'), Style{.fg = t.foreground});
    else put(" ", Style{});
    put(" ", Style{});
    const OptColor color = name_color(t, row);
    if (folder) {
        put(glyph_text(kFolderGlyph, kFolderAscii), Style{.fg = kFolderColor});
    } else {
        const FileIcon icon = file_icon_for_path(row.name);
        put(glyph_text(icon.glyph, icon.ascii_glyph), Style{.fg = icon.color});
    }
    put(" ", Style{});
    put(core::utf8_escaped(row.name), Style{.bold = folder, .fg = color});
}

// A text wider than the area starts at the left edge and is cut at the right. The vertical place
// is counted from below the title: a height of 20 gives (20 - 4) / 2 = 8, so the text stands 10
// rows below the top.
void draw_centered_message(tui::Frame& frame, Rect area, std::string_view text, const Theme& t) {
    const std::size_t width = core::string_display_width(text);
    const std::uint16_t x = sat_add_u16(area.x, static_cast<std::uint16_t>(area.width > width ? (area.width - width) / 2 : 0));
    const std::uint16_t row = static_cast<std::uint16_t>(area.height >= 4 ? (area.height - 4) / 2 : 0);
    draw_text(frame, x, sat_add_u16(sat_add_u16(area.y, 2), row), sat_add_u16(area.x, area.width), text,
              Style{.fg = t.foreground});
}

// The find prompt goes before the status message, and that before the key hints. The height must
// be at least 1, or the subtraction for the last row would wrap.
void draw_footer(tui::Frame& frame, Rect area, const GitTab& tab, const std::optional<std::string>& status_message,
                 const Theme& t) {
    const std::uint16_t y = sat_add_u16(area.y, static_cast<std::uint16_t>(area.height - 1));
    const Style style{.fg = t.panel_foreground, .bg = t.panel_background};
    fill_rect(frame, Rect{area.x, y, area.width, 1}, style);
    const std::uint16_t end = sat_add_u16(area.x, area.width);
    if (tab.find_open) {
        draw_text(frame, area.x, y, end, "/" + tab.find_query, style);
        return;
    }
    if (status_message) {
        draw_text(frame, area.x, y, end, *status_message, style);
        return;
    }
    std::vector<KeyHint> hints = {new_key_hint("Enter", "Open"), new_key_hint("s/v", "Split"),
                                  new_key_hint("h/l", "Fold"), new_key_hint("/", "Find"),
                                  new_key_hint("r", "Refresh")};
    std::size_t total = 0;
    // Counts four extra columns per hint. The five hints add up to 57, so an area narrower than 61
    // columns shows the keys without their labels.
    for (const KeyHint& h : hints) total += core::string_display_width(h.key) + 2 + core::string_display_width(h.label) + 2;
    if (area.width < total + 4)
        for (KeyHint& h : hints) h.label.clear();
    draw_key_hint_bar(frame, Rect{area.x, y, area.width, 1}, hints, std::nullopt, t);
}

}  // namespace

// Takes off the tab bar, the title and the footer: 24 rows leave 21, and 3 or fewer leave 0.
std::uint64_t git_tab_page_height(std::uint16_t height) { return height > 3 ? height - 3u : 0u; }

void render_git_tab(tui::Frame& frame, Rect area, const GitTab& tab, const std::optional<std::string>& status_message,
                    const Theme& t) {
    if (area.width == 0 || area.height < 2) return;
    const std::uint16_t end = sat_add_u16(area.x, area.width);
    const Style title{.bold = true, .fg = t.active_tab_foreground, .bg = t.active_tab_background};
    const std::uint16_t title_y = sat_add_u16(area.y, 1);
    fill_rect(frame, Rect{area.x, title_y, area.width, 1}, title);
    const std::filesystem::path& shown = tab.repository_root ? *tab.repository_root : tab.directory;
    draw_text(frame, area.x, title_y, end, " Git " + core::utf8_escaped(platform::path_text(shown)), title);
    // With two rows the footer would fall on the title's row and cover it.
    if (area.height == 2) return;

    const std::uint64_t page = git_tab_page_height(area.height);
    // The order of these tests decides what is shown. A scan that runs while loaded is set does
    // not bring up the loading text, and an error hides any rows still held.
    if (tab.worker && !tab.loaded) {
        draw_centered_message(frame, area, "Loading Git status...", t);
    } else if (tab.error) {
        draw_centered_message(frame, area, *tab.error, t);
    } else if (tab.loaded && !tab.repository_root) {
        draw_centered_message(frame, area, "No Git repository found", t);
    } else if (tab.loaded && tab.rows.empty()) {
        draw_centered_message(frame, area, "Working tree is clean", t);
    } else if (page > 0) {
        // The top as the keys left it, moved only as far as keeps the selection in view.
        std::uint64_t top = std::min<std::uint64_t>(tab.scroll_top, tab.selection);
        // With a page of 10, a top of 0 and the selection at 12, the top becomes 3 and rows 3 to
        // 12 are shown.
        if (tab.selection >= top + page) top = tab.selection + 1 - page;
        for (std::uint64_t i = 0; i < page && top + i < tab.rows.size(); ++i) {
            const GitTabRow& row = tab.rows[top + i];
            const auto y = sat_add_u16(sat_add_u16(area.y, 2), static_cast<std::uint16_t>(i));
            draw_row(frame, area, y, row, tab.folded.contains(row.path), top + i == tab.selection, t);
        }
    }
    draw_footer(frame, area, tab, status_message, t);
}

}  // namespace nembra::app

/*
 * Searches file contents as the query is typed and shows the matches beside a preview of the
 * selected one. An edited query or a flipped option restarts the search: the old worker is
 * cancelled, the generation goes up and the rows are cleared. `drain_live_grep_results` then turns
 * arriving matches into rows, and `refresh_picker_preview` collects a finished preview or asks for
 * the one the selection needs. Rendering only reads this state, so both have to be called
 * repeatedly for the picture to move on. Closing stops the work but leaves it to the caller to
 * open the returned target.
 */
#include "app/src/picker/live_grep.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/src/view/draw.hpp"
#include "app/src/view/icon_catalog.hpp"
#include "app/src/view/pane_render.hpp"
#include "app/src/view/pane_split.hpp"
#include "app/src/view/picker_panel.hpp"
#include "core/src/display_width.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/picker/file_search.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;

// Least width in columns of the list and of the preview alike.
constexpr std::uint16_t kMinPane = 8;

// Handed to the picker as its text function; the view points into the row and lives no longer than
// it.
std::string_view row_text(const GrepRow& row) { return row.row_text; }

// Equal text settles it at once; otherwise the paths are compared name by name, so "a//b" equals
// "a/b". The file system is not asked, and links are not followed.
bool same_path(const fs::path& a, const fs::path& b) {
    return a.native() == b.native() || std::ranges::equal(a, b);
}

std::uint16_t right_edge(const tui::Frame& frame, std::uint16_t x, std::uint16_t width) {
    return std::min<std::uint16_t>(sat_add_u16(x, width), frame.width);
}

// The text from `x` by the placement rule, cut at `right`; graphemes starting inside the byte
// range [match_start, match_end) take `match`. Returns the column after the last cell drawn.
std::uint16_t draw_graphemes(tui::Frame& frame, std::uint16_t x, std::uint16_t y, std::uint16_t right,
                             std::string_view text, const tui::Style& base, std::uint64_t match_start,
                             std::uint64_t match_end, const tui::Style& match) {
    // The positions are byte offsets into `text`. An empty range such as [0, 0) highlights
    // nothing, which is how plain text is drawn through here.
    return draw_text_styled(frame, x, y, right, text, [&](std::size_t at, std::string_view) -> const tui::Style& {
        return at >= match_start && at < match_end ? match : base;
    });
}

// Starts from the row's own style, so attributes not set here carry over.
tui::Style match_style(const Theme& theme, const tui::Style& base) {
    tui::Style s = base;
    s.fg = theme.search_match_foreground;
    s.bg = theme.search_match_background;
    s.bold = true;
    return s;
}

// The root text kept from its end so that it fits `room` columns, "…" before it when cut.
std::string fit_root_text(std::string_view text, std::uint16_t room) {
    if (core::string_display_width(text) <= room) return std::string(text);
    // Without this, `room - 1` would turn into a huge unsigned limit and the whole text would be
    // kept.
    if (room == 0) return {};
    std::vector<std::string_view> kept;
    std::uint32_t width = 0;
    // Collected first because the graphemes are then walked from the end.
    std::vector<std::string_view> all;
    for (std::string_view g : core::graphemes(text)) all.push_back(g);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const std::uint32_t w = static_cast<std::uint32_t>(core::string_display_width(*it));
        // One column is set aside for the "…". "/home/user/src" in 8 columns keeps the 7 of
        // "ser/src" and becomes "…ser/src".
        if (width + w > static_cast<std::uint32_t>(room - 1)) break;
        width += w;
        kept.push_back(*it);
    }
    std::string out = "…";
    // `kept` runs from last to first, so reading it backwards restores the order.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) out += *it;
    return out;
}

// Fills the top three rows of the area: query and status, search root, then the rule with the
// option chips.
void draw_header(tui::Frame& frame, core::Rect area, const LiveGrep& grep, const Theme& theme) {
    const std::uint16_t right = right_edge(frame, area.x, area.width);
    const tui::Style header = picker_header_style(theme);
    fill_rect(frame, core::Rect{area.x, area.y, area.width, 2}, header);
    draw_text(frame, area.x, area.y, right, " > " + grep.picker.query(), header);
    draw_search_status(frame, area.y, area.x, right, grep.status, theme);

    constexpr std::string_view kLabel = " Search root: ";
    // An empty root is shown as "."; text that isn't valid UTF-8 is replaced for display only, and
    // `grep.root` stays as it is.
    std::string root = grep.root.empty() ? std::string(".") : core::utf8_lossy(platform::path_text(grep.root));
    const std::uint16_t label_width = static_cast<std::uint16_t>(kLabel.size());
    std::string line(kLabel);
    // The check keeps the subtraction from going below zero. The label is ASCII, so its 14 bytes
    // are 14 columns: a width of 40 leaves 26 for the root.
    if (area.width > label_width) line += fit_root_text(root, static_cast<std::uint16_t>(area.width - label_width));
    draw_text(frame, area.x, sat_add_u16(area.y, 1), right, line, header);

    const std::uint16_t rule_y = sat_add_u16(area.y, 2);
    draw_rule(frame, rule_y, area.x, area.width, theme);
    const OptionToggle chips[] = {
        {"^s", "case", grep.options.case_sensitive},
        {"^e", "word", grep.options.whole_word},
        {"^g", "ignored", grep.options.show_ignored},
        {"^r", "recursive", grep.options.recursive},
    };
    // Measures the chips in their full form with a gap after each. If they don't fit, all four
    // turn compact together rather than just the last ones.
    std::uint32_t total = 0;
    for (const OptionToggle& chip : chips) total += text_width(option_toggle_text(chip, false)) + 1;
    const bool compact = total > static_cast<std::uint32_t>(sat_sub_u16(area.width, 2));
    std::uint16_t x = sat_add_u16(area.x, 1);
    for (const OptionToggle& chip : chips) {
        if (x >= right) break;
        x = sat_add_u16(draw_option_toggle(frame, x, rule_y, right, chip, compact, theme), 1);
    }
}

void draw_list(tui::Frame& frame, core::Rect list, const LiveGrep& grep, const Theme& theme) {
    // A match takes two rows, path above and line below; an odd row at the bottom stays unused.
    const std::size_t visible = list.height / 2;
    if (visible == 0 || list.width == 0) return;
    const std::size_t selected = grep.picker.selected_position();
    // Scrolls just far enough to keep the selection as the last visible match: position 12 with 5
    // visible gives 8, showing 8 to 12.
    const std::size_t first = selected >= visible ? selected - (visible - 1) : 0;
    const std::uint16_t right = right_edge(frame, list.x, list.width);
    const auto rows = core::picker_shown_entries(grep.picker, first, first + visible);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const GrepRow& row = *rows[i];
        tui::Style base;
        // `i` counts within the window, so `first` is added before comparing with the position in
        // the whole list.
        if (first + i == selected) base = selected_row_style(theme, base);
        const auto y = static_cast<std::uint16_t>(list.y + 2 * i);
        fill_rect(frame, core::Rect{list.x, y, list.width, 2}, base);
        const FileIcon icon = file_icon_for_path(std::optional<std::string_view>(row.match.path));
        tui::Style icon_style = base;
        icon_style.fg = icon.color;
        draw_text(frame, sat_add_u16(list.x, 1), y, right, glyph_text(icon.glyph, icon.ascii_glyph), icon_style);
        tui::Style path_style = base;
        path_style.fg = theme.secondary_accent;
        // The path is drawn with an empty match range; only the returned column matters further,
        // as the line number follows there.
        const std::uint16_t after = draw_graphemes(frame, sat_add_u16(list.x, 3), y, right, row.display_path,
                                                   path_style, 0, 0, path_style);
        draw_text(frame, after, y, right, ":" + std::to_string(row.match.line_number), base);
        // The match offsets count bytes of `line_text`, so that text has to be drawn whole from
        // its start, without trimming.
        draw_graphemes(frame, sat_add_u16(list.x, 2), static_cast<std::uint16_t>(y + 1), right, row.match.line_text,
                       base, row.match.match_start, row.match.match_end, match_style(theme, base));
    }
}

// Expects the spans sorted by start, as it stops at the first one beyond `at`. The first span
// holding `at` decides, even when the theme has no colour for its capture; the base colour then
// stays. A null `spans` means no highlighting.
tui::Style span_style(const Theme& theme, const std::vector<core::HighlightSpan>* spans, std::size_t at,
                      const tui::Style& base) {
    tui::Style s = base;
    if (!spans) return s;
    for (const core::HighlightSpan& span : *spans) {
        if (span.start > at) break;
        if (at < span.end) {
            if (OptColor c = capture_color(theme, span.capture)) s.fg = c;
            break;
        }
    }
    return s;
}

// The file of a match: the walker's text joins names with '/', while a path opened and shown
// takes the system's separator (a no-op on POSIX, where '\\' is part of a name).
fs::path match_file(const GrepRow& row) {
    fs::path path = platform::text_path(row.match.path);
    path.make_preferred();
    return path;
}

// Match lines count from 1, preview lines from 0. A line number of 0 stays 0 instead of wrapping.
std::uint64_t match_line_index(const GrepRow& row) { return row.match.line_number > 0 ? row.match.line_number - 1 : 0; }

// Draws the loaded window of the file around the selected match, or a message when there is
// nothing to show. A missing preview reads as loading while a request is pending, and as failed
// otherwise.
void draw_preview(tui::Frame& frame, core::Rect pane, const LiveGrep& grep, const Theme& theme,
                  std::uint64_t tab_width) {
    tui::Style background;
    background.bg = theme.overlay_background;
    fill_rect(frame, pane, background);
    const std::uint16_t right = right_edge(frame, pane.x, pane.width);
    const GrepRow* row = core::picker_selected(grep.picker);
    if (!row) return (void)draw_text(frame, pane.x, pane.y, right, "(no match selected)", background);
    if (!grep.preview)
        return (void)draw_text(frame, pane.x, pane.y, right,
                         grep.preview_request ? "(loading preview...)" : "(could not load preview)", background);
    const core::PreviewLines& preview = *grep.preview;
    if (preview.lines.empty() || pane.height == 0) return;
    const std::uint64_t line = match_line_index(*row);
    // The window of another part of the file marks no line while the right one loads.
    if (!core::preview_shows_line(preview, line))
        return (void)draw_text(frame, pane.x, pane.y, right,
                               grep.preview_request ? "(loading preview...)" : "(could not load preview)", background);
    const std::size_t last = preview.lines.size() - 1;
    // `line` counts from the start of the file, `target` from the start of the loaded window. The
    // check above has to come first, since the unsigned subtraction would wrap for a line ahead of
    // the window.
    const std::size_t target = std::min<std::size_t>(line - preview.first_line, last);
    const std::size_t first = target > pane.height / 2 ? target - pane.height / 2 : 0;
    // A tab width of 0 would divide by zero in the tab step below.
    const std::uint64_t tab = std::max<std::uint64_t>(tab_width, 1);
    for (std::uint16_t r = 0; r < pane.height && first + r <= last; ++r) {
        const std::size_t index = first + r;
        const auto y = static_cast<std::uint16_t>(pane.y + r);
        tui::Style base = background;
        if (index == target) {
            base = selected_row_style(theme, base);
            fill_rect(frame, core::Rect{pane.x, y, pane.width, 1}, base);
        }
        // Adds the window's offset and 1 to get the number in the file: index 40 of a window from
        // 100 prints 141. Up to four digits and the space fit in the 5 columns before the text.
        draw_text(frame, pane.x, y, right, fmt::format("{:>3} ", preview.first_line + index + 1), base);
        // There may be fewer span lists than lines; a line without one is drawn in the base style.
        const std::vector<core::HighlightSpan>* spans = index < preview.spans.size() ? &preview.spans[index] : nullptr;
        const tui::Style hit = match_style(theme, base);
        const std::uint16_t text_x = sat_add_u16(pane.x, 5);
        // `column` counts screen columns and `at` counts bytes. They part at tabs and at wide or
        // multi-byte characters: the first places cells, the second is compared with match and
        // span offsets.
        std::uint64_t column = 0;
        std::size_t at = 0;
        for (std::string_view g : core::graphemes(preview.lines[index])) {
            if (text_x + column >= right) break;
            if (g == "\t") {
                // Moves to the next tab stop: from column 5 with width 4 the step is 3, to column
                // 8. No cells are drawn, so the row's background shows.
                column += tab - column % tab;
            } else {
                // The offsets belong to the matched line alone, hence the test for `target`.
                const bool in_match = index == target && at >= row->match.match_start && at < row->match.match_end;
                const auto w = static_cast<std::uint64_t>(core::grapheme_display_width(g));
                put_grapheme_cell(frame, text_x, y, right, column, 0, g, w,
                                  in_match ? hit : span_style(theme, spans, at, base));
                column += w;
            }
            at += g.size();
        }
    }
}

}  // namespace

// Builds the texts first and moves `match` last, since both read from it. `match.path` keeps its
// original bytes for opening the file; only `display_path` is made fit for display.
GrepRow make_grep_row(core::GrepMatch match, const fs::path& root) {
    GrepRow row;
    row.display_path = core::utf8_lossy(core::file_entry_label(match.path, platform::path_text(root)));
    row.row_text = fmt::format("{}:{}: {}", row.display_path, match.line_number, match.line_text);
    row.match = std::move(match);
    return row;
}

// Starts idle and without a worker; the first search begins with `restart_live_grep`.
LiveGrep new_live_grep(fs::path root, core::GrepOptions options) {
    return LiveGrep{core::new_unfiltered_picker<GrepRow>(row_text), std::move(root), options, std::nullopt, 0,
                    core::SearchIdle{}, kDefaultGrepSplit, std::nullopt, std::nullopt, std::nullopt};
}

// Takes the pattern by value because callers pass the picker's own query, which is set again in
// here.
void restart_live_grep(LiveGrep& grep, std::string pattern) {
    core::cancel_job(grep.worker);
    // The new worker gets this number and draining passes it too, which tells its results from
    // those of a cancelled one.
    ++grep.generation;
    core::picker_set_items(grep.picker, {});
    core::picker_set_query(grep.picker, pattern);
    // An empty pattern ends here, with the old rows cleared and no worker started.
    if (pattern.empty()) {
        grep.status = core::SearchIdle{};
        return;
    }
    grep.status = core::SearchSearching{};
    // The pattern is moved only now, after the picker has been given it.
    grep.worker = core::spawn_grep_worker(std::move(pattern), grep.root, grep.options, grep.generation);
}

void drain_live_grep_results(LiveGrep& grep) {
    // The job also gets the status to update, so that can change even when no matches came and the
    // function returns early.
    std::vector<core::GrepMatch> matches =
        core::drain_picker_job(grep.worker, grep.generation, grep.status, core::kLiveGrepStopped);
    if (matches.empty()) return;
    std::vector<GrepRow> rows;
    rows.reserve(matches.size());
    for (core::GrepMatch& m : matches) rows.push_back(make_grep_row(std::move(m), grep.root));
    core::picker_append_grep_batch(grep.picker, std::move(rows));
}

// Works in three steps: take a finished answer, drop everything if no match is selected, then
// request a preview if the loaded one doesn't serve the selection.
void refresh_picker_preview(LiveGrep& grep, const PreviewHighlightLookup& highlight) {
    if (grep.preview_request) {
        auto result = grep.preview_request->receiver.try_recv();
        if (result) {
            // Cleared before looking at the answer, so a failed or empty load leaves no preview
            // from the file before.
            grep.preview.reset();
            if (auto* lines = std::get_if<core::PreviewLines>(&*result); lines && !lines->lines.empty())
                grep.preview = std::move(*lines);
            // Recorded for a failed load as well; the check further down then sees this path
            // without a preview and doesn't request it over and over.
            grep.loaded_path = std::move(grep.preview_request->path);
            grep.preview_request.reset();
        } else if (result.error() == platform::RecvError::Disconnected) {
            grep.preview_request.reset();
        }
    }
    const GrepRow* row = core::picker_selected(grep.picker);
    if (!row) {
        grep.loaded_path.reset();
        grep.preview.reset();
        grep.preview_request.reset();
        return;
    }
    const fs::path path = match_file(*row);
    const std::uint64_t line = match_line_index(*row);
    // Another match in the loaded window needs no load; one outside it loads its own window.
    if (grep.loaded_path && same_path(*grep.loaded_path, path) &&
        (!grep.preview || core::preview_shows_line(*grep.preview, line)))
        return;
    // One request per file at a time, even if the selection has moved to another line. When the
    // answer arrives without that line, the check above fails and its own window is requested.
    if (grep.preview_request && same_path(grep.preview_request->path, path)) return;
    grep.preview_request = GrepPreviewRequest{path, core::spawn_file_preview_worker(path, highlight(path), line)};
}

LiveGrepKeyResult handle_live_grep_key(LiveGrep& grep, const tui::KeyEvent& key, std::size_t page) {
    LiveGrepKeyResult result;
    // Control without Alt flips one option and searches again with the same query. Other Control
    // keys pass on to the list.
    const bool ctrl = key.modifiers & tui::modifier::Control;
    const bool alt = key.modifiers & tui::modifier::Alt;
    if (key.code == tui::KeyCode::Char && ctrl && !alt) {
        bool* option = nullptr;
        switch (key.character) {
            case U's': option = &grep.options.case_sensitive; break;
            case U'e': option = &grep.options.whole_word; break;
            case U'g': option = &grep.options.show_ignored; break;
            case U'r': option = &grep.options.recursive; break;
            default: break;
        }
        if (option) {
            *option = !*option;
            restart_live_grep(grep, grep.picker.query());
            return result;
        }
    }
    switch (apply_list_key(grep.picker, key, page)) {
        // The list has already taken the edit, so `query()` is the new text.
        case ListKey::QueryEdited: restart_live_grep(grep, grep.picker.query()); break;
        case ListKey::Enter:
            // The target is built before closing and owns its path. With no match selected, Enter
            // still closes but opens nothing.
            if (const GrepRow* row = core::picker_selected(grep.picker))
                result.open = GrepOpenTarget{match_file(*row), row->match.line_number};
            close_live_grep(grep);
            result.closed = true;
            break;
        case ListKey::Esc:
            close_live_grep(grep);
            result.closed = true;
            break;
        case ListKey::Moved:
        case ListKey::NotHandled: break;
    }
    return result;
}

// Matches per page: the height less the 3 header rows, two rows each. 24 rows give 10, and the
// minimum of 1 keeps paging moving in a tiny area.
std::size_t live_grep_page(core::Rect area) { return std::max<std::size_t>(sat_sub_u16(area.height, 3) / 2, 1); }

// Stops the search and forgets the pending preview; rows, query and loaded preview are left in
// place.
void close_live_grep(LiveGrep& grep) {
    core::cancel_job(grep.worker);
    grep.preview_request.reset();
}

// Width of the list when it gets `ratio` thousandths of `usable`, rounded up: 400 of 79 columns is
// 31.6, so 32. The preview keeps its least width too: a ratio of 1000 gives 71 of 79, not all.
std::uint16_t grep_list_width(std::uint16_t ratio, std::uint16_t usable) {
    // Ratios above 1000 count as 1000; the product of that and any 16-bit width fits in 32 bits.
    const std::uint32_t r = std::min<std::uint32_t>(ratio, 1000);
    const std::uint32_t product = r * usable;
    // Up to 7 columns' worth the list still keeps its least width.
    if (product <= 7000) return kMinPane;
    const std::uint32_t width = (product + 999) / 1000;
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(width, sat_sub_u16(usable, kMinPane)));
}

// Returns whether the list's width really changed. A step that rounds to the same width, or runs
// into a limit, is not stored, so presses against a limit don't pile up and have to be undone.
bool adjust_grep_preview_split(LiveGrep& grep, core::Rect area, core::Direction direction) {
    const std::uint16_t usable = sat_sub_u16(area.width, 1);
    // Two panes of least width need 16 columns besides the separator.
    if (usable < 16) return false;
    const std::uint16_t next = step_preview_ratio(grep.preview_split, direction);
    if (grep_list_width(next, usable) == grep_list_width(grep.preview_split, usable)) return false;
    grep.preview_split = next;
    return true;
}

void render_live_grep(tui::Frame& frame, core::Rect area, const LiveGrep& grep, const Theme& theme,
                      std::uint64_t tab_width) {
    // These minimums keep the subtractions below from wrapping. A width of 20 leaves 19 usable
    // columns, enough for both panes at their least width.
    if (area.width < 20 || area.height < 4) return;
    draw_header(frame, area, grep, theme);
    const auto body_y = static_cast<std::uint16_t>(area.y + 3);
    const auto body_height = static_cast<std::uint16_t>(area.height - 3);
    // One column goes to the separator. An area 80 wide with a list of 32 has the separator at
    // offset 32 and a preview of 47 from offset 33.
    const std::uint16_t list_width = grep_list_width(grep.preview_split, static_cast<std::uint16_t>(area.width - 1));
    draw_list(frame, core::Rect{area.x, body_y, list_width, body_height}, grep, theme);
    tui::Style separator;
    separator.fg = theme.separator;
    const auto rule_x = static_cast<std::uint16_t>(area.x + list_width);
    for (std::uint16_t r = 0; r < body_height; ++r)
        tui::set_cell(frame, rule_x, static_cast<std::uint16_t>(body_y + r), tui::Cell{"│", separator});
    const auto preview_x = static_cast<std::uint16_t>(rule_x + 1);
    draw_preview(frame, core::Rect{preview_x, body_y, static_cast<std::uint16_t>(area.width - list_width - 1), body_height},
                 grep, theme, tab_width);
}

}  // namespace nembra::app

/*
 * Runs the Health screen: a filterable picker of report rows kept beside the inputs they were
 * built from. Each status update compares the new value with the stored one and, if it differs,
 * stores it and rebuilds the whole list, carrying the filter and the selection over. The rows are
 * not edited in place, so a change to the inputs shows only after rebuild_health_rows. Keys enter
 * through handle_health_key, which sends them to the filter editor or to the list and hands any
 * chosen action back to the caller to run. Drawing only reads the screen and works out the scroll
 * position afresh each time.
 */
#include "app/src/health/health_screen.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/src/config/load.hpp"
#include "app/src/state/state_files.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/view/picker_panel.hpp"
#include "core/src/pop_grapheme.hpp"
#include "core/src/utf8.hpp"
#include "platform/src/known_dirs.hpp"
#include "tui/src/terminal_session.hpp"

namespace nembra::app {
namespace {

// Drawn by render_health_screen and measured for the cursor position, so both follow a change to
// the text.
constexpr std::string_view kFilterLabel = " Filter: /";

core::Picker<HealthRow> new_health_picker(HealthReport rows, std::string filter) {
    // The accessor returns a view into the row's own string, so it has to take the row by
    // reference; with a copy the view would dangle.
    auto picker =
        core::new_picker<HealthRow>(std::move(rows), [](const HealthRow& row) { return std::string_view(row.text); });
    if (!filter.empty()) core::picker_set_query(picker, std::move(filter));
    return picker;
}

// `position` counts shown rows; shown() maps it to an index into all entries. There is no bounds
// check, so callers must keep it below shown().size().
const HealthRow& shown_row(const HealthScreen& screen, std::size_t position) {
    return screen.picker.entries()[screen.picker.shown()[position]];
}

// Gives 0 for an empty list instead of letting the unsigned subtraction wrap, so 0 does not prove
// that a row exists there.
std::size_t last_position(const HealthScreen& screen) {
    const std::size_t count = screen.picker.shown().size();
    return count == 0 ? 0 : count - 1;
}

// The first shown position whose row passes `match`.
template <typename Match>
std::optional<std::size_t> find_shown(const HealthScreen& screen, Match match) {
    // Walks the filtered list, so a row hidden by the filter is not found.
    for (std::size_t p = 0; p < screen.picker.shown().size(); ++p)
        if (match(shown_row(screen, p))) return p;
    return std::nullopt;
}

std::optional<std::size_t> lsp_heading_position(const HealthScreen& screen) {
    // Matches the exact heading text written by the report's LSP section; the two must change
    // together.
    return find_shown(screen, [](const HealthRow& row) { return row.kind == HealthRowKind::Heading && row.text == "LSP"; });
}

// Where the remembered row is after a rebuild: itself, else a row of the same language with
// the same key, else one of the same service.
std::optional<std::size_t> position_of(const HealthScreen& screen, const HealthRow& old) {
    // Full equality includes the text, so this finds rows that did not change. When a connection
    // row goes from "starting..." to "ready" it fails, and the language and key below find the
    // row.
    if (auto same = find_shown(screen, [&](const HealthRow& row) { return row == old; })) return same;
    if (old.language != core::Language::PlainText) {
        auto found = find_shown(screen, [&](const HealthRow& row) {
            // A remembered row without a key, such as one from the file type section, accepts the
            // first keyed row of its language.
            return row.language == old.language && (old.row_key ? row.row_key == old.row_key : row.row_key.has_value());
        });
        if (found) return found;
    }
    if (old.service_key) return find_shown(screen, [&](const HealthRow& row) { return row.service_key == old.service_key; });
    return std::nullopt;
}

void set_filter(HealthScreen& screen, std::string filter) { core::picker_set_query(screen.picker, std::move(filter)); }

void move_selection(HealthScreen& screen, std::ptrdiff_t step) { move_picker_selection(screen.picker, step); }

void filter_key(const tui::KeyEvent& key, HealthScreen& screen) {
    switch (key.code) {
        case tui::KeyCode::Backspace: {
            if (screen.picker.query().empty()) return;
            // Edits a copy and passes it back through picker_set_query, so that the shown rows are
            // matched against the new filter.
            std::string filter = screen.picker.query();
            core::pop_grapheme(filter);
            return set_filter(screen, std::move(filter));
        }
        // Both keys only end the editing; the filter text stays in force and the screen stays
        // open.
        case tui::KeyCode::Enter:
        case tui::KeyCode::Esc: screen.filter_editing = false; return;
        case tui::KeyCode::Char: break;
        default: return;
    }
    // Has to come before the append below, which would otherwise type the "u" into the filter.
    if (key.character == U'u' && (key.modifiers & tui::modifier::Control)) return set_filter(screen, "");
    std::string filter = screen.picker.query();
    core::append_utf8(filter, key.character);
    set_filter(screen, std::move(filter));
}

HealthRowAction list_key(const tui::KeyEvent& key, Mode& mode, std::optional<HealthScreen>& slot, std::size_t page) {
    // Refers into the slot, which must hold a screen. Once close() has reset the slot this
    // reference is dead, so nothing may use it after that.
    HealthScreen& screen = *slot;
    // A page of 0 rows still moves by one, so the paging keys keep working on a very short
    // terminal.
    const auto step = static_cast<std::ptrdiff_t>(std::max<std::size_t>(page, 1));
    auto close = [&] {
        slot.reset();
        mode = Mode::Normal;
    };
    switch (key.code) {
        case tui::KeyCode::Enter: {
            // The filter can leave nothing selected; the default action returned then is None, the
            // same as for a row that offers nothing.
            const HealthRow* row = core::picker_selected(screen.picker);
            return row ? row->action : HealthRowAction{};
        }
        case tui::KeyCode::Up: move_selection(screen, -1); break;
        case tui::KeyCode::Down: move_selection(screen, 1); break;
        case tui::KeyCode::PageUp: move_selection(screen, -step); break;
        case tui::KeyCode::PageDown: move_selection(screen, step); break;
        case tui::KeyCode::Home: screen.picker.set_selected_position(0); break;
        case tui::KeyCode::End: screen.picker.set_selected_position(last_position(screen)); break;
        case tui::KeyCode::Esc: close(); break;
        case tui::KeyCode::Char:
            switch (key.character) {
                case U'k': move_selection(screen, -1); break;
                case U'j': move_selection(screen, 1); break;
                case U'/': screen.filter_editing = true; break;
                case U'q': close(); break;
                default: break;
            }
            break;
        default: break;
    }
    return {};
}

tui::Style bar_style(const Theme& theme, bool bold) {
    tui::Style style;
    style.fg = theme.panel_foreground;
    style.bg = theme.panel_background;
    style.bold = bold;
    return style;
}

OptColor kind_colour(HealthRowKind kind, const Theme& theme) {
    switch (kind) {
        case HealthRowKind::Heading: return theme.mode_normal;
        case HealthRowKind::Ok: return theme.success();
        case HealthRowKind::Warning: return theme.diagnostic_warning;
        case HealthRowKind::Error: return theme.diagnostic_error;
        // Notes share the separator's colour and so stay in the background.
        case HealthRowKind::Note: break;
    }
    return theme.separator;
}

// The first shown position drawn: the LSP heading while it and the selection share its page,
// else whatever keeps the selection on the last visible row.
std::size_t first_visible(const HealthScreen& screen, std::size_t rows) {
    const std::size_t selected = screen.picker.selected_position();
    if (screen.lsp_anchor) {
        // With the heading at 40 and 20 rows, selections 40 to 59 keep the heading on top. At 60
        // the fallback gives 60 - 20 + 1 = 41, and the list scrolls on from there. If the filter
        // hides the heading, the fallback applies too.
        if (auto anchor = lsp_heading_position(screen); anchor && selected >= *anchor && selected < *anchor + rows)
            return *anchor;
    }
    return selected < rows ? 0 : selected - rows + 1;
}

void draw_rows(tui::Frame& frame, core::Rect area, std::uint16_t right, const HealthScreen& screen, const Theme& theme) {
    // Title, filter and rule take three lines, and from height 5 on the hint takes a fourth.
    // Height 4 gives one row and height 3 none. The caller returns early for smaller heights,
    // which keeps the subtraction from going below zero.
    const std::uint16_t rows = area.height >= 5 ? area.height - 4 : area.height - 3;
    const std::size_t first = first_visible(screen, rows);
    const std::size_t selected = screen.picker.selected_position();
    const std::size_t shown = screen.picker.shown().size();
    for (std::uint16_t r = 0; r < rows; ++r) {
        const std::size_t position = first + r;
        if (position >= shown) break;
        const HealthRow& row = shown_row(screen, position);
        tui::Style style;
        style.fg = kind_colour(row.kind, theme);
        style.bold = row.kind == HealthRowKind::Heading;
        if (position == selected) style = selected_row_style(theme, style);
        const auto y = static_cast<std::uint16_t>(area.y + 3 + r);
        // Paints the full width before the text, so the selection's background runs to the edge of
        // the area.
        fill_rect(frame, core::Rect{area.x, y, area.width, 1}, style);
        const std::vector<std::uint32_t> matches = core::picker_match_indices(screen.picker, position);
        draw_picker_text(frame, area.x, y, right, row.text, style, theme.highlight_foreground, matches, std::nullopt,
                         false, 0);
    }
}

std::string_view hint_text(const HealthScreen& screen) {
    if (screen.filter_editing) return " Type to filter  Enter/Esc finish  Ctrl-U clear";
    const HealthRow* row = core::picker_selected(screen.picker);
    // Uses the same selected row as Enter does in list_key, so the hint promises an action only
    // where one would be returned.
    if (row && row->action.action != HealthAction::None)
        return " Enter run action  j/k navigate  Home/End bounds  / filter  Esc close";
    return " j/k navigate  PgUp/PgDn page  Home/End bounds  / filter  Esc close";
}

HealthScreen open_with(HealthEnvironment environment, std::vector<core::LspServerStatus> languages,
                       std::optional<CopilotStatus> copilot, DebugConfig debug) {
    // The provider and its empty status are placeholders until update_health_ai_status delivers
    // the real ones.
    HealthInputs inputs{std::move(environment), std::move(languages), std::move(copilot), AiProvider::Copilot,
                        std::nullopt, std::move(debug)};
    // Must run before the inputs are moved into the screen on the next line.
    HealthReport rows = build_health_report(inputs);
    return HealthScreen{new_health_picker(std::move(rows), ""), std::move(inputs)};
}

}  // namespace

HealthEnvironment capture_health_environment(std::uint16_t width, std::uint16_t height) {
    HealthEnvironment env;
    env.config_file = config_file_path();
    // If the directory cannot be resolved, the log path is left empty as well, and the report
    // shows both as unavailable. The log path is only composed here, not checked for existence.
    if (auto state_dir = state::resolve_state_directory()) {
        env.state_dir = *state_dir;
        env.log_file = *state_dir / "nembra.log";
    }
    env.home = platform::home_directory();
    env.width = width;
    env.height = height;
    env.keyboard_enhancement = tui::kitty_keyboard_enabled();
    env.ascii_glyphs = glyph_profile() == GlyphProfile::Ascii;
    return env;
}

HealthScreen open_health_screen(HealthEnvironment environment, std::vector<core::LspServerStatus> languages,
                                std::optional<CopilotStatus> copilot, DebugConfig debug) {
    return open_with(std::move(environment), std::move(languages), std::move(copilot), std::move(debug));
}

HealthScreen open_health_screen(std::uint16_t width, std::uint16_t height, std::vector<core::LspServerStatus> languages,
                                std::optional<CopilotStatus> copilot, DebugConfig debug) {
    return open_with(capture_health_environment(width, height), std::move(languages), std::move(copilot),
                     std::move(debug));
}

HealthScreen open_health_at_lsp(std::uint16_t width, std::uint16_t height, std::vector<core::LspServerStatus> languages,
                                std::optional<CopilotStatus> copilot, DebugConfig debug) {
    HealthScreen screen = open_health_screen(width, height, std::move(languages), std::move(copilot), std::move(debug));
    // Nothing is filtered yet, so the heading is among the shown rows. The anchor flag set next
    // makes drawing start at it, not merely scroll until it is visible.
    if (auto at = lsp_heading_position(screen)) screen.picker.set_selected_position(std::min(*at, last_position(screen)));
    screen.lsp_anchor = true;
    return screen;
}

void update_health_language_status(HealthScreen& screen, std::vector<core::LspServerStatus> languages) {
    // An unchanged status leaves the picker alone and saves building and filtering every row
    // again.
    if (languages == screen.inputs.languages) return;
    screen.inputs.languages = std::move(languages);
    rebuild_health_rows(screen);
}

void update_health_copilot_status(HealthScreen& screen, std::optional<CopilotStatus> copilot) {
    if (copilot == screen.inputs.copilot) return;
    screen.inputs.copilot = std::move(copilot);
    rebuild_health_rows(screen);
}

void update_health_ai_status(HealthScreen& screen, AiProvider provider, std::optional<claude::ClaudeKeyReport> status) {
    auto same = [](const std::optional<claude::ClaudeKeyReport>& a, const std::optional<claude::ClaudeKeyReport>& b) {
        // If either side is missing, the two are the same only when both are; past this line both
        // can be dereferenced.
        if (!a || !b) return a.has_value() == b.has_value();
        return a->model == b->model && a->status == b->status;
    };
    // Until the first update sets the flag, even values equal to the placeholders are taken in, so
    // "received" is recorded and the rows are rebuilt once.
    if (screen.ai_status_received && provider == screen.inputs.ai_provider && same(status, screen.inputs.ai_status))
        return;
    screen.ai_status_received = true;
    screen.inputs.ai_provider = provider;
    screen.inputs.ai_status = std::move(status);
    rebuild_health_rows(screen);
}

void rebuild_health_rows(HealthScreen& screen) {
    // The filter, the position and the row are copied out first, because replacing the picker
    // destroys the entries they come from.
    std::string filter = screen.picker.query();
    const std::size_t old_position = screen.picker.selected_position();
    std::optional<HealthRow> remembered;
    // With no shown rows there is nothing to remember, and the old position is used instead.
    if (old_position < screen.picker.shown().size()) remembered = shown_row(screen, old_position);

    screen.picker = new_health_picker(build_health_report(screen.inputs), std::move(filter));
    std::size_t position = old_position;
    if (remembered) position = position_of(screen, *remembered).value_or(old_position);
    // The new list may be shorter: an old position of 12 with 10 rows shown becomes 9, and an
    // empty list gives 0.
    screen.picker.set_selected_position(std::min(position, last_position(screen)));
}

HealthRowAction handle_health_key(const tui::KeyEvent& key, Mode& mode, std::optional<HealthScreen>& slot,
                                  std::size_t page) {
    // The mode can outlast its screen; returning to Normal keeps keys from being sent here with
    // nothing to act on.
    if (!slot) {
        mode = Mode::Normal;
        return {};
    }
    // While the filter is edited, letters such as q and j are text, and Esc ends the editing
    // instead of closing the screen.
    if (slot->filter_editing) {
        filter_key(key, *slot);
        return {};
    }
    return list_key(key, mode, slot, page);
}

void render_health_screen(tui::Frame& frame, core::Rect area, const HealthScreen& screen, const Theme& theme) {
    if (area.width == 0 || area.height == 0) return;
    // Clips to the frame as well as to the area; the saturating sum keeps an area near the 16-bit
    // limit from wrapping to a small edge.
    const std::uint16_t right = std::min<std::uint16_t>(sat_add_u16(area.x, area.width), frame.width);

    const tui::Style title = bar_style(theme, true);
    fill_rect(frame, core::Rect{area.x, area.y, area.width, 1}, title);
    draw_text(frame, area.x, area.y, right, " Health", title);
    if (area.height == 1) return;

    const tui::Style bar = bar_style(theme, false);
    const std::uint16_t filter_y = sat_add_u16(area.y, 1);
    fill_rect(frame, core::Rect{area.x, filter_y, area.width, 1}, bar);
    draw_text(frame, area.x, filter_y, right, std::string(kFilterLabel) + screen.picker.query(), bar);
    if (area.height == 2) return;

    tui::Style rule;
    rule.fg = theme.separator;
    const std::uint16_t rule_y = sat_add_u16(area.y, 2);
    for (std::uint16_t x = area.x; x < right; ++x) tui::set_cell(frame, x, rule_y, tui::Cell{"-", rule});

    draw_rows(frame, area, right, screen, theme);
    // Must agree with the row count in draw_rows, which gives up its last line to the hint from
    // height 5 on.
    if (area.height < 5) return;
    const auto hint_y = static_cast<std::uint16_t>(area.y + area.height - 1);
    fill_rect(frame, core::Rect{area.x, hint_y, area.width, 1}, bar);
    draw_text(frame, area.x, hint_y, right, hint_text(screen), bar);
}

std::optional<tui::CursorPosition> health_filter_cursor_position(const HealthScreen& screen, core::Rect area) {
    // Below two lines the filter bar is not drawn, so there is nowhere to put a cursor.
    if (!screen.filter_editing || area.width == 0 || area.height < 2) return std::nullopt;
    // Summed in 64 bits so that a long filter cannot wrap the column. The label is 10 columns
    // wide, so "lsp" in an area at 0 puts the cursor at 13; in an area 10 wide it is held at the
    // last column, 9.
    const std::uint64_t x =
        std::uint64_t{area.x} + text_width(kFilterLabel) + text_width(screen.picker.query());
    const std::uint64_t last = std::uint64_t{area.x} + area.width - 1;
    return tui::CursorPosition{static_cast<std::uint16_t>(std::min(x, last)), sat_add_u16(area.y, 1)};
}

}  // namespace nembra::app

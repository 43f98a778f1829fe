// The selected row of every list stands out in every built-in theme by more than a palette
// entry the terminal may draw as the background: each list is drawn with the selection on one
// row and then on the next, and the two frames must differ there in more than such colours.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/src/debugger/debug_profile_picker.hpp"
#include "app/src/diagnostics/diagnostics_picker.hpp"
#include "app/src/explorer/commander_render.hpp"
#include "app/src/explorer/workspaces_view.hpp"
#include "app/src/explorer/workspaces_view_render.hpp"
#include "app/src/git/hunk_view_render.hpp"
#include "app/src/git/hunk_view_state.hpp"
#include "app/src/installs/install_dialog_render.hpp"
#include "app/src/logs/logs_screen.hpp"
#include "app/src/outline/outline_view.hpp"
#include "app/src/palette/command_palette.hpp"
#include "app/src/picker/live_grep.hpp"
#include "app/src/spelling/spelling_review.hpp"
#include "app/src/spelling/spelling_review_view.hpp"
#include "app/src/state/logging.hpp"
#include "app/src/state/persisted_path.hpp"
#include "app/src/view/popups.hpp"
#include "app/src/view/theme.hpp"
#include "app/tests/flushed_screen.hpp"
#include "app/tests/spelling/manual_spell_checker.hpp"

namespace nembra::app {
namespace {

// This list is kept by hand, so a theme is covered by the tests below only once its id is added
// here.
constexpr ThemeId kThemes[] = {
    ThemeId::Terminal,           ThemeId::CatppuccinMocha,       ThemeId::EverforestDarkHard,
    ThemeId::EverforestDarkMedium, ThemeId::EverforestDarkSoft,  ThemeId::EverforestLightHard,
    ThemeId::EverforestLightMedium, ThemeId::EverforestLightSoft,
};

// A difference a terminal shows whatever its palette: an attribute, or a background where one
// side is a fixed colour. Two palette entries (or defaults) may look alike.
bool visibly_different(const tui::Style& a, const tui::Style& b) {
    // The foreground is not compared, so a row marked only by another text colour counts as
    // looking the same.
    if (a.bold != b.bold || a.italic != b.italic || a.underline != b.underline || a.reverse != b.reverse) return true;
    // A missing background stands for the terminal's default. An indexed colour against none is
    // therefore not enough, while an RGB colour against none is. Two equal RGB backgrounds still
    // count as the same.
    const bool fixed = (a.bg && a.bg->kind == tui::ColorKind::Rgb) || (b.bg && b.bg->kind == tui::ColorKind::Rgb);
    return fixed && a.bg != b.bg;
}

// Rows where some cell shows the same character in both frames but visibly differently.
int rows_marked_differently(const tui::Frame& a, const tui::Frame& b) {
    // Both frames are read at the same coordinates, so b must be at least as large as a.
    int rows = 0;
    for (std::uint16_t y = 0; y < a.height; ++y) {
        bool differs = false;
        for (std::uint16_t x = 0; x < a.width && !differs; ++x) {
            const tui::Cell& p = tui::cell_at(a, x, y);
            const tui::Cell& q = tui::cell_at(b, x, y);
            // Requiring the same symbol keeps a moved marker or changed text from counting as
            // highlighting. Blank cells do count, so a background that fills the row is enough.
            // One such cell settles the row, and the loop stops there.
            differs = p.symbol == q.symbol && visibly_different(p.style, q.style);
        }
        // The bool adds 0 or 1, so a row counts once however many of its cells differ.
        rows += differs;
    }
    return rows;
}

// Items span 5 offsets from their start. Callers place them 10 apart so that the spans never
// overlap.
core::OutlineItem symbol(std::string name, std::uint64_t start) {
    core::OutlineItem item;
    item.name = std::move(name);
    item.kind = core::SymbolKind::Function;
    item.start = item.selection = start;
    item.end = start + 5;
    return item;
}

// Builds a hunk that replaces one line with another at the same position. Ranges exclude their
// end, so at 10 both sides run from 10 to 11. The removed row has no new line number and the added
// row no old one.
core::GitHunk hunk_at(std::uint64_t at) {
    core::GitHunk h;
    h.old_start = at;
    h.old_end = at + 1;
    h.new_start = at;
    h.new_end = at + 1;
    using R = core::GitHunkRowKind;
    h.rows = {{at, std::nullopt, "old\n", {}, {}, R::Removed}, {std::nullopt, at, "new\n", {}, {}, R::Added}};
    // Gives hunks at different positions different ids: 0 becomes 1 and 10 becomes 11. The cast
    // keeps one byte, so this holds only for small positions.
    h.id[0] = static_cast<std::uint8_t>(at + 1);
    return h;
}

// Also the size of the frames compared below. Drawers that use a smaller rectangle must keep it
// inside this one.
constexpr core::Rect kArea{0, 0, 70, 20};

// Draws a list into a fresh frame with the selection on the given row of the list.
using DrawWithSelection = std::function<void(tui::Frame&, const Theme&, std::size_t)>;

// One list under test. The draw function runs twice for each theme, so it builds its data anew on
// every call and lets nothing but the selection index change between the two frames.
struct Surface {
    const char* name;
    DrawWithSelection draw;
};

// Builds a picker over any entry type whose searchable text is a string member, named by a member
// pointer.
template <class Entry>
core::Picker<Entry> picker_of(std::vector<Entry> entries, std::string Entry::*text, std::size_t selected) {
    // The explicit return type matters: plain deduction would return a copy of the string, and a
    // view of that copy would dangle. As written, the view points into the entry itself.
    auto picker = core::new_picker<Entry>(std::move(entries), [text](const Entry& e) -> std::string_view { return e.*text; });
    // The position is set after the entries are in place, since it refers to a row of the list.
    picker.set_selected_position(selected);
    return picker;
}

// Collects the lists to check. The test selects rows 0 and 1, so a new entry needs at least two
// selectable rows, and the index must reach whatever field its renderer reads the selection from.
std::vector<Surface> surfaces() {
    std::vector<Surface> all;
    all.push_back({"command palette", [](tui::Frame& f, const Theme& t, std::size_t s) {
                       std::vector<PaletteEntry> rows(3);
                       rows[0].text = "Files      Normal   open a file";
                       rows[1].text = "Buffers    Normal   switch buffer";
                       rows[2].text = "Grep       Normal   search the project";
                       render_command_palette(f, kArea, picker_of(rows, &PaletteEntry::text, s), t);
                   }});
    all.push_back({"diagnostics picker", [](tui::Frame& f, const Theme& t, std::size_t s) {
                       std::vector<DiagnosticEntry> rows(3);
                       for (std::size_t i = 0; i < rows.size(); ++i) {
                           rows[i].name = "/tmp/a.cpp";
                           // The line number keeps the three messages distinct: a.cpp:1, a.cpp:2
                           // and a.cpp:3.
                           rows[i].message = rows[i].row_text = "E a.cpp:" + std::to_string(i + 1) + " bad thing";
                       }
                       auto picker = new_diagnostics_picker(rows, "");
                       picker.set_selected_position(s);
                       render_diagnostics_picker(f, kArea, picker, t, 450);
                   }});
    all.push_back({"installer picker", [](tui::Frame& f, const Theme& t, std::size_t s) {
                       std::vector<InstallRecipeRow> rows(3);
                       rows[0].text = "clangd  v16";
                       rows[1].text = "pyright  v1";
                       rows[2].text = "taplo  v0.9";
                       // This rectangle ends at column 55 and row 12, within the 70 by 20 frame.
                       render_install_picker(f, core::Rect{5, 2, 50, 10}, picker_of(rows, &InstallRecipeRow::text, s), t);
                   }});
    all.push_back({"outline pane", [](tui::Frame& f, const Theme& t, std::size_t s) {
                       OutlineView view;
                       view.items = {symbol("alpha", 0), symbol("beta", 10), symbol("gamma", 20)};
                       view.selected = s;
                       resize_outline_view(view, kArea);
                       render_outline_popup(f, kArea, view, t, false);
                   }});
    all.push_back({"workspaces view", [](tui::Frame& f, const Theme& t, std::size_t s) {
                       state::WorkspaceCatalog catalog{1, "a", {}};
                       for (const char* id : {"a", "b", "c"})
                           catalog.workspaces.push_back({id, std::string("space ") + id,
                                                         state::persisted_path_from_path(std::string("/r/") + id)});
                       // The catalogue's "a" and the opened path are the same for both frames, so
                       // a mark on the current workspace does not change. Only the selection set
                       // on the next line moves.
                       auto view = open_workspaces_view(catalog, "/r/a");
                       view.selection = s;
                       render_workspaces_view(view, f, kArea, t, std::nullopt);
                   }});
    all.push_back({"grep list", [](tui::Frame& f, const Theme& t, std::size_t s) {
                       LiveGrep grep = new_live_grep("/p", {});
                       // Three batches of one match each give three rows from the same file. The
                       // range 6 to 11 covers "value" in "key = value".
                       for (std::uint64_t line : {3, 7, 9})
                           core::picker_append_grep_batch(
                               grep.picker, {make_grep_row(core::GrepMatch{"/p/a.txt", "key = value", line, 6, 11}, grep.root)});
                       // Set after the appends, when all three rows exist.
                       grep.picker.set_selected_position(s);
                       render_live_grep(f, kArea, grep, t, 4);
                   }});
    all.push_back({"explorer pane", [](tui::Frame& f, const Theme& t, std::size_t s) {
                       DirectoryPane pane;
                       pane.directory = "/d";
                       for (const char* name : {"alpha", "beta", "gamma"})
                           pane.entries.push_back(DirectoryEntry{name, std::string("/d/") + name, false, false, ""});
                       pane.cursor = s;
                       render_directory_pane(f, core::Rect{0, 0, 40, 8}, pane, true, t);
                   }});
    all.push_back({"spelling review", [](tui::Frame& f, const Theme& t, std::size_t s) {
                       ManualSpellChecker m;
                       core::Buffer text = core::buffer_from_text("teh dgo wrold\n");
                       // Offsets exclude the end: "teh" is 0 to 3, "dgo" 4 to 7 and "wrold" 8 to
                       // 13.
                       m.report(text, {{"teh", 0, 3}, {"dgo", 4, 7}, {"wrold", 8, 13}});
                       // The list holds a plain pointer to the local buffer, so the review is
                       // opened and drawn while that buffer is still alive.
                       std::vector<const core::Buffer*> buffers{&text};
                       SpellingReview review = open_spelling_review(m.checker, buffers, "");
                       review.picker.set_selected_position(s);
                       render_spelling_picker(f, kArea, review, t, 450, false);
                   }});
    all.push_back({"logs screen", [](tui::Frame& f, const Theme& t, std::size_t s) {
                       // The three entries have different levels, and their rows may have colours
                       // of their own. That does not disturb the result, because a row is compared
                       // with the same row in the other frame, not with its neighbour.
                       LogStore store{std::nullopt};
                       store.log(LogLevel::Info, "git", "staged");
                       store.log(LogLevel::Warn, "config", "bad key");
                       store.log(LogLevel::Error, "write", "disk full");
                       LogsScreen screen = open_logs_screen(store, "", LogFilter::All);
                       screen.picker.set_selected_position(s);
                       render_logs_screen(f, kArea, screen, t);
                   }});
    all.push_back({"debug profile picker", [](tui::Frame& f, const Theme& t, std::size_t s) {
                       std::vector<DebugProfileRow> rows{{{"one", "lldb"}, "one  adapter: lldb"},
                                                         {{"two", "lldb"}, "two  adapter: lldb"},
                                                         {{"six", "py"}, "six  adapter: py"}};
                       DebugProfilePicker picker{picker_of(rows, &DebugProfileRow::match_text, s)};
                       render_debug_profile_picker(f, kArea, picker, t);
                   }});
    all.push_back({"completion menu", [](tui::Frame& f, const Theme& t, std::size_t s) {
                       const std::vector<std::string> items{"alpha", "beta", "gamma"};
                       // With the cursor on row 2 there is ample room below, so the box opens on
                       // row 3 and its items fill rows 4 to 6.
                       draw_cursor_popup_list(f, kArea, 2, 2, items, true, s, t);
                   }});
    all.push_back({"hunk view", [](tui::Frame& f, const Theme& t, std::size_t s) {
                       core::Buffer scratch("x\n");
                       GitHunkViewState state = open_git_hunk_view(core::WindowId{1}, scratch, nullptr);
                       core::GitHunkView view;
                       view.hunks = {hunk_at(0), hunk_at(10)};
                       // Replaces the status set on opening with a finished layout of the two
                       // hunks above, so what is drawn comes from this data and not from a
                       // repository.
                       state.status = std::make_shared<const LoadedHunkView>(lay_out_hunk_rows(std::move(view)));
                       state.selection = s;
                       render_git_hunk_view(f, kArea, state, t);
                   }});
    return all;
}

TEST(SelectedRow, StandsOutInEveryListAndEveryTheme) {
    for (const Surface& surface : surfaces()) {
        for (ThemeId id : kThemes) {
            SCOPED_TRACE(std::string(surface.name) + " in " + std::string(theme_id_name(id)));
            const Theme theme = build_theme(id);
            // New frames for every pair keep cells of an earlier list or theme out of the
            // comparison.
            tui::Frame first = tui::new_frame(kArea.width, kArea.height);
            tui::Frame second = tui::new_frame(kArea.width, kArea.height);
            surface.draw(first, theme, 0);
            surface.draw(second, theme, 1);
            // The row the selection left and the row it moved to.
            EXPECT_GE(rows_marked_differently(first, second), 2);
        }
    }
}

// The terminal theme's selection is reverse video, which the renderer sends and a terminal
// shows on the selected row only.
TEST(SelectedRow, ReachesTheTerminalAsReverseVideo) {
    const Theme theme = build_theme(ThemeId::Terminal);
    nembra::testing::FlushedScreen screen(kArea.width, kArea.height);
    tui::Frame frame = tui::new_frame(kArea.width, kArea.height);
    std::vector<PaletteEntry> rows(2);
    rows[0].text = "first";
    rows[1].text = "second";
    // The second entry is selected, so a highlight stuck on the first row would be noticed.
    render_command_palette(frame, kArea, picker_of(rows, &PaletteEntry::text, 1), theme);
    screen.show(frame);
    // Finds the first screen row that contains the text, then takes the style of the first cell
    // there that shows the text's first character. That character must be a single byte, since
    // substr(0, 1) cuts bytes.
    const auto reversed = [&](std::string_view text) {
        for (std::uint16_t y = 0; y < kArea.height; ++y) {
            if (screen.row(y).find(text) == std::string::npos) continue;
            for (std::uint16_t x = 0; x < kArea.width; ++x)
                if (screen.at(x, y).symbol == text.substr(0, 1)) return screen.at(x, y).style.reverse;
        }
        // Without this failure, a text that was never drawn would return false and satisfy the
        // check that "first" is not reversed.
        ADD_FAILURE() << text << " is not shown";
        return false;
    };
    // Both checks are needed: the first shows that reverse video arrives, the second that it does
    // not spill onto the other row.
    EXPECT_TRUE(reversed("second"));
    EXPECT_FALSE(reversed("first"));
}

}  // namespace
}  // namespace nembra::app

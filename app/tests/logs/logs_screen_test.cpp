/*
 * Drives the log screen with key events over an in-memory store and checks the picker state, the
 * status message, the clipboard and the drawn cells. A test logs entries, opens the screen and
 * sends keys; the key handler may change the mode, close the screen or set the status. Entries
 * logged while the screen is open appear only after a refresh from the store. Drawing goes into a
 * frame of a chosen size, whose cells are read back as text, so the layout can be checked row by
 * row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/src/logs/logs_screen.hpp"
#include "app/src/view/theme.hpp"
#include "app/tests/fake_clipboard.hpp"
#include "tui/src/frame.hpp"

namespace nembra::app {
namespace {

using tui::KeyCode;
using tui::KeyEvent;
namespace modifier = tui::modifier;

using nembra::testing::FakeClipboard;

// A screen over a memory-only store, driven key by key as the run loop drives it.
struct Logs {
    // Without a path the store has no file, which the screen's title reports as "(logging
    // disabled)".
    LogStore store{std::nullopt};
    // Empty while the screen is closed. The key handler takes the optional itself, so that it can
    // close the screen by clearing it.
    std::optional<LogsScreen> screen;
    Mode mode = Mode::Logs;
    FakeClipboard clipboard;
    std::optional<std::string> status;

    // Shows what the store holds at this moment and leaves the mode alone, so a test that reopens
    // after closing has to set the mode itself.
    void open(LogFilter filter = LogFilter::All, std::string query = "") {
        screen = open_logs_screen(store, std::move(query), filter);
    }
    // The page argument is how many rows a page key moves: with 9, PageDown goes from the first
    // entry to the tenth.
    void key(const KeyEvent& key, std::size_t page = 3) {
        logs_screen_handle_key(key, mode, screen, page, clipboard, status);
    }
    // Sends one key per byte, so it suits ASCII only; other characters have to be sent as whole
    // code points through the key method.
    void chars(std::string_view text) {
        for (char c : text) key(KeyEvent::chr(static_cast<char32_t>(c)));
    }
    // Lists the messages as filtered and ordered on screen, not as stored. The limit of 1000 is
    // above the 500 entries that the largest test keeps. The screen must be open.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const LogRow* row : core::picker_shown_entries(screen->picker, 0, 1000)) out.push_back(row->entry.message);
        return out;
    }
    std::string selected() const {
        const LogRow* row = core::picker_selected(screen->picker);
        return row ? row->entry.message : "<none>";
    }
};

// Joins the symbols of one row and drops the trailing spaces, so expected strings need no padding
// to the frame's width.
std::string frame_row(const tui::Frame& frame, std::uint16_t y) {
    std::string out;
    for (std::uint16_t x = 0; x < frame.width; ++x) out += tui::cell_at(frame, x, y).symbol;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

TEST(LogsScreen, LevelFilterShowsOneLevelAndTheTitleCountsBoth) {
    Logs logs;
    logs.store.log(LogLevel::Info, "git", "staged");
    logs.store.log(LogLevel::Warn, "config", "bad key");
    logs.store.log(LogLevel::Error, "write", "disk full");
    logs.store.log(LogLevel::Info, "lsp", "started");

    // The filter matches one level exactly and is not a threshold: Warn leaves out the error as
    // well as the Info entries.
    logs.open(LogFilter::Warn);
    EXPECT_EQ(logs.messages(), std::vector<std::string>{"bad key"});
    logs.chars("2");
    EXPECT_EQ(logs.messages(), (std::vector<std::string>{"staged", "started"}));  // Info only, oldest first
    logs.chars("4");
    EXPECT_EQ(logs.messages(), std::vector<std::string>{"disk full"});
    logs.key(KeyEvent::key(KeyCode::Tab));  // from Error round to All
    EXPECT_EQ(logs.screen->filter, LogFilter::All);
    // Stepping back from All wraps to Error. Shift-Tab can arrive as a BackTab key or as Tab with
    // the Shift modifier, and both must step backwards.
    logs.key(KeyEvent::key(KeyCode::BackTab));
    EXPECT_EQ(logs.screen->filter, LogFilter::Error);
    logs.key(KeyEvent::key(KeyCode::Tab, modifier::Shift));
    EXPECT_EQ(logs.screen->filter, LogFilter::Warn);

    // Warn over a store of Info entries only: nothing shown, all of them counted.
    Logs info_only;
    info_only.store.log(LogLevel::Info, "git", "a");
    info_only.store.log(LogLevel::Info, "git", "b");
    info_only.open(LogFilter::Warn);
    tui::Frame frame = tui::new_frame(60, 6);
    render_logs_screen(frame, core::Rect{0, 0, 60, 6}, *info_only.screen, build_theme(ThemeId::CatppuccinMocha));
    EXPECT_EQ(frame_row(frame, 0), " Logs - (logging disabled) - 0/2 entries");
    EXPECT_EQ(frame_row(frame, 1), "[All] [Info] [Warn] [Error]  Query: /");
    EXPECT_EQ(serialize_log_filter(LogFilter::Warn), "warn");
}

TEST(LogsScreen, RefreshBringsNewEntriesFirstAndKeepsTheSelectedOne) {
    Logs logs;
    // Messages equal their sequence numbers; odd ones are Info and even ones Warn, so entry 10 is
    // a Warn.
    for (int i = 1; i <= 500; ++i) logs.store.log(i % 2 ? LogLevel::Info : LogLevel::Warn, "git", std::to_string(i));
    logs.open();
    logs.key(KeyEvent::key(KeyCode::PageDown), 9);  // selects the entry of sequence 10
    EXPECT_EQ(logs.selected(), "10");

    // The list opens with the oldest entry first, and a refresh that finds nothing new must leave
    // that order as it is.
    refresh_logs_screen(*logs.screen, logs.store);  // nothing new: nothing changes
    EXPECT_EQ(logs.messages().front(), "1");

    logs.store.log(LogLevel::Info, "git", "501");
    // The refresh that finds entry 501 puts it on top and leaves entry 2 at the bottom. The
    // selection follows the entry and not its row number, so entry 10 stays selected.
    refresh_logs_screen(*logs.screen, logs.store);
    const std::vector<std::string> rows = logs.messages();
    ASSERT_EQ(rows.size(), 500u);
    EXPECT_EQ(rows.front(), "501");
    EXPECT_EQ(rows.back(), "2");  // the store dropped the first entry
    EXPECT_EQ(logs.selected(), "10");

    logs.chars("3");  // Warn: entry 10 is still shown
    EXPECT_EQ(logs.selected(), "10");
    logs.chars("2");  // Info hides it: the first row
    EXPECT_EQ(logs.selected(), "501");
}

TEST(LogsScreen, QueryEditingTakesLettersAndKeepsCtrlMoves) {
    Logs logs;
    logs.store.log(LogLevel::Info, "git", "alpha");
    logs.store.log(LogLevel::Info, "git", "beta");
    logs.store.log(LogLevel::Info, "lsp", "gamma jot");
    logs.open();

    logs.chars("/j");  // "j" goes to the query once it is edited
    EXPECT_TRUE(logs.screen->editing_query);
    EXPECT_EQ(logs.screen->picker.query(), "j");
    EXPECT_EQ(logs.messages(), std::vector<std::string>{"gamma jot"});
    logs.key(KeyEvent::key(KeyCode::Backspace));
    EXPECT_EQ(logs.screen->picker.query(), "");
    // All three messages contain an "a", so there is a second row for Ctrl-j to move to while the
    // query stays unchanged.
    logs.chars("a");
    logs.key(KeyEvent::chr(U'j', modifier::Control));
    EXPECT_EQ(logs.screen->picker.query(), "a");
    EXPECT_EQ(logs.screen->picker.selected_position(), 1u);
    logs.key(KeyEvent::chr(U'u', modifier::Control));
    EXPECT_EQ(logs.screen->picker.query(), "");
    // Two code points form one visible letter, so a single Backspace must remove both; removing
    // only the accent would leave an "e" in the query.
    logs.key(KeyEvent::chr(U'e'));
    logs.key(KeyEvent::chr(U'\u0301'));  // a letter with its combining mark goes as one
    logs.key(KeyEvent::key(KeyCode::Backspace));
    EXPECT_EQ(logs.screen->picker.query(), "");

    logs.chars("git al");
    // Ctrl-Backspace removes the word before the cursor and keeps the space in front of it.
    logs.key(KeyEvent::key(KeyCode::Backspace, modifier::Control));
    EXPECT_EQ(logs.screen->picker.query(), "git ");
    logs.key(KeyEvent::key(KeyCode::Esc));  // ends the editing, keeps the screen and the query
    EXPECT_FALSE(logs.screen->editing_query);
    ASSERT_TRUE(logs.screen);
    EXPECT_EQ(logs.screen->picker.query(), "git ");
    // With editing ended, "j" is a movement key again and must not be added to the query.
    logs.chars("j");
    EXPECT_EQ(logs.screen->picker.query(), "git ");
    logs.chars("q");
    EXPECT_FALSE(logs.screen);
    EXPECT_EQ(logs.mode, Mode::Normal);

    logs.mode = Mode::Logs;  // a key without a screen goes back to Normal
    logs.chars("j");
    EXPECT_EQ(logs.mode, Mode::Normal);
}

TEST(LogsScreen, CopiesTheSelectedLineOrSaysWhyNot) {
    Logs logs;
    logs.open();
    // On an empty list End must stay at position 0 and not step to one before it.
    logs.key(KeyEvent::key(KeyCode::End));
    EXPECT_EQ(logs.screen->picker.selected_position(), 0u);
    logs.chars("y");
    EXPECT_EQ(logs.status, "E: no log entry selected");

    logs.store.log(LogLevel::Warn, "config", "unknown key");
    refresh_logs_screen(*logs.screen, logs.store);
    logs.chars("y");
    EXPECT_EQ(logs.status, "Copied selected log entry");
    // One write in total also shows that the earlier attempt, with nothing selected, did not touch
    // the clipboard.
    ASSERT_EQ(logs.clipboard.written.size(), 1u);
    // Compares only the end of the line, because what comes before the level is not fixed by the
    // test. The level is padded to five characters, hence two spaces after WARN.
    EXPECT_TRUE(logs.clipboard.written[0].ends_with(" WARN  [config] unknown key")) << logs.clipboard.written[0];

    // A clipboard failure must reach the status line with its reason and leave the screen open.
    logs.clipboard.write_error = ClipboardError("no clipboard tool");
    logs.chars("y");
    EXPECT_EQ(logs.status, "E: log entry copy failed: no clipboard tool");
    EXPECT_TRUE(logs.screen);
}

TEST(LogsScreen, DrawsTheRowsThatFitAndTheLevelInItsColour) {
    Logs logs;
    logs.store.log(LogLevel::Error, "write", "disk full");
    logs.store.log(LogLevel::Info, "git", "ok");
    logs.open();
    const Theme theme = build_theme(ThemeId::CatppuccinMocha);

    // The title, the filter row and the separator take the first three rows, so a height of 4
    // leaves a single row, which goes to the list before the footer.
    tui::Frame four = tui::new_frame(50, 4);
    render_logs_screen(four, core::Rect{0, 0, 50, 4}, *logs.screen, theme);
    EXPECT_EQ(frame_row(four, 2), std::string(50, '-'));
    EXPECT_TRUE(frame_row(four, 3).ends_with(" ERROR [write] disk full"));  // one list row, no footer
    // Column 21 is where the level starts. The selected row changes the background only; the level
    // keeps its own colour and stays bold.
    const tui::Cell& level = tui::cell_at(four, 21, 3);
    EXPECT_EQ(level.symbol, "E");
    EXPECT_TRUE(level.style.bold);
    EXPECT_EQ(level.style.fg, theme.diagnostic_error);
    EXPECT_EQ(level.style.bg, theme.selection_background);

    // At a height of 3 no list row is left, and drawing must still work.
    tui::Frame three = tui::new_frame(50, 3);
    render_logs_screen(three, core::Rect{0, 0, 50, 3}, *logs.screen, theme);
    EXPECT_EQ(frame_row(three, 2), std::string(50, '-'));

    // At a height of 7 the list has rows 3 to 5 and the footer row 6, so moving down once puts the
    // selection on row 4.
    tui::Frame full = tui::new_frame(120, 7);
    logs.key(KeyEvent::key(KeyCode::Down));
    render_logs_screen(full, core::Rect{0, 0, 120, 7}, *logs.screen, theme);
    EXPECT_TRUE(frame_row(full, 4).ends_with(" INFO  [git] ok"));
    EXPECT_EQ(tui::cell_at(full, 0, 4).style.bg, theme.selection_background);
    EXPECT_EQ(frame_row(full, 6), " j/k or Ctrl-j/k navigate  PgUp/PgDn page  Home/End bounds  Tab filter  / query  "
                                  "y copy  Esc close");

    EXPECT_EQ(logs_query_cursor_position(*logs.screen, core::Rect{0, 0, 120, 7}), std::nullopt);
    logs.chars("/ab");
    // The filter row is 37 columns wide up to and including the slash, so two typed letters put
    // the cursor at column 39. In a width of 30 it is held at the last column, 29, and at a height
    // of 1 there is no query row to place it on.
    EXPECT_EQ(logs_query_cursor_position(*logs.screen, core::Rect{0, 0, 120, 7}), (tui::CursorPosition{39, 1}));
    EXPECT_EQ(logs_query_cursor_position(*logs.screen, core::Rect{0, 0, 30, 7}), (tui::CursorPosition{29, 1}));
    EXPECT_EQ(logs_query_cursor_position(*logs.screen, core::Rect{0, 0, 30, 1}), std::nullopt);
}

TEST(LogsScreen, TheSelectedEntryIsShownWholeOnTheRowsItTakes) {
    Logs logs;
    logs.store.log(LogLevel::Info, "git", "short");
    const std::string long_one = "npm error 404 Not Found - GET https://registry.example/some-package - not in this registry";
    const std::string longer = "could not parse config.toml at line 12, column 7: expected a value after the equals sign";
    logs.store.log(LogLevel::Error, "lsp", long_one);
    logs.store.log(LogLevel::Warn, "config", longer);
    logs.open();
    const Theme theme = build_theme(ThemeId::CatppuccinMocha);
    // Formats the stored entry with the formatter itself, so the expected text does not depend on
    // when the entry was logged.
    const auto line_of = [&](std::size_t i) { return format_log_line(logs.store.since(0).entries[i]); };
    // Rows 3 to 7 are the list; each row shows 50 columns.
    const auto list = [&] {
        tui::Frame frame = tui::new_frame(50, 9);
        render_logs_screen(frame, core::Rect{0, 0, 50, 9}, *logs.screen, theme);
        std::vector<std::string> rows;
        for (std::uint16_t y = 3; y < 8; ++y) rows.push_back(frame_row(frame, y));
        return rows;
    };

    logs.key(KeyEvent::key(KeyCode::Down));  // the first long entry
    std::vector<std::string> rows = list();
    EXPECT_EQ(rows[0], line_of(0));
    // The drawn rows are read back without trailing spaces, so joining them gives the whole line
    // only while no wrapped row ends in a space; keep that in mind when changing the messages.
    EXPECT_EQ(rows[1] + rows[2] + rows[3], line_of(1)) << "whole, on the rows it takes";
    EXPECT_EQ(rows[4], line_of(2).substr(0, 50)) << "an entry not selected is cut at the width";

    // The selected entry now takes three rows and the two others one row each, which fills the
    // five list rows exactly. The entry that was whole before is cut to 50 columns again.
    logs.key(KeyEvent::key(KeyCode::End));  // the last one: the list scrolls to show all of it
    rows = list();
    EXPECT_EQ(rows[0], line_of(0));
    EXPECT_EQ(rows[1], line_of(1).substr(0, 50));
    EXPECT_EQ(rows[2] + rows[3] + rows[4], line_of(2));
}

}  // namespace
}  // namespace nembra::app

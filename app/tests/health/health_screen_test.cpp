/*
 * Drives the health screen through key events and status updates, then checks the selection, the
 * mode and the drawn cells. A key goes through handle_health_key, which moves the selection, edits
 * the filter, closes the screen by emptying the optional, or returns the selected row's action for
 * the caller to run. The update functions rebuild the rows from new status while the picker keeps
 * its query and finds the selected row again. Drawing is tested on small frames, whose height
 * decides which parts appear.
 */
#include "app/src/health/health_screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/src/view/theme.hpp"
#include "tui/src/frame.hpp"
#include "tui/tests/frame_text.hpp"

namespace nembra::app {
namespace {

using core::Language;
using tui::KeyCode;
using tui::KeyEvent;
namespace modifier = tui::modifier;

// A frame row is filled with blanks up to its width; cutting them lets the expected texts be
// written without padding. Leading blanks stay, as they show the indent.
std::string trimmed_row(const tui::Frame& frame, std::uint16_t y) {
    std::string row = nembra::testing::row_text(frame, y);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

// No home is set, so paths in these tests appear in full. The height here goes into the report
// only; the frames that are drawn have sizes of their own.
HealthEnvironment environment() {
    HealthEnvironment env;
    env.width = 100;
    env.height = 30;
    return env;
}

// The tests vary the probe alone and keep language and command the same, so two reports built from
// this differ in the executable row and not in which rows exist.
core::LspServerStatus python_server(core::ExecutableProbeStatus probe) {
    core::LspServerStatus s;
    s.language = Language::Python;
    s.command = "basedpyright-langserver";
    s.probe = std::move(probe);
    return s;
}

// A screen driven key by key as the run loop drives it.
struct Screen {
    // Becomes empty when a key closes the screen. The accessors below dereference it, so after a
    // close a test may only look at `screen` and `mode`, or send more keys.
    std::optional<HealthScreen> screen;
    Mode mode = Mode::Health;

    explicit Screen(std::vector<core::LspServerStatus> servers = {}, std::optional<CopilotStatus> copilot = {})
        : screen(open_health_screen(environment(), std::move(servers), std::move(copilot), {})) {}

    HealthRowAction key(const KeyEvent& key, std::size_t page = 10) {
        return handle_health_key(key, mode, screen, page);
    }
    // Sends one key event per char, so the text must be ASCII. Outside filter editing these are
    // commands, and a text with a 'q' in it would close the screen.
    void chars(std::string_view text) {
        for (char c : text) key(KeyEvent::chr(static_cast<char32_t>(c)));
    }
    // Null when the filter leaves no row, so tests that go on to read a field need a row to be
    // shown.
    const HealthRow* selected() const { return core::picker_selected(screen->picker); }
    std::string selected_text() const { return selected() ? selected()->text : "<none>"; }
    std::size_t position() const { return screen->picker.selected_position(); }
    std::size_t shown() const { return screen->picker.shown().size(); }
    // Moves the selection onto the first shown row that passes `match`.
    template <typename Match>
    void select(Match match) {
        // The shown list holds indexes into `entries()`, while a position counts shown rows only.
        // The two differ as soon as a filter hides something, so the match looks at the entry but
        // the selection is set by `p`. Rows hidden by the filter cannot be selected here.
        const auto& shown_rows = screen->picker.shown();
        for (std::size_t p = 0; p < shown_rows.size(); ++p) {
            if (match(screen->picker.entries()[shown_rows[p]])) {
                screen->picker.set_selected_position(p);
                return;
            }
        }
        FAIL() << "no such row";
    }
};

// Follows the position step by step: two moves down give 2, and three up stop at 0 and do not wrap
// round. A page moves by the count passed with the key, here 7, and the last row is a limit for
// both Down and PageDown.
TEST(HealthScreen, OpensOnTheFirstRowAndMovesWithinTheShownRows) {
    Screen s;
    EXPECT_EQ(s.selected_text(), "Build/runtime");
    EXPECT_EQ(s.screen->picker.query(), "");
    s.key(KeyEvent::chr('j'));
    s.key(KeyEvent::key(KeyCode::Down));
    EXPECT_EQ(s.position(), 2u);
    s.key(KeyEvent::chr('k'));
    EXPECT_EQ(s.position(), 1u);
    s.key(KeyEvent::key(KeyCode::Up));
    s.key(KeyEvent::key(KeyCode::Up));
    EXPECT_EQ(s.position(), 0u);
    s.key(KeyEvent::key(KeyCode::PageDown), 7);
    EXPECT_EQ(s.position(), 7u);
    s.key(KeyEvent::key(KeyCode::PageUp), 0);  // a page of 0 moves one row
    EXPECT_EQ(s.position(), 6u);
    s.key(KeyEvent::key(KeyCode::End));
    EXPECT_EQ(s.position(), s.shown() - 1);
    s.key(KeyEvent::key(KeyCode::Down));
    s.key(KeyEvent::key(KeyCode::PageDown));
    EXPECT_EQ(s.position(), s.shown() - 1);
    s.key(KeyEvent::key(KeyCode::Home));
    EXPECT_EQ(s.position(), 0u);
    // Character keys act with any modifiers; u is nothing outside the filter.
    s.key(KeyEvent::chr('j', modifier::Control));
    EXPECT_EQ(s.position(), 1u);
    s.key(KeyEvent::chr('u', modifier::Control));
    s.key(KeyEvent::chr('u'));
    EXPECT_EQ(s.screen->picker.query(), "");
    EXPECT_EQ(s.mode, Mode::Health);
}

// While the filter is edited, letters go into the query, so the 'k' of "kitty" does not move the
// selection. Enter and Esc both end the editing and keep the query; only when it is not being
// edited does Esc close the screen.
TEST(HealthScreen, FilterEditingTypesEndsAndClears) {
    Screen s;
    s.key(KeyEvent::chr('/'));
    EXPECT_TRUE(s.screen->filter_editing);
    s.chars("kitty");
    EXPECT_EQ(s.screen->picker.query(), "kitty");
    EXPECT_EQ(s.position(), 0u);
    EXPECT_EQ(s.selected_text(), "  Kitty keyboard   not enabled");
    s.key(KeyEvent::key(KeyCode::Backspace));
    EXPECT_EQ(s.screen->picker.query(), "kitt");
    // Esc while typing only ends the editing; j and k then move through the filtered rows.
    s.key(KeyEvent::key(KeyCode::Esc));
    EXPECT_FALSE(s.screen->filter_editing);
    EXPECT_EQ(s.mode, Mode::Health);
    EXPECT_EQ(s.screen->picker.query(), "kitt");
    s.key(KeyEvent::chr('j'));
    // How many rows match "kitt" is left open, so this only requires the move to stay within the
    // shown rows. It would also fail if none were shown.
    EXPECT_LT(s.position(), s.shown());

    s.key(KeyEvent::chr('/'));
    // Control-U empties the query only during editing; the test above shows that it does nothing
    // otherwise.
    s.key(KeyEvent::chr('u', modifier::Control));
    EXPECT_EQ(s.screen->picker.query(), "");
    s.chars("zzqqxxnothing");
    EXPECT_EQ(s.shown(), 0u);
    // The first Enter ends the editing and the second asks for the selected row's action. With no
    // row shown there is nothing to run, so the answer is None.
    s.key(KeyEvent::key(KeyCode::Enter));
    EXPECT_FALSE(s.screen->filter_editing);
    EXPECT_EQ(s.key(KeyEvent::key(KeyCode::Enter)).action, HealthAction::None);

    s.key(KeyEvent::key(KeyCode::Esc));
    EXPECT_FALSE(s.screen);
    EXPECT_EQ(s.mode, Mode::Normal);
    // Puts back the mode without a screen, a state in which the next key must lead to Normal
    // rather than be handled.
    s.mode = Mode::Health;
    s.key(KeyEvent::chr('j'));
    EXPECT_EQ(s.mode, Mode::Normal);  // any key without a screen
}

// The screen does not install anything itself: it returns the action together with the language it
// is meant for and stays open, so that the progress can be shown in it.
TEST(HealthScreen, EnterAnswersTheSelectedRowsActionAndQCloses) {
    Screen s;
    s.select([](const HealthRow& r) { return r.language == Language::Bash && r.row_key == "support"; });
    const HealthRowAction action = s.key(KeyEvent::key(KeyCode::Enter));
    EXPECT_EQ(action.action, HealthAction::InstallLanguageServer);
    EXPECT_EQ(action.language, Language::Bash);
    EXPECT_TRUE(s.screen);
    s.key(KeyEvent::chr('q'));
    EXPECT_FALSE(s.screen);
    EXPECT_EQ(s.mode, Mode::Normal);
}

// After a rebuild the selected row is found again by its language and row key, or by its service
// key, and not by its text or position. The text is just what changes: here "probing..." turns
// into the found path on the same row.
TEST(HealthScreen, ARebuildKeepsTheSelectionOnTheSameRow) {
    Screen s({python_server(core::ProbePending{})});
    s.select([](const HealthRow& r) { return r.language == Language::Python && r.row_key == "executable"; });
    EXPECT_NE(s.selected_text().find("probing..."), std::string::npos);
    update_health_language_status(*s.screen, {python_server(core::ProbeResolved{"/usr/bin/basedpyright-langserver"})});
    EXPECT_NE(s.selected_text().find("found /usr/bin/basedpyright-langserver"), std::string::npos) << s.selected_text();

    // The support row's text changes when a managed install lands: its language's support row stays selected.
    s.select([](const HealthRow& r) { return r.language == Language::Python && r.row_key == "support"; });
    core::LspServerStatus managed = python_server(core::ProbeResolved{"/x"});
    managed.source = core::launch_source::Managed{"basedpyright", "1.39.10"};
    update_health_language_status(*s.screen, {managed});
    ASSERT_NE(s.selected(), nullptr);
    EXPECT_EQ(s.selected()->language, Language::Python);
    EXPECT_EQ(s.selected()->row_key, "support");
    // The support value may be wrapped, so its pieces are joined. They keep their indents, which
    // means that the phrase looked for must lie within one piece; a longer text before it could
    // move the break into it.
    std::string support;
    for (const HealthRow& r : s.screen->picker.entries())
        if (r.language == Language::Python && r.row_key == "support") support += r.text;
    EXPECT_NE(support.find("managed v1.39.10 is up to date"), std::string::npos) << support;

    // The Copilot account row follows the sign-in.
    update_health_copilot_status(
        *s.screen, CopilotStatus{std::nullopt, std::nullopt, copilot_status::Running{}, copilot_sign_in::SignedOut{}});
    s.select([](const HealthRow& r) { return r.service_key == "account"; });
    update_health_copilot_status(*s.screen, CopilotStatus{std::nullopt, std::nullopt, copilot_status::Running{},
                                                          copilot_sign_in::SignedIn{"ada"}});
    EXPECT_EQ(s.selected()->service_key, "account");
    EXPECT_NE(s.selected_text().find("signed in as ada"), std::string::npos);

    // The filter stays through a rebuild, and the selection is kept within the shown rows.
    s.key(KeyEvent::chr('/'));
    s.chars("diagnostic(s)");
    s.key(KeyEvent::key(KeyCode::Enter));
    ASSERT_EQ(s.shown(), 1u);
    // Without servers the activity row that matched the filter is gone. The query must survive
    // that, and the position must fall back to 0 and not point at a row that is no longer shown.
    update_health_language_status(*s.screen, {});
    EXPECT_EQ(s.screen->picker.query(), "diagnostic(s)");
    EXPECT_EQ(s.position(), 0u);
}

TEST(HealthScreen, TheAiStatusAlwaysRebuildsFirstThenOnlyOnAChange) {
    Screen s;
    // Collects only the provider and credential rows. The model row is left out on purpose of the
    // comparison, so the last expected text has two lines although a model is known by then.
    auto section_texts = [&] {
        std::string out;
        for (const HealthRow& r : s.screen->picker.entries())
            if (r.text.starts_with("    provider") || r.text.starts_with("    credential")) out += r.text + "\n";
        return out;
    };
    EXPECT_EQ(section_texts(), "    provider    copilot\n");
    update_health_ai_status(*s.screen, AiProvider::Claude, std::nullopt);
    EXPECT_EQ(section_texts(), "    provider    claude\n    credential  Claude provider unavailable\n");
    update_health_ai_status(*s.screen, AiProvider::Claude,
                            claude::ClaudeKeyReport{"claude-sonnet-5", claude::key_status::Available{}});
    EXPECT_EQ(section_texts(), "    provider    claude\n    credential  API key available in OS keychain\n");
}

// The frame has 11 rows: title, filter and rule above the list and the hint below it leave 7 for
// the list. Six moves put the selection on the seventh of them, with the heading still on top; the
// seventh move needs a scroll. Eight moves up then end one row above the heading, where the list
// can no longer start with it.
TEST(HealthScreen, OpeningAtTheLspSectionKeepsItsHeadingOnTop) {
    std::optional<HealthScreen> screen = open_health_at_lsp(100, 12, {}, std::nullopt, {});
    ASSERT_TRUE(screen->lsp_anchor);
    EXPECT_EQ(core::picker_selected(screen->picker)->text, "LSP");
    const Theme theme = build_theme(ThemeId::Terminal);
    // Row 3 is the first list row, below the title, the filter and the rule. Each call draws into
    // a new frame, so nothing of an earlier drawing can be read.
    auto list_top = [&] {
        tui::Frame frame = tui::new_frame(100, 11);
        render_health_screen(frame, core::Rect{0, 0, 100, 11}, *screen, theme);
        return trimmed_row(frame, 3);
    };
    EXPECT_EQ(list_top(), "LSP");
    Mode mode = Mode::Health;
    for (int i = 0; i < 6; ++i) handle_health_key(KeyEvent::chr('j'), mode, screen, 6);
    EXPECT_EQ(list_top(), "LSP");  // the selection is still on the heading's page of 7 rows
    handle_health_key(KeyEvent::chr('j'), mode, screen, 6);
    EXPECT_NE(list_top(), "LSP");  // past it the list scrolls as usual
    for (int i = 0; i < 8; ++i) handle_health_key(KeyEvent::chr('k'), mode, screen, 6);
    EXPECT_NE(list_top(), "LSP");  // above the heading too
}

// With little room the parts appear in a fixed order: title, filter, rule, one list row, the hint,
// and then more list rows. At height 6 the second list row is blank because only one row matches
// "kitty". The hint is cut at the frame's width of 40 columns.
TEST(HealthScreen, DrawsWhatFitsAtEachHeight) {
    Screen s;
    s.key(KeyEvent::chr('/'));
    s.chars("kitty");
    const Theme theme = build_theme(ThemeId::CatppuccinMocha);
    struct Case {
        std::uint16_t height;
        std::vector<std::string> rows;
    };
    const std::string rule(40, '-');
    const std::string kitty = "  Kitty keyboard   not enabled";
    const std::vector<Case> cases = {
        {1, {" Health"}},
        {2, {" Health", " Filter: /kitty"}},
        {3, {" Health", " Filter: /kitty", rule}},
        {4, {" Health", " Filter: /kitty", rule, kitty}},
        {5, {" Health", " Filter: /kitty", rule, kitty, " Type to filter  Enter/Esc finish  Ctrl-"}},
        {6, {" Health", " Filter: /kitty", rule, kitty, "", " Type to filter  Enter/Esc finish  Ctrl-"}},
    };
    for (const Case& c : cases) {
        tui::Frame frame = tui::new_frame(40, c.height);
        render_health_screen(frame, core::Rect{0, 0, 40, c.height}, *s.screen, theme);
        std::vector<std::string> rows;
        for (std::uint16_t y = 0; y < c.height; ++y) rows.push_back(trimmed_row(frame, y));
        EXPECT_EQ(rows, c.rows) << c.height;
    }
    // The text " Filter: /" takes 10 columns and "kitty" 5, which puts the cursor at column 15 of
    // row 1. At height 1 the filter row is not drawn, so there is no position.
    EXPECT_EQ(health_filter_cursor_position(*s.screen, core::Rect{0, 0, 40, 5}), (tui::CursorPosition{15, 1}));
    EXPECT_FALSE(health_filter_cursor_position(*s.screen, core::Rect{0, 0, 40, 1}));

    // The selected row on the selection background in its kind's colour, the matched
    // characters highlighted.
    tui::Frame frame = tui::new_frame(80, 6);
    render_health_screen(frame, core::Rect{0, 0, 80, 6}, *s.screen, theme);
    // Column 0 is part of the row's indent and has no matched character, so it shows the plain
    // colours: the selection background, and the warning colour because the keyboard row is a
    // Warning.
    EXPECT_EQ(tui::cell_at(frame, 0, 3).style.bg, theme.selection_background);
    EXPECT_EQ(tui::cell_at(frame, 0, 3).style.fg, theme.diagnostic_warning);
    EXPECT_EQ(tui::cell_at(frame, 2, 3).style.fg, theme.highlight_foreground);  // the K of "Kitty"
    EXPECT_EQ(tui::cell_at(frame, 0, 0).style.bg, theme.panel_background);
    EXPECT_TRUE(tui::cell_at(frame, 0, 0).style.bold);
    EXPECT_EQ(tui::cell_at(frame, 0, 2).style.fg, theme.separator);

    // Outside the filter the hint says whether the selected row has an action.
    s.key(KeyEvent::chr('u', modifier::Control));
    s.key(KeyEvent::key(KeyCode::Enter));
    EXPECT_FALSE(health_filter_cursor_position(*s.screen, core::Rect{0, 0, 80, 6}));
    render_health_screen(frame, core::Rect{0, 0, 80, 6}, *s.screen, theme);
    EXPECT_EQ(trimmed_row(frame, 5), " j/k navigate  PgUp/PgDn page  Home/End bounds  / filter  Esc close");
    EXPECT_EQ(tui::cell_at(frame, 0, 3).style.fg, theme.mode_normal);  // the first heading
    s.select([](const HealthRow& r) { return r.action.action != HealthAction::None; });
    frame = tui::new_frame(80, 6);
    render_health_screen(frame, core::Rect{0, 0, 80, 6}, *s.screen, theme);
    EXPECT_EQ(trimmed_row(frame, 5), " Enter run action  j/k navigate  Home/End bounds  / filter  Esc close");
    EXPECT_EQ(tui::cell_at(frame, 0, 4).style.fg, theme.success());  // the selection is the last visible row
    EXPECT_EQ(tui::cell_at(frame, 0, 4).style.bg, theme.selection_background);
}

}  // namespace
}  // namespace nembra::app

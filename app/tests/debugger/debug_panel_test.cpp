// The debug panel over a session the fake adapter drives: the rows of each tab, the keys, and
// the drawing at small heights.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "app/src/debugger/debug_panel.hpp"
#include "app/src/debugger/debug_panel_render.hpp"
#include "app/tests/debugger/session_fixture.hpp"
#include "tui/tests/frame_text.hpp"

namespace nembra::app {
namespace {

using namespace debug_panel_outcome;
using nlohmann::json;
using testing::kFile;
using testing::SessionFixture;
using tui::KeyCode;
using tui::KeyEvent;

// Collects the rows as plain text. Each row below the count must have a text, since the optional
// is dereferenced unchecked.
std::vector<std::string> tab_rows(DebugPanelTab tab, const DebuggerState& debugger) {
    std::vector<std::string> out;
    for (std::size_t r = 0; r < debug_tab_row_count(tab, debugger); ++r) out.push_back(*debug_tab_row_text(tab, debugger, r));
    return out;
}

// Gives a marker text for outcomes without a message, so a mismatch shows up in the comparison.
std::string message_of(const DebugPanelKeyOutcome& outcome) {
    const auto* message = std::get_if<Message>(&outcome);
    return message ? message->text : "<no message>";
}

// Keeps the panel state from one key to the next, so that the tab, the selected rows and a pending
// g carry over between calls as they do for a user.
struct Panel {
    DebugPanelState state;
    // The height is that of the whole panel. Title, tab line and key hints take three rows, so the
    // default of 10 leaves a page of 7 list rows.
    DebugPanelKeyOutcome key(DebuggerState& debugger, KeyEvent event, std::uint16_t height = 10) {
        return handle_debug_panel_key(&state, event, debugger, height);
    }
    DebugPanelKeyOutcome keys(DebuggerState& debugger, std::string_view text, std::uint16_t height = 10) {
        // Returns the outcome of the last key alone; those of the earlier keys are dropped, and an
        // empty text gives Handled.
        DebugPanelKeyOutcome last = Handled{};
        for (char c : text) last = key(debugger, KeyEvent::chr(static_cast<char32_t>(c)), height);
        return last;
    }
};

TEST(DebugPanel, TheTabsOfAStoppedSessionShowThreadsFramesAndVariables) {
    SessionFixture f;
    f.start();
    f.stop();
    EXPECT_EQ(debug_panel_title(f.debugger), " Debug - app · STOPPED · breakpoint");
    // The mark stands on thread 7, the one that stopped, and not on the first thread of the list.
    EXPECT_EQ(tab_rows(DebugPanelTab::Threads, f.debugger), (std::vector<std::string>{"      1  main", ">     7  worker"}));
    EXPECT_EQ(tab_rows(DebugPanelTab::Stack, f.debugger),
              std::vector<std::string>{fmt::format("> #0   {:<40} /w/app.py:4:5", "work")});
    // The box shows the state of a row: a minus for an open one, a plus for one that can be opened
    // and a blank for one without children.
    EXPECT_EQ(tab_rows(DebugPanelTab::Variables, f.debugger),
              (std::vector<std::string>{"[-] Locals", "  [ ] total = 42  <int>", "  [+] items = [1, 2]"}));

    // l expands the selected variable: loading, then its children two blanks further in.
    Panel panel;
    // 3 switches to the Variables tab, and the two j keys go from Locals past total to items, row
    // 2.
    panel.keys(f.debugger, "3jj");
    EXPECT_EQ(panel.state.current().selected, 2u);
    EXPECT_TRUE(std::holds_alternative<Handled>(panel.keys(f.debugger, "l")));
    EXPECT_EQ(*debug_tab_row_text(DebugPanelTab::Variables, f.debugger, 2), "  [~] items = [1, 2]");
    // Answers the request that l sent. The non-zero variablesReference says that the child has
    // children of its own, hence the plus in its row.
    f.adapter.succeed("variables", json{{"variables", {{{"name", "first"}, {"value", "1"}, {"type", "int"},
                                                        {"variablesReference", 5}}}}});
    // The answer takes effect when the session is polled; until then the row shows the loading
    // mark.
    f.poll();
    EXPECT_EQ(tab_rows(DebugPanelTab::Variables, f.debugger).at(3), "    [+] first = 1  <int>");
    // Closing the variable hides its child again, so the four rows go back to three.
    panel.keys(f.debugger, "h");
    EXPECT_EQ(debug_tab_row_count(DebugPanelTab::Variables, f.debugger), 3u);
    // A scope row and a variable without children stay as they are.
    panel.keys(f.debugger, "kl");
    // The first pair of keys went up to total, this one goes up to Locals; l changes nothing on
    // either.
    panel.keys(f.debugger, "kl");
    EXPECT_EQ(tab_rows(DebugPanelTab::Variables, f.debugger).at(1), "  [ ] total = 42  <int>");
    // The earlier request has been answered, so a null here means that neither l asked the adapter
    // for anything.
    EXPECT_EQ(f.adapter.arguments("variables"), nullptr);

    // The session's breakpoints as the adapter placed them.
    EXPECT_EQ(tab_rows(DebugPanelTab::Breakpoints, f.debugger),
              (std::vector<std::string>{"[x] /w/app.py:4", "[?] /w/app.py:9"}));
}

TEST(DebugPanel, WithoutASessionOnlyBreakpointsAndTheModulesNoticeShow) {
    DebuggerState debugger{{}, {}};
    // Added in reverse order on purpose: the rows are expected sorted by path, a.c before b.c.
    toggle_breakpoint_in(debugger.breakpoints(), "/w/b.c", 7);
    toggle_breakpoint_in(debugger.breakpoints(), "/w/a.c", 3);
    EXPECT_EQ(debug_panel_title(debugger), " Debug - no session");
    for (auto tab : {DebugPanelTab::Threads, DebugPanelTab::Stack, DebugPanelTab::Variables, DebugPanelTab::Console})
        EXPECT_EQ(debug_tab_row_count(tab, debugger), 0u);
    EXPECT_EQ(tab_rows(DebugPanelTab::Modules, debugger), std::vector<std::string>{"No debug session"});
    EXPECT_EQ(tab_rows(DebugPanelTab::Breakpoints, debugger), (std::vector<std::string>{"[?] /w/a.c:3", "[?] /w/b.c:7"}));

    Panel panel;
    // 4 opens the Breakpoints tab and j moves to its second row, /w/b.c:7.
    panel.keys(debugger, "4j");
    const auto opened = panel.key(debugger, KeyEvent::key(KeyCode::Enter));
    ASSERT_TRUE(std::holds_alternative<OpenSource>(opened));
    EXPECT_EQ(std::get<OpenSource>(opened).path, "/w/b.c");
    // Breakpoint lines count from one and the outcome's line from zero, so 7 becomes 6.
    EXPECT_EQ(std::get<OpenSource>(opened).line, 6u);
    panel.keys(debugger, "1");
    // On the Threads tab Enter needs a session, unlike on the Breakpoints tab, where it just
    // opened a file without one.
    EXPECT_EQ(message_of(panel.key(debugger, KeyEvent::key(KeyCode::Enter))), "No debug session");
    EXPECT_EQ(message_of(panel.key(debugger, KeyEvent::fn(9))), "No debug session");
    EXPECT_EQ(message_of(panel.keys(debugger, "c")), "E: no debug session is active");
    EXPECT_TRUE(std::holds_alternative<Leave>(panel.keys(debugger, "q")));
    EXPECT_TRUE(std::holds_alternative<Leave>(panel.key(debugger, KeyEvent::key(KeyCode::Esc))));
    // Without a panel state any further handling is impossible, so even a movement key answers
    // Leave.
    EXPECT_TRUE(std::holds_alternative<Leave>(handle_debug_panel_key(nullptr, KeyEvent::chr(U'j'), debugger, 10)));
}

// The session's fields are set directly, without a message from the adapter, so each combination
// of status and counts can be tried on its own.
TEST(DebugPanel, ModulesStatusRowFollowsTheAdapter) {
    SessionFixture f;
    DebugSession& s = f.session();
    using K = ModulesStatus::Kind;
    struct Case {
        K kind;
        // The number of modules the session holds, as opposed to the total the adapter reported,
        // which may be larger or absent.
        std::size_t held;
        std::optional<std::uint64_t> total;
        std::string_view text;
    };
    // The counts choose the text as well as the kind: Loading with nothing held is a first load,
    // but with 3 held it is a refresh, and Loaded with 2048 of 5000 says that the list is cut
    // short.
    for (const Case& c : {Case{K::NotRequested, 0, {}, "Waiting for adapter capabilities..."},
                          Case{K::Unsupported, 0, {}, "The debug adapter does not support module inspection"},
                          Case{K::Loading, 0, {}, "Loading modules..."},
                          Case{K::Loading, 3, {}, "Refreshing 3 modules..."},
                          Case{K::Loaded, 2048, 5000, "Showing 2048 of 5000 modules (bounded)"},
                          Case{K::Loaded, 2, {}, "2 modules reported by the debug adapter"},
                          Case{K::Loaded, 0, {}, "The debug adapter reported no modules"},
                          Case{K::Failed, 0, {}, "Could not load modules: boom"}}) {
        s.modules_status = {c.kind, c.kind == K::Failed ? "boom" : ""};
        s.modules.assign(c.held, core::DebugModule{"m", {}, {}, {}, {}});
        s.modules_total = c.total;
        // Row 0 is the status line, so the modules themselves start at row 1.
        EXPECT_EQ(*debug_tab_row_text(DebugPanelTab::Modules, f.debugger, 0), c.text);
    }
    s.modules = {core::DebugModule{"libc", "/lib/libc.so", "2.36", "loaded", "/dbg/libc"},
                 core::DebugModule{"a", std::nullopt, std::nullopt, std::nullopt, "/dbg/a"},
                 core::DebugModule{"b", {}, {}, {}, {}}};
    EXPECT_EQ(*debug_tab_row_text(DebugPanelTab::Modules, f.debugger, 1),
              "libc v2.36  [symbols: loaded (/dbg/libc)]  /lib/libc.so");
    EXPECT_EQ(*debug_tab_row_text(DebugPanelTab::Modules, f.debugger, 2),
              "a  [symbols: loaded from /dbg/a]  <path unavailable>");
    EXPECT_EQ(*debug_tab_row_text(DebugPanelTab::Modules, f.debugger, 3),
              "b  [symbols: status unavailable]  <path unavailable>");
}

TEST(DebugPanel, MovesTabsAndTheGPrefix) {
    SessionFixture f;
    f.start();
    f.stop();
    // A third thread gives the tab rows 0 to 2.
    f.session().threads.push_back({9, "third"});
    Panel panel;
    // Five steps down from row 0 stop at the last row, 2, rather than running past it.
    panel.keys(f.debugger, "jjjjj");
    EXPECT_EQ(panel.state.current().selected, 2u);
    panel.keys(f.debugger, "gg");
    // The default value means row 0 selected and scrolled to the top.
    EXPECT_EQ(panel.state.current(), DebugPanelRows{});
    panel.keys(f.debugger, "gj");  // the pending g is dropped and j moves
    EXPECT_EQ(panel.state.current().selected, 1u);
    EXPECT_FALSE(panel.state.g_pending);
    panel.keys(f.debugger, "gt");
    EXPECT_EQ(panel.state.tab, DebugPanelTab::Stack);
    // Going back twice from Stack passes Threads and wraps round to the last tab, Modules.
    panel.keys(f.debugger, "gTgT");
    EXPECT_EQ(panel.state.tab, DebugPanelTab::Modules);
    // Tab wraps the other way, from the last tab to the first.
    panel.key(f.debugger, KeyEvent::key(KeyCode::Tab));
    EXPECT_EQ(panel.state.tab, DebugPanelTab::Threads);
    EXPECT_EQ(panel.state.current().selected, 1u);  // each tab keeps its row
    panel.key(f.debugger, KeyEvent::key(KeyCode::BackTab));
    EXPECT_EQ(panel.state.tab, DebugPanelTab::Modules);

    // A console longer than the page: the offset follows the selection; new lines do not move it.
    panel.keys(f.debugger, "5");
    // Thirty lines make rows 0 to 29, several pages of 7.
    for (int i = 0; i < 30; ++i) push_debug_console_line(f.session(), "line " + std::to_string(i));
    panel.key(f.debugger, KeyEvent::key(KeyCode::PageDown));  // a page of 7 rows
    // The selection moves from 0 to 7. For row 7 to be the last of 7 visible rows, the list starts
    // at 1.
    EXPECT_EQ(panel.state.current(), (DebugPanelRows{7, 1}));
    panel.key(f.debugger, KeyEvent::chr(U'd', tui::modifier::Control));  // half a page: 3
    // Half of 7 rounds down to 3, so the selection goes to 10 and the offset to 10 - 6 = 4.
    EXPECT_EQ(panel.state.current(), (DebugPanelRows{10, 4}));
    panel.keys(f.debugger, "d");  // without Ctrl: nothing
    EXPECT_EQ(panel.state.current().selected, 10u);
    panel.keys(f.debugger, "G");
    // The last row is 29, and 29 - 6 = 23 is the first one visible.
    EXPECT_EQ(panel.state.current(), (DebugPanelRows{29, 23}));
    push_debug_console_line(f.session(), "late");
    // x does nothing by itself, so this key shows that the selection stays on 29 although row 30
    // now exists.
    panel.keys(f.debugger, "x");
    EXPECT_EQ(panel.state.current().selected, 29u);
    panel.key(f.debugger, KeyEvent::key(KeyCode::PageUp));
    // A page up goes from 29 to 22. That lies above the old offset of 23, so the list scrolls just
    // far enough to show it at the top.
    EXPECT_EQ(panel.state.current(), (DebugPanelRows{22, 22}));

    // Threads that went away: the next key starts from the last one left.
    panel.keys(f.debugger, "1G");
    f.session().threads.resize(1);
    // Even a key without a function first brings the selection back into range: row 2 no longer
    // exists, so row 0 is selected.
    panel.keys(f.debugger, "x");
    EXPECT_EQ(panel.state.current(), DebugPanelRows{});
}

TEST(DebugPanel, RunKeysAndTheFrameBreakpoint) {
    SessionFixture f;
    Panel panel;
    // The session exists but has not stopped, so the refusal differs from the one given without
    // any session.
    EXPECT_EQ(message_of(panel.keys(f.debugger, "c")), "E: the debug target is not stopped");
    EXPECT_EQ(message_of(panel.key(f.debugger, KeyEvent::fn(9))), "No stack frame is selected");
    f.start();
    f.stop();
    // The selected frame stands on line 4, where the adapter placed the breakpoint asked on 3.
    EXPECT_EQ(message_of(panel.key(f.debugger, KeyEvent::fn(9))), "Breakpoint disabled at line 4");
    EXPECT_EQ(f.debugger.breakpoints().at(kFile).size(), 1u);
    EXPECT_EQ(message_of(panel.key(f.debugger, KeyEvent::fn(9))), "Breakpoint enabled at line 4");
    EXPECT_EQ(f.debugger.breakpoints().at(kFile).size(), 2u);

    // Enter on the frame selects it and opens its source at the frame's line.
    panel.keys(f.debugger, "2");
    const auto opened = panel.key(f.debugger, KeyEvent::key(KeyCode::Enter));
    ASSERT_TRUE(std::holds_alternative<OpenSource>(opened));
    EXPECT_EQ(std::get<OpenSource>(opened).path, kFile);
    EXPECT_EQ(std::get<OpenSource>(opened).line, 3u);
    // A frame without a source can still be listed, but Enter has nothing to open and says so.
    f.session().frames[0].source.reset();
    EXPECT_EQ(message_of(panel.key(f.debugger, KeyEvent::key(KeyCode::Enter))),
              "Selected stack frame has no local source path");
    EXPECT_EQ(tab_rows(DebugPanelTab::Stack, f.debugger).at(0),
              fmt::format("> #0   {:<40} <unknown source>:4:5", "work"));

    // F10 sends "next" for the stopped thread; a second control waits for the first.
    EXPECT_TRUE(std::holds_alternative<Handled>(panel.key(f.debugger, KeyEvent::fn(10))));
    // The request names thread 7, the stopped one, not the row selected in the panel.
    EXPECT_EQ(f.adapter.arguments("next"), (json{{"threadId", 7}}));
    // Searching backwards from position 0 finds the text only at the very start, so this checks
    // that the message begins with the error prefix. The full wording is left open.
    EXPECT_NE(message_of(panel.keys(f.debugger, "n")).rfind("E: ", 0), std::string::npos);
}

TEST(DebugPanel, DrawingAtSmallHeights) {
    DebuggerState debugger{{}, {}};
    for (std::uint64_t line = 1; line <= 12; ++line) toggle_breakpoint_in(debugger.breakpoints(), "/w/a.c", line);
    DebugPanelState panel;
    panel.tab = DebugPanelTab::Breakpoints;
    panel.current().selected = 40;  // past the end: drawn on the last row
    const Theme theme = build_theme(ThemeId{});
    // Draws the panel over a whole frame of the given height and returns its rows as text. It
    // captures the state by reference, so each call draws the same selection.
    auto draw = [&](std::uint16_t height) {
        tui::Frame frame = tui::new_frame(100, height);
        render_debug_panel(frame, Rect{0, 0, 100, height}, panel, debugger, theme);
        std::vector<std::string> rows;
        for (std::uint16_t y = 0; y < height; ++y) rows.push_back(nembra::testing::row_text(frame, y));
        return rows;
    };
    const auto tall = draw(10);
    EXPECT_EQ(tall[0].rfind(" Debug - no session", 0), 0u);
    EXPECT_EQ(tall[1].rfind(" 1:Threads  2:Stack  3:Variables  4:Breakpoints  5:Console  6:Modules ", 0), 0u);
    EXPECT_EQ(tall[2].rfind("[?] /w/a.c:6", 0), 0u);  // 7 rows ending on the last breakpoint
    EXPECT_EQ(tall[8].rfind("[?] /w/a.c:12", 0), 0u);
    EXPECT_EQ(tall[9].rfind(kDebugPanelHint, 0), 0u);
    // One row has no room for tabs or a list; what matters is that drawing gets through at this
    // height.
    EXPECT_EQ(draw(1).size(), 1u);
    const auto three = draw(3);
    EXPECT_EQ(three[2].rfind("[?] /w/a.c:12", 0), 0u);  // one list row, no hint
    const auto two = draw(2);
    // Two rows hold the title and the tabs, with nothing left for the list.
    EXPECT_EQ(two[1].rfind(" 1:Threads", 0), 0u);
    const auto four = draw(4);
    // With four rows the list keeps one and the key hints return on the last, whereas at three the
    // list row took precedence over the hints.
    EXPECT_EQ(four[2].rfind("[?] /w/a.c:12", 0), 0u);
    EXPECT_EQ(four[3].rfind(kDebugPanelHint, 0), 0u);
}

}  // namespace
}  // namespace nembra::app

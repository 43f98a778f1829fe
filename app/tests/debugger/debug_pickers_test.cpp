/*
 * Drives the two debugger pickers, first by handing keys straight to their handlers and then
 * through a whole editor loop. A picker lives in an optional beside the editor mode, and Enter or
 * Esc must empty the one and return the other to Normal together. The loop tests type ex commands
 * and keys, run turns and read the painted rows. Their configured adapter cannot start, so a
 * choice is known to have gone through by the start error in the status line.
 */
#include <gtest/gtest.h>

#include <thread>

#include "app/src/debugger/debug_profile_picker.hpp"
#include "app/src/debugger/process_picker.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/motion.hpp"
#include "platform/testing/child_processes.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::app {
namespace {

tui::KeyEvent key(KeyCode code) { return KeyEvent::key(code); }

std::vector<DebugProfileChoice> choices() { return {{"alpha", "debugpy"}, {"beta", "lldb"}, {"gamma", "lldb"}}; }

TEST(DebugProfilePicker, PreselectsTheRememberedProfileAndAnswersWithTheHighlightedOne) {
    EXPECT_EQ(open_debug_profile_picker(choices(), "beta", DebugRequest::Launch).picker.selected_position(), 1u);
    // A remembered name that is no longer among the choices falls back to the first row.
    EXPECT_EQ(open_debug_profile_picker(choices(), "gone", DebugRequest::Launch).picker.selected_position(), 0u);

    // With no remembered name the highlight starts on alpha, so the single Down below lands on
    // beta.
    std::optional<DebugProfilePicker> picker = open_debug_profile_picker(choices(), "", DebugRequest::Attach);
    Mode mode = Mode::Profiles;
    for (char c : std::string("adapter")) handle_debug_profile_picker_key(KeyEvent::chr(c), mode, picker, 5);
    EXPECT_EQ(picker->picker.shown().size(), 3u);  // every row's text holds the word
    handle_debug_profile_picker_key(key(KeyCode::Down), mode, picker, 5);
    EXPECT_EQ(handle_debug_profile_picker_key(key(KeyCode::Enter), mode, picker, 5),
              (ChosenDebugProfile{"beta", DebugRequest::Attach}));
    EXPECT_FALSE(picker);
    EXPECT_EQ(mode, Mode::Normal);

    // With no profiles there is nothing to answer, yet Enter still closes the picker and leaves
    // its mode.
    picker = open_debug_profile_picker({}, "", DebugRequest::Launch);
    mode = Mode::Profiles;
    EXPECT_EQ(handle_debug_profile_picker_key(key(KeyCode::Enter), mode, picker, 5), std::nullopt);
    EXPECT_FALSE(picker);
    mode = Mode::Profiles;
    handle_debug_profile_picker_key(key(KeyCode::Esc), mode, picker, 5);  // already closed
    EXPECT_EQ(mode, Mode::Normal);
}

// Builds the state as if the process listing had already finished. The rows go through
// process_row, so the tests filter on the text it composes; the accessor returns a view into the
// row, which must own that text.
ProcessPickerState picker_over(std::vector<core::ProcessEntry> entries) {
    ProcessPickerState state{std::nullopt,
                             core::new_picker<ProcessRow>({}, [](const ProcessRow& r) -> std::string_view {
                                 return r.match_text;
                             }),
                             "near", core::SearchDone{0}, 1};
    std::vector<ProcessRow> rows;
    for (auto& e : entries) rows.push_back(process_row(std::move(e)));
    core::picker_append_items(state.picker, std::move(rows));
    return state;
}

TEST(ProcessPicker, TwoRowsPerProcessAndEnterPicksTheHighlightedOne) {
    std::optional<ProcessPickerState> state = picker_over({
        {101, "bash", "/usr/bin/bash", "bash -l"},
        {202, "code", std::nullopt, std::nullopt},
        {303, "python3", "/usr/bin/python3", "python3 -m http.server"},
    });
    tui::Frame frame = tui::new_frame(40, 40);
    render_process_picker(frame, {0, 0, 40, 40}, *state, Theme{});
    // Drops the padding on the right. For a blank row find_last_not_of gives npos, and npos + 1
    // wraps to 0, so the result is empty.
    const auto row = [&](std::uint16_t y) {
        const std::string text = nembra::testing::row_text(frame, y);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    // Process i takes rows 2 + 2i and 3 + 2i, so the command line of the third one (i = 2) is on
    // row 7.
    EXPECT_EQ(row(2), "     101  bash");
    EXPECT_EQ(row(3), "   bash -l");
    EXPECT_EQ(row(4), "     202  code");
    EXPECT_EQ(row(5), "   [command line unavailable]");
    EXPECT_EQ(row(7), "   python3 -m http.server");

    Mode mode = Mode::Processes;
    // Only the command line of 303 holds "http", so this shows that the filter looks beyond pid
    // and name.
    for (char c : std::string("http")) handle_process_picker_key(KeyEvent::chr(c), mode, state, 2);
    ASSERT_EQ(state->picker.shown().size(), 1u);
    EXPECT_EQ(handle_process_picker_key(key(KeyCode::Enter), mode, state, 2),
              (ProcessPick{"near", "python3", 303}));
    EXPECT_FALSE(state);
    EXPECT_EQ(mode, Mode::Normal);
}

// Two launch profiles and one attach profile, so each kind of start can be seen to offer only its
// own. The launch picker lists alpha before zeta although zeta comes first here.
Config debug_config() {
    Config config;
    config.debug_adapters = {{"lldb", {"nembra-missing-adapter", {}}}};  // every start fails
    config.debug_profiles = {{"zeta", {"lldb", DebugRequest::Launch, {}}},
                             {"alpha", {"lldb", DebugRequest::Launch, {}}},
                             {"near", {"lldb", DebugRequest::Attach, {}}}};
    return config;
}

struct DebugEditor : Editor {
    DebugEditor() : Editor(startup(), {60, 16}) {}
    // Static because it runs to build the argument of the base constructor, before any part of the
    // object exists.
    static RunLoopStartup startup() {
        RunLoopStartup s = startup_with("one\ntwo\nthree\n");
        s.config = debug_config();
        return s;
    }
    void command(std::string_view line) { ex(line); }
};

TEST(DebugPickersInTheLoop, StartWithoutAProfileOpensThePickerAndRemembersTheChoiceAsTried) {
    DebugEditor e;
    e.command("debug start");
    e.turn();
    EXPECT_EQ(e.state->mode, Mode::Profiles);
    EXPECT_EQ(e.row(2).substr(0, 22), " alpha  adapter: lldb ");
    EXPECT_EQ(e.row(3).substr(0, 22), " zeta  adapter: lldb  ");
    // Down moves from alpha to zeta, and Enter closes the picker even though the start then fails.
    e.feed({KeyEvent::key(KeyCode::Down), KeyEvent::key(KeyCode::Enter)});
    EXPECT_EQ(e.state->mode, Mode::Normal);
    EXPECT_TRUE(e.state->status_message.value_or("").starts_with("E: could not start debug adapter nembra-missing-adapter: "))
        << e.state->status_message.value_or("");
    EXPECT_EQ(e.state->remembered->ui_state.debug_start_profile, "");  // only a start that succeeded is kept

    // A profile named in the command is looked up directly, and an unknown name is an error.
    e.command("debug attach nope");
    EXPECT_EQ(e.state->status_message, "E: unknown debug profile nope");
}

TEST(DebugPickersInTheLoop, AttachPicksAProfileThenARealProcess) {
    auto sleeper = platform::test_support::start_program({"sleep", "30"});
    NEMBRA_ASSERT_OR_SKIP(sleeper);
    const long child = sleeper->pid();

    DebugEditor e;
    e.command("debug attach");
    ASSERT_EQ(e.state->mode, Mode::Profiles);
    // "near" is the only attach profile, so it is the highlighted one. It is remembered as soon as
    // it is chosen, before a process is picked.
    e.feed({KeyEvent::key(KeyCode::Enter)});
    ASSERT_EQ(e.state->mode, Mode::Processes);
    EXPECT_EQ(e.state->remembered->ui_state.debug_attach_profile, "near");
    // The listing arrives over several turns. This waits at most 400 × 5 ms, about 2 seconds, well
    // within the 30 seconds the child sleeps.
    for (int i = 0; i < 400 && !std::holds_alternative<core::SearchDone>(e.state->surfaces.processes->status); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        e.turn();
    }
    ASSERT_TRUE(std::holds_alternative<core::SearchDone>(e.state->surfaces.processes->status));
    // Filters on pid and name together, since the digits of the pid alone could also occur in
    // other rows.
    e.type(std::to_string(child) + "  sleep");
    e.turn();
    EXPECT_NE(e.row(2).find(std::to_string(child) + "  sleep"), std::string::npos) << e.screen();
    EXPECT_EQ(e.row(3).substr(0, 11), "   sleep 30");
    e.feed({KeyEvent::key(KeyCode::Enter)});
    (void)sleeper->kill_and_wait();

    EXPECT_EQ(e.state->mode, Mode::Normal);
    EXPECT_FALSE(e.state->surfaces.processes);
    EXPECT_TRUE(e.state->status_message.value_or("").starts_with("E: could not start debug adapter nembra-missing-adapter: "))
        << e.state->status_message.value_or("");
}

TEST(DebugPickersInTheLoop, ABreakpointKeyMarksTheGutter) {
    DebugEditor e;
    e.buffer().path = "/tmp/nembra-breakpoint-test.c";
    // The j moves to the second line. The space begins the key sequence that "Db" finishes, so the
    // sequence has to survive being split over two calls.
    e.type("j ");
    e.type("Db");
    e.turn();
    EXPECT_EQ(e.state->status_message, "Toggle debug breakpoint");
    EXPECT_EQ(e.row(1).substr(0, 1), "?");  // not verified by an adapter
    EXPECT_EQ(e.row(0).substr(0, 1), " ");
    // The same keys on the same line take the breakpoint away, and the gutter is blank again.
    e.type(" Db");
    e.turn();
    EXPECT_EQ(e.row(1).substr(0, 1), " ");
}

}  // namespace
}  // namespace nembra::app

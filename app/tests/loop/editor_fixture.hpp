#pragma once
// An editor set up the way the program sets it up, on a headless terminal with a manual clock:
// tests feed it terminal events and every event goes through the real turn — drains, drawing,
// input dispatch — so a test can only pass on the code the program runs. It includes the whole
// record with every type its parts hold, since tests look anywhere in it.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/ai/claude_provider.hpp"
#include "app/src/clipboard/clipboard.hpp"
#include "app/src/completion/completion_menu.hpp"
#include "app/src/config/formatters.hpp"
#include "app/src/copilot/copilot_prompt_dialog.hpp"
#include "app/src/debugger/debug_panel.hpp"
#include "app/src/debugger/debug_profile_picker.hpp"
#include "app/src/debugger/debugger.hpp"
#include "app/src/debugger/process_picker.hpp"
#include "app/src/diagnostics/diagnostics_picker.hpp"
#include "app/src/editor/buffer_search.hpp"
#include "app/src/editor/command_requests.hpp"
#include "app/src/editor/edit_following.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/jump.hpp"
#include "app/src/editor/open_files.hpp"
#include "app/src/explorer/explorer_memory.hpp"
#include "app/src/explorer/explorer_state.hpp"
#include "app/src/explorer/git_tab.hpp"
#include "app/src/files/external_changes.hpp"
#include "app/src/formatting/formatter_executor.hpp"
#include "app/src/git/git_gutter.hpp"
#include "app/src/git/hunk_view_state.hpp"
#include "app/src/health/health_screen.hpp"
#include "app/src/installs/install_dialog.hpp"
#include "app/src/installs/managed_installs.hpp"
#include "app/src/keys/key_from_event.hpp"
#include "app/src/keys/key_notation.hpp"
#include "app/src/language_servers/cursor_tooltip.hpp"
#include "app/src/language_servers/definition_jump.hpp"
#include "app/src/logs/logs_screen.hpp"
#include "app/src/loop/run_loop.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/modes/insert.hpp"
#include "app/src/modes/normal_keys.hpp"
#include "app/src/modes/visual_loop_keys.hpp"
#include "app/src/modes/yank_follow_up.hpp"
#include "app/src/outline/outline_state.hpp"
#include "app/src/palette/command_palette.hpp"
#include "app/src/picker/file_picker_state.hpp"
#include "app/src/picker/live_grep.hpp"
#include "app/src/picker/live_grep_state.hpp"
#include "app/src/questions/discard_hunk_prompt.hpp"
#include "app/src/services/copilot_client.hpp"
#include "app/src/services/language_servers.hpp"
#include "app/src/spelling/spell_checker.hpp"
#include "app/src/spelling/spelling_review.hpp"
#include "app/src/state/markdown_rendered_files.hpp"
#include "app/src/state/remembered_state.hpp"
#include "app/src/view/pane_geometry.hpp"
#include "app/src/view/pane_marks.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "app/src/view/status_line.hpp"
#include "app/src/workspaces/workspace_workers.hpp"
#include "app/tests/fake_clipboard.hpp"
#include "core/src/ai/ai_request.hpp"
#include "core/src/breadcrumbs.hpp"
#include "core/src/buffer.hpp"
#include "core/src/highlight_cache.hpp"
#include "core/src/markdown/line_rendering.hpp"
#include "core/src/outline_cache.hpp"
#include "platform/src/wakeup.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"
#include "tui/tests/frame_text.hpp"

namespace nembra::app {

using tui::KeyCode;
using tui::KeyEvent;
namespace modifier = tui::modifier;

inline RunLoopStartup startup_with(std::string_view text) {
    RunLoopStartup startup;
    startup.buffer = core::buffer_from_text(text);
    startup.launch_directory = startup.start_directory = startup.root = "/";
    return startup;
}

// A set-up editor on a headless terminal (40x10 unless given) with a manual clock.
struct Editor {
    HeadlessTerminal terminal{platform::ConsoleSize{40, 10}};
    ManualClock clock;
    std::unique_ptr<RunLoopState> state;

    explicit Editor(std::string_view text = "hello\nworld\n") : Editor(startup_with(text)) {}
    explicit Editor(RunLoopStartup startup, platform::ConsoleSize size = {40, 10}) : terminal(size) {
        auto built = set_up_run_loop(std::move(startup), terminal, clock);
        EXPECT_TRUE(built.has_value());
        state = std::move(*built);
        auto fake = std::make_unique<nembra::testing::FakeClipboard>();
        clipboard = fake.get();
        state->clipboard = std::move(fake);
    }
    nembra::testing::FakeClipboard* clipboard = nullptr;

    TurnEnd turn() {
        auto end = run_turn(*state, terminal, clock);
        EXPECT_TRUE(end.has_value());
        return end.value_or(TurnEnd::Quit);
    }
    // Nothing is typed for `length`: the clock moves on, and the loop's read at its end finds
    // the terminal empty.
    void pause(std::chrono::milliseconds length) {
        clock.advance(length);
        turn();
    }
    // Feeds the events and runs a turn for each (and for a key the loop held back from one of
    // them); stops at a quit.
    TurnEnd feed(std::vector<tui::InputEvent> events) {
        for (auto& e : events) terminal.push(std::move(e));
        while (!terminal.idle() || state->held_key) {
            if (turn() == TurnEnd::Quit) return TurnEnd::Quit;
        }
        return TurnEnd::Continue;
    }
    TurnEnd type(std::string_view keys) {
        std::vector<tui::InputEvent> events;
        for (char c : keys) events.emplace_back(c == '\033' ? KeyEvent::key(KeyCode::Esc) : KeyEvent::chr(static_cast<unsigned char>(c)));
        return feed(std::move(events));
    }
    // Keys in configuration notation: "dw", "<C-w>+", "<Space>wd".
    TurnEnd keys(std::string_view notation) {
        auto parsed = parse_key_sequence(notation);
        EXPECT_TRUE(parsed) << notation;
        std::vector<tui::InputEvent> events;
        for (const KeyStroke& k : parsed.value_or(std::vector<KeyStroke>{})) events.emplace_back(key_event_from_stroke(k));
        return feed(std::move(events));
    }
    // A ':', '/' or '?' line opened, typed and submitted with Enter.
    TurnEnd submit(char prompt, std::string_view line) {
        type(std::string(1, prompt));
        type(line);
        return feed({KeyEvent::key(KeyCode::Enter)});
    }
    TurnEnd ex(std::string_view line) { return submit(':', line); }

    // Another buffer of `text`, shown the way an opened file is: in a window placed by
    // `placement` (a split takes the focus).
    core::BufferId show_new_buffer(std::string_view text, WindowPlacement placement = WindowPlacement::SplitVertical) {
        const std::size_t index = core::push_buffer(state->buffers, core::buffer_from_text(text));
        place_window(*state, core::make_window(state->buffers[index].id()), placement);
        return state->buffers[index].id();
    }
    core::Window& window(std::size_t leaf) { return *core::layout_leaves(state->layout).at(leaf); }
    core::Window& focused() { return focused_window(*state); }

    core::Buffer& buffer(std::size_t i = 0) { return state->buffers[i]; }
    std::string text(std::size_t i = 0) { return core::fmt_buffer_text(buffer(i)); }
    // The buffer the focused window shows.
    core::Buffer& shown() { return *buffer_shown(*state, focused_window(*state)); }
    std::string row(std::uint16_t y) { return nembra::testing::row_text(*terminal.last_frame(), y); }
    std::string screen() {
        std::string out;
        for (std::uint16_t y = 0; y < terminal.last_frame()->height; ++y) out += row(y) + "\n";
        return out;
    }
};

}  // namespace nembra::app

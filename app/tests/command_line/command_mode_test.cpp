#include "app/src/command_line/command_mode.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/src/editor/save_queues.hpp"
#include "app/src/loop/ex_executor.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/lsp/command.hpp"
#include "core/src/motion.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/path_text.hpp"
#include "platform/testing/environment.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;

// A set-up editor whose command line is driven key by key through the turn.
struct Session : Editor {
    using Editor::Editor;

    std::string status() const { return state->status_message.value_or(""); }
    void clear_status() { state->status_message.reset(); }
    uint64_t cursor() { return focused().cursor.byte.value(); }
    void place(uint64_t byte) { core::place_cursor_normal(focused().cursor, shown(), core::ByteOffset{byte}); }
    SearchState& search() { return state->search; }
    const std::optional<CommandLine>& line() const { return state->command_prompt; }

    // Opens a fresh prompt, closing the one still open first.
    void open(char prompt) {
        if (state->command_prompt) press(KeyCode::Esc);
        type(std::string(1, prompt));
    }
    void key(KeyEvent k) { feed({k}); }
    void press(KeyCode code) { key(KeyEvent::key(code)); }
};

TEST(CommandLineKeys, HistoryAndCompletionThroughTheKeys) {
    Session s("text");
    s.submit(':', "eol crlf ");  // handled by the run loop, still remembered
    s.submit(':', "eol crlf ");
    s.submit(':', "   ");
    EXPECT_EQ(s.state->command_history->entries, (std::deque<std::string>{"eol crlf "}));

    s.open(':');
    s.type("sy");
    s.press(KeyCode::Up);
    EXPECT_EQ(s.line()->input, "eol crlf ");
    s.press(KeyCode::Down);
    EXPECT_EQ(s.line()->input, "sy");
    s.type("ntax r");
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        s.press(KeyCode::Tab);
        seen.push_back(s.line()->input);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"syntax rust", "syntax rc", "syntax rust"}));
    s.type("x");  // typing ends the cycle: the next Tab completes the new text
    s.press(KeyCode::Tab);
    EXPECT_EQ(s.line()->input, "syntax rustx");

    s.open(':');
    s.type("syntax r");
    s.key(KeyEvent::key(KeyCode::Tab, tui::modifier::Shift));
    EXPECT_EQ(s.line()->input, "syntax rc");
    s.press(KeyCode::Esc);
    EXPECT_FALSE(s.line());
    EXPECT_EQ(s.state->mode, Mode::Normal);
}

TEST(CommandLineKeys, BackspaceRemovesWholeGraphemesAndClosesWhenEmpty) {
    Session s("text");
    s.open(':');
    s.type("e");
    s.key(KeyEvent::chr(U'\u0301'));  // a combining acute: one grapheme with the e
    s.press(KeyCode::Backspace);
    EXPECT_EQ(s.line()->input, "");
    s.press(KeyCode::Backspace);
    EXPECT_FALSE(s.line());
    EXPECT_EQ(s.state->mode, Mode::Normal);
    // No prompt: any key only returns to Normal mode.
    s.state->mode = Mode::Command;
    s.press(KeyCode::Enter);
    EXPECT_EQ(s.state->mode, Mode::Normal);
}

TEST(Substitute, MessagesCursorAndOneUndoStep) {
    Session s("a a\n  b\nxa\n");
    EXPECT_EQ(s.ex("%s/a/y/g"), TurnEnd::Continue);
    EXPECT_EQ(s.status(), "3 substitutions on 2 lines");
    EXPECT_EQ(s.text(), "y y\n  b\nxy\n");
    EXPECT_EQ(s.cursor(), s.buffer().line_to_byte(core::LineIndex{2}).value());  // first non-blank of the last changed line
    EXPECT_TRUE(s.buffer().undo_to_parent().first);
    EXPECT_EQ(s.text(), "a a\n  b\nxa\n");

    s.place(s.buffer().line_to_byte(core::LineIndex{1}).value());
    s.ex("s/b/c/");
    EXPECT_EQ(s.status(), "1 substitution on 1 line");
    EXPECT_EQ(s.cursor(), (s.buffer().line_to_byte(core::LineIndex{1}) + 2).value());

    s.ex("s/a/b/");  // the cursor's line has no a
    EXPECT_EQ(s.status(), "E486: Pattern not found: a");
    s.ex("%s/(a/b/");
    EXPECT_EQ(s.status(), "E: regex parse error: (a ^ error: missing closing parenthesis");
    // A flag it cannot honour refuses the command instead of replacing without asking.
    s.open(':');
    s.type("%s/a/b/gc");
    EXPECT_TRUE(s.search().substitute_preview.empty());
    s.press(KeyCode::Enter);
    EXPECT_EQ(s.status(), "E: unsupported substitute flags: gc (only g is supported)");
    EXPECT_EQ(s.text(), "a a\n  c\nxa\n");
}

TEST(Substitute, PreviewWhileTyping) {
    Session s("x1 x2\nno\nx3\n");
    s.open(':');
    s.type("s/x/y/g");
    EXPECT_EQ(s.search().substitute_preview, (SubstitutePreview{{0, "y1 y2"}}));
    s.open(':');
    s.type("%s/x/y/");
    EXPECT_EQ(s.search().substitute_preview, (SubstitutePreview{{0, "y1 x2"}, {2, "y3"}}));
    s.type("\b");  // not a typed character: nothing changes
    for (int i = 0; i < 3; ++i) s.press(KeyCode::Backspace);
    s.type("(/");  // %s/x(/: the pattern no longer compiles
    EXPECT_TRUE(s.search().substitute_preview.empty());
    s.press(KeyCode::Esc);
    EXPECT_EQ(s.text(), "x1 x2\nno\nx3\n");

    // History recall updates the preview; Enter clears it.
    push_command_history(s.state->command_history, "%s/no/NO/");
    s.open(':');
    s.press(KeyCode::Up);
    EXPECT_EQ(s.search().substitute_preview, (SubstitutePreview{{1, "NO"}}));
    s.press(KeyCode::Enter);
    EXPECT_TRUE(s.search().substitute_preview.empty());
    EXPECT_EQ(s.status(), "1 substitution on 1 line");
}

TEST(Search, IncrementalSearchFollowsTheInputAndEscGoesBack) {
    // Ten lines before the text, so that the view can stand below the top with the cursor shown.
    std::string lines;
    for (int k = 0; k < 10; ++k) lines += "z\n";
    const uint64_t at = lines.size();
    Session s(startup_with(lines + "one two three two\n"), {40, 24});
    s.focused().viewport_scroll_top = core::LineIndex{7};
    s.place(at + 4);
    s.open('/');
    s.focused().viewport_scroll_top = core::LineIndex{0};  // as if the pane had scrolled to a match
    s.type("t");
    EXPECT_EQ(s.cursor(), at + 8);  // the first t after the start, not the one under the cursor
    s.type("wo");
    EXPECT_EQ(s.cursor(), at + 14);
    EXPECT_EQ(s.search().search_matches, (std::vector<core::MatchRange>{{at + 4, at + 7}, {at + 14, at + 17}}));
    s.type("(");  // does not compile: back to the start, nothing drawn, nothing said
    EXPECT_EQ(s.cursor(), at + 4);
    EXPECT_TRUE(s.search().search_matches.empty());
    EXPECT_EQ(s.status(), "");
    s.press(KeyCode::Esc);
    EXPECT_EQ(s.cursor(), at + 4);
    EXPECT_EQ(s.focused().viewport_scroll_top, core::LineIndex{7});
    EXPECT_TRUE(s.search().search_matches.empty());

    s.open('?');
    s.type("thr");
    EXPECT_EQ(s.cursor(), at + 8);  // wrapped backwards, silently
    s.press(KeyCode::Backspace);
    s.press(KeyCode::Backspace);
    s.press(KeyCode::Backspace);
    s.press(KeyCode::Backspace);  // on the empty input: closes like Esc
    EXPECT_FALSE(s.line());
    EXPECT_EQ(s.cursor(), at + 4);
    EXPECT_FALSE(s.search().last_search);
}

TEST(Search, SubmittedSearchMessagesAndRepeats) {
    Session s("alpha beta alpha\nbeta\n");
    s.submit('/', "");
    EXPECT_EQ(s.status(), "E35: No previous regular expression");
    s.clear_status();
    s.place(0);
    s.submit('/', "beta");
    EXPECT_EQ(s.cursor(), 6u);
    EXPECT_EQ(s.status(), "");
    EXPECT_EQ(s.search().last_search, (LastSearch{"beta", false}));

    s.submit('/', "gamma");
    EXPECT_EQ(s.status(), "E486: Pattern not found: gamma");
    EXPECT_EQ(s.cursor(), 6u);
    EXPECT_EQ(s.search().last_search, (LastSearch{"gamma", false}));  // remembered although not found

    s.submit('/', "(x");
    EXPECT_EQ(s.status(), "E: regex parse error: (x ^ error: missing closing parenthesis");
    EXPECT_EQ(s.search().last_search, (LastSearch{"gamma", false}));  // a bad pattern is never stored

    s.submit('?', "beta");
    EXPECT_EQ(s.cursor(), 17u);  // backward from 6 wraps to the last
    EXPECT_EQ(s.status(), "search hit TOP, continuing at BOTTOM");
    s.clear_status();
    s.place(0);
    s.type("n");  // after ?: backward
    EXPECT_EQ(s.cursor(), 17u);
    EXPECT_EQ(s.status(), "search hit TOP, continuing at BOTTOM");
    s.type("N");  // forward
    EXPECT_EQ(s.cursor(), 6u);
    EXPECT_EQ(s.status(), "search hit BOTTOM, continuing at TOP");
    EXPECT_EQ(s.search().last_search, (LastSearch{"beta", true}));

    s.submit('/', "");  // the last pattern, now forward
    EXPECT_EQ(s.cursor(), 17u);
    EXPECT_EQ(s.search().last_search, (LastSearch{"beta", false}));
}

TEST(Search, SingleMatchWrapsOntoItselfAndRepeatBeforeAnySearch) {
    Session s("x needle y\n");
    s.type("n");
    EXPECT_EQ(s.status(), "E35: No previous regular expression");

    s.place(2);
    s.submit('/', "needle");
    EXPECT_EQ(s.cursor(), 2u);
    EXPECT_EQ(s.status(), "search hit BOTTOM, continuing at TOP");
}

TEST(Search, WordUnderTheCursor) {
    Session s("foo.bar foo foobar\nfoo  \n");
    s.place(5);  // in the middle of "bar"
    s.type("#");
    EXPECT_EQ(s.cursor(), 4u);  // the start of that same word
    EXPECT_EQ(s.search().last_search, (LastSearch{"\\bbar\\b", true}));

    s.place(0);
    s.type("*");
    EXPECT_EQ(s.cursor(), 8u);  // whole words only: not inside foobar
    s.clear_status();
    s.type("*");
    EXPECT_EQ(s.cursor(), 19u);
    s.type("*");
    EXPECT_EQ(s.cursor(), 0u);
    EXPECT_EQ(s.status(), "search hit BOTTOM, continuing at TOP");

    s.place(3);  // the "." is a word of its own, escaped in the pattern
    s.type("*");
    EXPECT_EQ(s.search().last_search->pattern, "\\b\\.\\b");
    EXPECT_EQ(s.cursor(), 3u);

    s.place((s.buffer().line_to_byte(core::LineIndex{1}) + 4).value());  // a blank at the end of a line
    s.clear_status();
    s.type("*");
    EXPECT_EQ(s.status(), "E348: No string under cursor");
}

// A pattern whose every start position stays under the engine's step limit, over one long
// line: typing it must not hold the editor up, and submitting it says that the search stopped.
TEST(Search, CatastrophicPatternReturnsWithAnError) {
    Session s(std::string(200'000, 'a') + "b\n");
    s.open('/');
    s.type("(a|a){1,16}$");
    EXPECT_EQ(s.cursor(), 0u);
    EXPECT_TRUE(s.search().search_matches.empty());
    s.press(KeyCode::Enter);
    EXPECT_EQ(s.status(), "E: regex search stopped: time limit exceeded");
    EXPECT_FALSE(s.search().last_search);
    EXPECT_EQ(s.cursor(), 0u);

    s.open(':');
    s.type("s/(a|a){1,16}$/x/");
    EXPECT_TRUE(s.search().substitute_preview.empty());
    s.press(KeyCode::Enter);
    EXPECT_EQ(s.status(), "E: regex search stopped: time limit exceeded");
    EXPECT_FALSE(s.buffer().modified);
}

TEST(Search, HighlightsLeaveOutEmptyMatches) {
    Session s("ab b\n");
    s.open('/');
    s.type("b*");
    EXPECT_EQ(s.search().search_matches, (std::vector<core::MatchRange>{{1, 2}, {3, 4}}));
}

TEST(Quit, UnsavedChangesOpenTheDialogOrCloseWithForce) {
    EXPECT_EQ(Session("text").ex("q"), TurnEnd::Quit);  // unchanged, only window: the program ends
    {
        Session s("text");
        s.buffer().modified = true;
        EXPECT_EQ(s.ex("q"), TurnEnd::Continue);
        EXPECT_EQ(s.state->unsaved_quit_question, (UnsavedQuitPrompt{s.buffer().id(), s.focused().id}));
        s.state->unsaved_quit_question.reset();
        EXPECT_EQ(s.ex("q!"), TurnEnd::Quit);
        EXPECT_FALSE(s.state->unsaved_quit_question);
    }
    // A scratch buffer cannot be written: the save says so, and a save-and-close asks again.
    Session s("text");
    s.buffer().modified = true;
    EXPECT_EQ(s.ex("wq"), TurnEnd::Continue);
    EXPECT_EQ(s.status(), "Could not save: no file name");
    s.turn();  // the failed save-and-close is reported by the next turn's drains
    EXPECT_EQ(s.state->unsaved_quit_question, (UnsavedQuitPrompt{s.buffer().id(), s.focused().id}));
    s.state->unsaved_quit_question.reset();
    s.clear_status();
    s.ex("w");
    EXPECT_EQ(s.status(), "Could not save: no file name");
    s.turn();
    EXPECT_FALSE(s.state->unsaved_quit_question);
}

// The editor on "shown", with a modified buffer notes.txt that no window shows.
struct HiddenModified : Session {
    HiddenModified() : Session("shown") {
        show_new_buffer("hidden");
        buffer(1).path = "notes.txt";
        buffer(1).modified = true;
        keys("<Space>wd");
        EXPECT_EQ(core::leaf_count(state->layout), 1u);
        EXPECT_EQ(focused().buffer_id, buffer(0).id());
        clear_status();
    }
};

TEST(Quit, LastWindowNeverClosesOverAHiddenModifiedBuffer) {
    const std::string refusal = "E37: No write since last change for buffer \"notes.txt\" (add ! to override)";
    {
        HiddenModified s;
        EXPECT_EQ(s.ex("q"), TurnEnd::Continue);
        EXPECT_EQ(s.status(), refusal);
        EXPECT_FALSE(s.state->unsaved_quit_question);
        s.buffer().modified = true;  // both modified: still refused by name, not the dialog for one
        s.clear_status();
        EXPECT_EQ(s.ex("q"), TurnEnd::Continue);
        EXPECT_EQ(s.status(), refusal);
        EXPECT_FALSE(s.state->unsaved_quit_question);
        s.clear_status();
        EXPECT_EQ(s.ex("wq"), TurnEnd::Continue);
        EXPECT_EQ(s.status(), refusal);
        EXPECT_FALSE(s.state->save_request);
        EXPECT_TRUE(s.state->pending_writes->empty());
        EXPECT_EQ(s.ex("q!"), TurnEnd::Quit);
    }
    // With another window open, closing this one loses nothing.
    HiddenModified s;
    s.ex("vsp");
    EXPECT_EQ(s.ex("q"), TurnEnd::Continue);
    EXPECT_EQ(core::leaf_count(s.state->layout), 1u);
    EXPECT_FALSE(s.state->unsaved_quit_question);
}

TEST(ExCommands, FormatGoToLineAndErrors) {
    Session s("a\n  b\nc");
    s.place(s.buffer().line_to_byte(core::LineIndex{1}).value());
    // The format commands become requests for the loop's formatting step.
    CommandRequests requests;
    auto run = [&](const ExCommand& command) {
        CommandContext context = requests.context(*s.state, *s.state, s.focused(), s.shown());
        return execute_ex_command(command, context);
    };
    run(ex::FormatLine{});
    ASSERT_TRUE(requests.format);
    const auto& line = std::get<format_command::Format>(*requests.format);
    EXPECT_EQ(line.buffer_id, s.buffer().id());
    const auto& range = std::get<format_scope::CurrentLine>(line.scope).range;
    EXPECT_EQ(range.start_byte, 2u);
    EXPECT_EQ(range.end_byte, 5u);  // before the line break
    EXPECT_EQ(range.start_line, 1u);
    EXPECT_EQ(range.end_line, 1u);
    run(ex::Format{});
    EXPECT_EQ(*requests.format, FormatCommand(format_command::Format{format_scope::WholeBuffer{}, s.buffer().id()}));
    run(ex::FormatOnSave{});
    EXPECT_EQ(*requests.format, FormatCommand(format_command::ToggleFormatOnSave{}));

    for (auto [typed, line_index] : {std::pair{"2", 1u}, {"0", 0u}, {"99", 2u}}) {
        s.ex(typed);
        EXPECT_EQ(core::cursor_line_col(s.focused().cursor, s.buffer()).line, core::LineIndex{line_index}) << typed;
    }
    EXPECT_EQ(s.cursor(), s.buffer().line_to_byte(core::LineIndex{2}).value());
    s.ex("2");
    EXPECT_EQ(s.cursor(), (s.buffer().line_to_byte(core::LineIndex{1}) + 2).value());  // the first non-blank

    s.ex("frobnicate");
    EXPECT_EQ(s.status(), "E492: Not an editor command: frobnicate");
    s.ex("eol cr");
    EXPECT_EQ(s.status(), "E474: Invalid argument: eol cr (expected lf or crlf)");
}

TEST(CopyPath, RelativeAbsoluteScratchAndClipboardFailure) {
    testing::TempDir dir;
    platform::test_support::set_environment_variable("XDG_STATE_HOME", (dir / "state").string());  // the clipboard failure is logged
    fs::create_directories(dir / "src");
    fs::create_directories(dir / "docs");
    const fs::path file = dir.write("src/main.cpp", "x");
    const fs::path before = fs::current_path();
    fs::current_path(dir / "src");

    Session s("scratch");
    s.ex("relpath");
    EXPECT_EQ(s.status(), "E: no file name");
    EXPECT_TRUE(s.clipboard->written.empty());

    s.buffer().path = file;
    s.ex("relpath");
    EXPECT_EQ(s.status(), "Copied: main.cpp");
    fs::current_path(dir / "docs");
    // Paths are shown with the system's own separator.
    const std::string relative = platform::path_text(fs::path("../src/main.cpp").make_preferred());
    const std::string absolute = platform::path_text(fs::path(file).make_preferred());
    s.ex("relpath");
    EXPECT_EQ(s.status(), "Copied: " + relative);
    s.ex("abspath");
    EXPECT_EQ(s.status(), "Copied: " + absolute);
    EXPECT_EQ(s.clipboard->written, (std::vector<std::string>{"main.cpp", relative, absolute}));
    EXPECT_EQ(s.state->registers.unnamed, (core::RegisterContent{absolute, false}));

    s.clipboard->write_error = "no tool";
    s.ex("relpath");
    EXPECT_EQ(s.status(), "E: path was copied to the unnamed register, but clipboard write failed: no tool");
    EXPECT_EQ(s.state->registers.unnamed.text, relative);
    fs::current_path(before);
}

}  // namespace
}  // namespace nembra::app

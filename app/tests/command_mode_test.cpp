/*
 * Drives the command prompt and the ex commands as the run loop would, with no terminal. A Session
 * owns the state around one window; each key or command runs against a context built from that
 * state, and the tests then read the results back out of it. Text typed at ':' becomes commands
 * and substitute previews, while '/' and '?' search incrementally until Enter or Esc. Quitting,
 * saving and formatting are only recorded as requests, which the tests inspect. State carries over
 * from step to step within a test, so the order of the steps matters.
 */
#include "app/src/command_line/command_mode.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tests/fake_clipboard.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/motion.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using tui::KeyCode;
using tui::KeyEvent;

// The run loop's state around one window, driven key by key.
struct Session {
    std::vector<core::Buffer> buffers;
    core::Window window;
    // Decides what closing means: at 1, a hidden modified buffer blocks the quit; at 2, it does
    // not.
    std::size_t window_count = 1;
    // Keeps the last message until something overwrites it, so tests clear it where an old text
    // could pass for a new one.
    std::string status;
    core::Registers registers;
    nembra::testing::FakeClipboard clipboard;
    // This and the next two are outputs of commands. Nothing in Session carries them out or resets
    // them, so a test must reset one before checking that a later command leaves it empty.
    std::optional<UnsavedQuitPrompt> unsaved;
    std::optional<FormatCommand> format;
    std::optional<CommandSaveRequest> save;
    std::optional<CommandLine> line;
    Mode mode = Mode::Normal;
    CommandHistory history;
    SearchState search;

    explicit Session(std::string_view text) {
        buffers.emplace_back(text);
        window = core::make_window(buffers[0].id());
    }

    // Looked up by id on each call because adding to the vector can move the buffers; don't keep
    // the reference across an emplace_back. The window's id must belong to a buffer in the vector,
    // since the result is dereferenced unchecked.
    core::Buffer& buffer() { return *core::buffer_for_id(buffers, window.buffer_id); }
    // Built afresh for each key or command. What a command writes has to land in the Session's own
    // members, as the context itself is a temporary.
    CommandContext context() {
        return CommandContext{buffers, buffer(), window, window_count, status, registers, clipboard, unsaved, format, save};
    }
    uint64_t cursor() const { return window.cursor.byte; }
    void place(uint64_t byte) { core::place_cursor_normal(window.cursor, buffer(), byte); }

    void open(char prompt) {
        // The window is passed in so that Esc can later restore its cursor and scroll position;
        // set both before opening the prompt.
        line = open_command_line(prompt, window);
        mode = Mode::Command;
    }
    // True means that the window, or with the last one the program, is to close; other outcomes
    // are left in the Session's members.
    bool key(KeyEvent k) {
        auto ctx = context();
        return command_line_handle_key(k, line, mode, history, search, ctx);
    }
    bool press(KeyCode code) { return key(KeyEvent::key(code)); }
    void type(std::string_view text) {
        // The cast stops a signed char from being sign-extended into a huge code point. Each byte
        // becomes one key, so only ASCII text can be typed this way.
        for (char c : text) key(KeyEvent::chr(static_cast<unsigned char>(c)));
    }
    // A whole prompt: opened, typed, submitted.
    bool submit(char prompt, std::string_view text) {
        open(prompt);
        type(text);
        return press(KeyCode::Enter);
    }
    bool run(const ExCommand& command) {
        auto ctx = context();
        return execute_ex_command(command, ctx);
    }
};

TEST(CommandLineKeys, HistoryAndCompletionThroughTheKeys) {
    Session s("text");
    s.submit(':', "eol crlf ");  // handled by the run loop, still remembered
    s.submit(':', "eol crlf ");
    s.submit(':', "   ");
    // Three submissions leave one entry: the repeat and the blank line are not stored, and the
    // trailing space is kept.
    EXPECT_EQ(s.history.entries, (std::deque<std::string>{"eol crlf "}));

    s.open(':');
    s.type("sy");
    // Recall does not filter by what was typed: the entry does not begin with "sy". Down past the
    // newest entry brings the unfinished text back.
    s.press(KeyCode::Up);
    EXPECT_EQ(s.line->input, "eol crlf ");
    s.press(KeyCode::Down);
    EXPECT_EQ(s.line->input, "sy");
    s.type("ntax r");
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        s.press(KeyCode::Tab);
        seen.push_back(s.line->input);
    }
    // Two candidates fit "r", so the third Tab wraps to the first.
    EXPECT_EQ(seen, (std::vector<std::string>{"syntax rust", "syntax rc", "syntax rust"}));
    s.type("x");  // typing ends the cycle: the next Tab completes the new text
    s.press(KeyCode::Tab);
    // No candidate begins with "rustx", so Tab leaves the input as it is.
    EXPECT_EQ(s.line->input, "syntax rustx");

    s.open(':');
    s.type("syntax r");
    // Going backwards, the cycle starts at the last candidate.
    s.key(KeyEvent::key(KeyCode::Tab, tui::modifier::Shift));
    EXPECT_EQ(s.line->input, "syntax rc");
    s.press(KeyCode::Esc);
    EXPECT_FALSE(s.line);
    EXPECT_EQ(s.mode, Mode::Normal);
}

TEST(CommandLineKeys, BackspaceRemovesWholeGraphemesAndClosesWhenEmpty) {
    Session s("text");
    s.open(':');
    s.type("e");
    s.key(KeyEvent::chr(U'\u0301'));  // a combining acute: one grapheme with the e
    s.press(KeyCode::Backspace);
    // The e and the accent take three bytes in UTF-8; removing a byte or a code point would leave
    // a remainder.
    EXPECT_EQ(s.line->input, "");
    s.press(KeyCode::Backspace);
    EXPECT_FALSE(s.line);
    EXPECT_EQ(s.mode, Mode::Normal);
    // No prompt: any key only returns to Normal mode.
    s.mode = Mode::Command;
    s.press(KeyCode::Enter);
    EXPECT_EQ(s.mode, Mode::Normal);
}

TEST(Substitute, MessagesCursorAndOneUndoStep) {
    Session s("a a\n  b\nxa\n");
    EXPECT_FALSE(s.submit(':', "%s/a/y/g"));
    EXPECT_EQ(s.status, "3 substitutions on 2 lines");
    EXPECT_EQ(fmt_buffer_text(s.buffer()), "y y\n  b\nxy\n");
    EXPECT_EQ(s.cursor(), s.buffer().line_to_byte(2));  // first non-blank of the last changed line
    // A single undo must restore both changed lines.
    EXPECT_TRUE(s.buffer().undo_to_parent().first);
    EXPECT_EQ(fmt_buffer_text(s.buffer()), "a a\n  b\nxa\n");

    s.place(s.buffer().line_to_byte(1));
    s.submit(':', "s/b/c/");
    EXPECT_EQ(s.status, "1 substitution on 1 line");
    EXPECT_EQ(s.cursor(), s.buffer().line_to_byte(1) + 2);

    s.submit(':', "s/a/b/");  // the cursor's line has no a
    EXPECT_EQ(s.status, "E486: Pattern not found: a");
    s.submit(':', "%s/(a/b/");
    EXPECT_EQ(s.status, "E: regex parse error: (a ^ error: missing closing parenthesis");
    // A flag it cannot honour refuses the command instead of replacing without asking.
    s.open(':');
    s.type("%s/a/b/gc");
    // The unsupported flag already suppresses the preview, so none is shown for a command that
    // Enter will refuse.
    EXPECT_TRUE(s.search.substitute_preview.empty());
    s.press(KeyCode::Enter);
    EXPECT_EQ(s.status, "E: unsupported substitute flags: gc (only g is supported)");
    EXPECT_EQ(fmt_buffer_text(s.buffer()), "a a\n  c\nxa\n");
}

TEST(Substitute, PreviewWhileTyping) {
    Session s("x1 x2\nno\nx3\n");
    s.open(':');
    s.type("s/x/y/g");
    // Each entry pairs a zero-based line index with the whole line as it would read. Without %
    // only the cursor's line is included.
    EXPECT_EQ(s.search.substitute_preview, (SubstitutePreview{{0, "y1 y2"}}));
    s.open(':');
    s.type("%s/x/y/");
    EXPECT_EQ(s.search.substitute_preview, (SubstitutePreview{{0, "y1 x2"}, {2, "y3"}}));
    s.type("\b");  // not a typed character: nothing changes
    // Takes "/y/" off the end, leaving "%s/x" for the broken pattern to be built on.
    for (int i = 0; i < 3; ++i) s.press(KeyCode::Backspace);
    s.type("(/");  // %s/x(/: the pattern no longer compiles
    EXPECT_TRUE(s.search.substitute_preview.empty());
    s.press(KeyCode::Esc);
    // The previews existed only in the search state; the buffer was never edited.
    EXPECT_EQ(fmt_buffer_text(s.buffer()), "x1 x2\nno\nx3\n");

    // History recall updates the preview; Enter clears it.
    push_command_history(s.history, "%s/no/NO/");
    s.open(':');
    s.press(KeyCode::Up);
    EXPECT_EQ(s.search.substitute_preview, (SubstitutePreview{{1, "NO"}}));
    s.press(KeyCode::Enter);
    EXPECT_TRUE(s.search.substitute_preview.empty());
    EXPECT_EQ(s.status, "1 substitution on 1 line");
}

TEST(Search, IncrementalSearchFollowsTheInputAndEscGoesBack) {
    Session s("one two three two\n");
    s.place(4);
    s.window.viewport_scroll_top = 7;
    s.open('/');
    s.window.viewport_scroll_top = 0;  // as if the pane had scrolled to a match
    s.type("t");
    EXPECT_EQ(s.cursor(), 8u);  // the first t after the start, not the one under the cursor
    s.type("wo");
    EXPECT_EQ(s.cursor(), 14u);
    // All matches are highlighted, including the one at the start position that the cursor
    // skipped. The ranges are half-open: 4 to 7 covers "two".
    EXPECT_EQ(s.search.search_matches, (std::vector<core::MatchRange>{{4, 7}, {14, 17}}));
    s.type("(");  // does not compile: back to the start, nothing drawn, nothing said
    EXPECT_EQ(s.cursor(), 4u);
    EXPECT_TRUE(s.search.search_matches.empty());
    EXPECT_EQ(s.status, "");
    s.press(KeyCode::Esc);
    EXPECT_EQ(s.cursor(), 4u);
    // Esc restores the scroll position held when the prompt opened, not the 0 set afterwards.
    EXPECT_EQ(s.window.viewport_scroll_top, 7u);
    EXPECT_TRUE(s.search.search_matches.empty());

    s.open('?');
    s.type("thr");
    EXPECT_EQ(s.cursor(), 8u);  // wrapped backwards, silently
    s.press(KeyCode::Backspace);
    s.press(KeyCode::Backspace);
    s.press(KeyCode::Backspace);
    s.press(KeyCode::Backspace);  // on the empty input: closes like Esc
    EXPECT_FALSE(s.line);
    EXPECT_EQ(s.cursor(), 4u);
    // Typing alone never stores a pattern; that waits for Enter.
    EXPECT_FALSE(s.search.last_search);
}

TEST(Search, SubmittedSearchMessagesAndRepeats) {
    Session s("alpha beta alpha\nbeta\n");
    // An empty pattern means the last one, and there is none yet.
    s.submit('/', "");
    EXPECT_EQ(s.status, "E35: No previous regular expression");
    s.status.clear();
    s.place(0);
    s.submit('/', "beta");
    EXPECT_EQ(s.cursor(), 6u);
    EXPECT_EQ(s.status, "");
    // The second field is true for a backward search.
    EXPECT_EQ(s.search.last_search, (LastSearch{"beta", false}));

    s.submit('/', "gamma");
    EXPECT_EQ(s.status, "E486: Pattern not found: gamma");
    EXPECT_EQ(s.cursor(), 6u);
    EXPECT_EQ(s.search.last_search, (LastSearch{"gamma", false}));  // remembered although not found

    s.submit('/', "(x");
    EXPECT_EQ(s.status, "E: regex parse error: (x ^ error: missing closing parenthesis");
    EXPECT_EQ(s.search.last_search, (LastSearch{"gamma", false}));  // a bad pattern is never stored

    s.submit('?', "beta");
    EXPECT_EQ(s.cursor(), 17u);  // backward from 6 wraps to the last
    EXPECT_EQ(s.status, "search hit TOP, continuing at BOTTOM");
    s.status.clear();
    s.place(0);
    repeat_last_search(RepeatDirection::Same, s.buffer(), s.window, s.status, s.search);  // n after ?: backward
    EXPECT_EQ(s.cursor(), 17u);
    EXPECT_EQ(s.status, "search hit TOP, continuing at BOTTOM");
    // Reverse is relative to the stored direction and does not change it: the search was made with
    // ?, so this goes forward, from 17 round to 6, and the stored flag stays true.
    repeat_last_search(RepeatDirection::Reverse, s.buffer(), s.window, s.status, s.search);  // N: forward
    EXPECT_EQ(s.cursor(), 6u);
    EXPECT_EQ(s.status, "search hit BOTTOM, continuing at TOP");
    EXPECT_EQ(s.search.last_search, (LastSearch{"beta", true}));

    // Reuses the pattern but stores the new prompt's direction. From 6 the next "beta" is at 17,
    // with no wrap.
    s.submit('/', "");  // the last pattern, now forward
    EXPECT_EQ(s.cursor(), 17u);
    EXPECT_EQ(s.search.last_search, (LastSearch{"beta", false}));
}

TEST(Search, SingleMatchWrapsOntoItselfAndRepeatBeforeAnySearch) {
    Session s("x needle y\n");
    std::string status;
    SearchState fresh;
    repeat_last_search(RepeatDirection::Same, s.buffer(), s.window, status, fresh);
    EXPECT_EQ(status, "E35: No previous regular expression");

    s.place(2);
    s.submit('/', "needle");
    // The search starts after the cursor, so the only match is reached again by wrapping.
    EXPECT_EQ(s.cursor(), 2u);
    EXPECT_EQ(s.status, "search hit BOTTOM, continuing at TOP");
}

TEST(Search, WordUnderTheCursor) {
    Session s("foo.bar foo foobar\nfoo  \n");
    s.place(5);  // in the middle of "bar"
    search_word_under_cursor(WordSearchDirection::Backward, s.buffer(), s.window, s.status, s.search);
    EXPECT_EQ(s.cursor(), 4u);  // the start of that same word
    EXPECT_EQ(s.search.last_search, (LastSearch{"\\bbar\\b", true}));

    s.place(0);
    search_word_under_cursor(WordSearchDirection::Forward, s.buffer(), s.window, s.status, s.search);
    // The "foo" at 8 is followed by a space; the one at 12 begins "foobar" and fails the closing
    // \b, so the next search goes on to 19.
    EXPECT_EQ(s.cursor(), 8u);  // whole words only: not inside foobar
    s.status.clear();
    search_word_under_cursor(WordSearchDirection::Forward, s.buffer(), s.window, s.status, s.search);
    EXPECT_EQ(s.cursor(), 19u);
    search_word_under_cursor(WordSearchDirection::Forward, s.buffer(), s.window, s.status, s.search);
    EXPECT_EQ(s.cursor(), 0u);
    EXPECT_EQ(s.status, "search hit BOTTOM, continuing at TOP");

    s.place(3);  // the "." is a word of its own, escaped in the pattern
    search_word_under_cursor(WordSearchDirection::Forward, s.buffer(), s.window, s.status, s.search);
    EXPECT_EQ(s.search.last_search->pattern, "\\b\\.\\b");
    // The only "." wraps onto itself. Unescaped, the pattern would also match the space at byte 7,
    // which has a word on either side.
    EXPECT_EQ(s.cursor(), 3u);

    s.place(s.buffer().line_to_byte(1) + 4);  // a blank at the end of a line
    s.status.clear();
    search_word_under_cursor(WordSearchDirection::Forward, s.buffer(), s.window, s.status, s.search);
    EXPECT_EQ(s.status, "E348: No string under cursor");
}

// A pattern whose every start position stays under the engine's step limit, over one long
// line: typing it must not hold the editor up, and submitting it says that the search stopped.
TEST(Search, CatastrophicPatternReturnsWithAnError) {
    // The final b keeps $ from matching after any run of a's, so each start position tries the
    // many ways of splitting up to 16 a's before failing.
    Session s(std::string(200'000, 'a') + "b\n");
    s.open('/');
    for (char c : std::string_view("(a|a){1,16}$")) s.key(KeyEvent::chr(static_cast<unsigned char>(c)));
    EXPECT_EQ(s.cursor(), 0u);
    EXPECT_TRUE(s.search.search_matches.empty());
    s.press(KeyCode::Enter);
    EXPECT_EQ(s.status, "E: regex search stopped: time limit exceeded");
    // Unlike a pattern that is merely not found, one whose search was stopped is not remembered.
    EXPECT_FALSE(s.search.last_search);
    EXPECT_EQ(s.cursor(), 0u);

    s.open(':');
    s.type("s/(a|a){1,16}$/x/");
    EXPECT_TRUE(s.search.substitute_preview.empty());
    s.press(KeyCode::Enter);
    EXPECT_EQ(s.status, "E: regex search stopped: time limit exceeded");
    // A stopped substitution must leave the buffer untouched, with no partial replacement.
    EXPECT_FALSE(s.buffer().modified);
}

TEST(Search, HighlightsLeaveOutEmptyMatches) {
    Session s("ab b\n");
    s.open('/');
    s.type("b*");
    // b* also matches the empty string, as at byte 0; such matches have nothing to draw.
    EXPECT_EQ(s.search.search_matches, (std::vector<core::MatchRange>{{1, 2}, {3, 4}}));
}

TEST(Quit, UnsavedChangesOpenTheDialogOrCloseWithForce) {
    Session s("text");
    EXPECT_TRUE(s.submit(':', "q"));  // unchanged, only window: the program ends
    s.buffer().modified = true;
    EXPECT_FALSE(s.submit(':', "q"));
    EXPECT_EQ(s.unsaved, (UnsavedQuitPrompt{s.buffer().id(), s.window.id}));
    // Cleared so that the check after q! cannot see the earlier prompt.
    s.unsaved.reset();
    EXPECT_TRUE(s.submit(':', "q!"));
    EXPECT_FALSE(s.unsaved);
    // Returns false because the close has to wait for the write; the request carries both steps,
    // and the window's id says what to close.
    EXPECT_FALSE(s.submit(':', "wq"));
    EXPECT_EQ(s.save, (CommandSaveRequest{CommandSaveRequest::Kind::WriteThenClose, s.buffer().id(), s.window.id}));
    s.submit(':', "w");
    EXPECT_EQ(s.save, (CommandSaveRequest{CommandSaveRequest::Kind::Write, s.buffer().id(), s.window.id}));
}

TEST(Quit, LastWindowNeverClosesOverAHiddenModifiedBuffer) {
    Session s("shown");
    s.buffers.emplace_back("hidden");
    s.buffers[1].path = "notes.txt";
    s.buffers[1].modified = true;
    const std::string refusal = "E37: No write since last change for buffer \"notes.txt\" (add ! to override)";

    EXPECT_FALSE(s.submit(':', "q"));
    EXPECT_EQ(s.status, refusal);
    EXPECT_FALSE(s.unsaved);
    s.buffer().modified = true;  // both modified: still refused by name, not the dialog for one
    s.status.clear();
    EXPECT_FALSE(s.submit(':', "q"));
    EXPECT_EQ(s.status, refusal);
    EXPECT_FALSE(s.unsaved);
    s.status.clear();
    EXPECT_FALSE(s.submit(':', "wq"));
    EXPECT_EQ(s.status, refusal);
    // Writing the shown buffer would not save the hidden one, so wq is refused before any save is
    // requested.
    EXPECT_FALSE(s.save);
    EXPECT_TRUE(s.submit(':', "q!"));

    // With another window open, closing this one loses nothing.
    s.window_count = 2;
    s.buffer().modified = false;
    // The hidden buffer is still modified; only the window count has made the quit acceptable.
    EXPECT_TRUE(s.submit(':', "q"));
}

TEST(ExCommands, FormatGoToLineAndErrors) {
    Session s("a\n  b\nc");
    s.place(s.buffer().line_to_byte(1));
    s.run(ex::FormatLine{});
    ASSERT_TRUE(s.format);
    // This reference and the range below point into s.format, which the next run replaces; don't
    // use them after that.
    const auto& line = std::get<format_command::Format>(*s.format);
    EXPECT_EQ(line.buffer_id, s.buffer().id());
    const auto& range = std::get<format_scope::CurrentLine>(line.scope).range;
    EXPECT_EQ(range.start_byte, 2u);
    EXPECT_EQ(range.end_byte, 6u);
    EXPECT_EQ(range.start_line, 1u);
    EXPECT_EQ(range.end_line, 2u);
    s.run(ex::Format{});
    EXPECT_EQ(*s.format, FormatCommand(format_command::Format{format_scope::WholeBuffer{}, s.buffer().id()}));
    s.run(ex::FormatOnSave{});
    EXPECT_EQ(*s.format, FormatCommand(format_command::ToggleFormatOnSave{}));

    // Typed numbers count from one and are clamped: 0 goes to the first line and 99 to the last,
    // index 2.
    for (auto [typed, line_index] : {std::pair{"2", 1u}, {"0", 0u}, {"99", 2u}}) {
        s.submit(':', typed);
        EXPECT_EQ(core::cursor_line_col(s.window.cursor, s.buffer()).line, line_index) << typed;
    }
    EXPECT_EQ(s.cursor(), s.buffer().line_to_byte(2));
    s.submit(':', "2");
    EXPECT_EQ(s.cursor(), s.buffer().line_to_byte(1) + 2);  // the first non-blank

    s.submit(':', "frobnicate");
    EXPECT_EQ(s.status, "E492: Not an editor command: frobnicate");
    s.submit(':', "eol cr");
    EXPECT_EQ(s.status, "E474: Invalid argument: eol cr (expected lf or crlf)");
}

TEST(CopyPath, RelativeAbsoluteScratchAndClipboardFailure) {
    testing::TempDir dir;
    ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);  // the clipboard failure is logged
    fs::create_directories(dir / "src");
    fs::create_directories(dir / "docs");
    const fs::path file = dir.write("src/main.cpp", "x");
    // The working directory belongs to the whole process, so it must be put back for later tests
    // and before the temporary directory goes. A fatal ASSERT in between would return early and
    // skip that.
    const fs::path before = fs::current_path();
    fs::current_path(dir / "src");

    Session s("scratch");
    s.submit(':', "relpath");
    EXPECT_EQ(s.status, "E: no file name");
    EXPECT_TRUE(s.clipboard.written.empty());

    s.buffer().path = file;
    s.submit(':', "relpath");
    EXPECT_EQ(s.status, "Copied: main.cpp");
    fs::current_path(dir / "docs");
    s.submit(':', "relpath");
    // The path is worked out from the working directory at the time of the command, so the same
    // buffer gives a new text after the move.
    EXPECT_EQ(s.status, "Copied: ../src/main.cpp");
    s.submit(':', "abspath");
    EXPECT_EQ(s.status, "Copied: " + file.string());
    EXPECT_EQ(s.clipboard.written, (std::vector<std::string>{"main.cpp", "../src/main.cpp", file.string()}));
    EXPECT_EQ(s.registers.unnamed, (core::RegisterContent{file.string(), false}));

    s.clipboard.write_error = "no tool";
    s.submit(':', "relpath");
    EXPECT_EQ(s.status, "E: path was copied to the unnamed register, but clipboard write failed: no tool");
    // The register is filled even though the clipboard write fails, so the path can still be
    // pasted inside the editor.
    EXPECT_EQ(s.registers.unnamed.text, "../src/main.cpp");
    fs::current_path(before);
}

}  // namespace
}  // namespace nembra::app

// Normal-mode actions and the run loop's own Ex commands on a headless run-loop state: no
// terminal, just buffers, a layout and the status line.

#include <gtest/gtest.h>

#include <expected>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>

#include <string>
#include <vector>

#include "app/src/command_line/ex_command.hpp"
#include "app/src/command_line/command_line_keys.hpp"
#include "app/src/config/config_file_commands.hpp"
#include "app/src/loop/input_dispatch.hpp"
#include "app/src/command_line/loop_ex_commands.hpp"
#include "app/src/loop/actions.hpp"
#include "app/src/loop/ex_commands.hpp"
#include "app/src/state/markdown_rendered_files.hpp"
#include "app/src/modes/normal_actions.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/modes/normal_pending.hpp"
#include "app/src/questions/prompt_keys.hpp"
#include "platform/src/file_create.hpp"
#include "core/src/layout.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/tests/temp_dir.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

// A state over the given buffers; each window is (buffer index, cursor byte, top line), the
// first one focused, side by side.
struct Win {
    std::size_t buffer = 0;
    std::uint64_t cursor = 0;
    std::uint64_t top = 0;
};

// An editor set up as the program sets it up (80x24, headless), over the given buffers.
std::unique_ptr<Editor> make_state(const std::vector<std::string>& texts, const std::vector<Win>& windows) {
    // Startup supplies buffer 0 from the first text, so `texts` must not be empty. The loop below
    // adds the rest in order, which keeps `state.buffers[i]` matched with `texts[i]`.
    auto editor = std::make_unique<Editor>(startup_with(texts.front()), platform::ConsoleSize{80, 24});
    RunLoopState& state = *editor->state;
    for (std::size_t i = 1; i < texts.size(); ++i) state.buffers.emplace_back(texts[i]);
    std::vector<core::Layout> leaves;
    // All buffers exist by now, because each window takes its id from one and its cursor is placed
    // against that buffer's text.
    for (const Win& w : windows) {
        core::Window window = core::make_window(state.buffers[w.buffer].id());
        core::place_cursor_normal(window.cursor, state.buffers[w.buffer], w.cursor);
        window.viewport_scroll_top = w.top;
        leaves.push_back(core::Layout::leaf(window));
    }
    // A single window becomes the layout itself. Several become the children of one vertical split
    // with weight 1 each, in the order given, so leaf `i` is `windows[i]`.
    state.layout = leaves.size() == 1
                       ? std::move(leaves.front())
                       : core::Layout::split(core::SplitDirection::Vertical, std::move(leaves),
                                             std::vector<std::uint32_t>(windows.size(), 1));
    // No frame is drawn here, so the pane rectangle is set by hand. A test whose result depends on
    // the pane's height puts its own value in afterwards.
    state.focused_pane_rect = {0, 0, 40, 23};
    return editor;
}

// Looks the leaf up anew on each call, so it follows a layout that has changed. `leaf` must be
// below the current leaf count.
core::Window& window(RunLoopState& state, std::size_t leaf) { return *core::layout_leaves(state.layout)[leaf]; }
std::string text(const RunLoopState& state, std::size_t buffer = 0) { return core::fmt_buffer_text(state.buffers[buffer]); }

// Goes straight to the Normal-mode handler and insists that it took the action. A refusal that
// only sets a status message still counts as handled. A failed ASSERT leaves this helper only; the
// calling test carries on.
void run(RunLoopState& state, ActionKind kind, std::optional<std::uint64_t> count = std::nullopt) {
    ASSERT_TRUE(apply_normal_action(state, Action::plain(kind), count).handled);
}

// Passes only for commands that the loop's executor takes itself. Those it leaves to the general
// executor return false and have to be checked without this helper.
void ex(RunLoopState& state, std::string_view line) { ASSERT_TRUE(execute_loop_ex_command(state, parse_ex_command(line))); }

TEST(NormalActions, UndoAndRedoKeepEveryWindowOnItsText) {
    // The second window looks at "three"; an edit above it is undone and redone under it.
    auto made = make_state({"one\ntwo\nthree\n", "other"}, {{0, 0}, {0, 8, 2}, {1, 2}});
    RunLoopState& state = *made->state;
    core::Buffer& buffer = state.buffers[0];
    buffer.replace_text_range(0, 0, "zero\n");
    buffer.replace_text_range(0, 0, "minus\n");
    window(state, 1).cursor.byte = 19;  // still on "three"
    window(state, 1).viewport_scroll_top = 4;

    run(state, ActionKind::Undo);
    EXPECT_EQ(text(state), "zero\none\ntwo\nthree\n");
    // Undoing "minus\n" takes away 6 bytes and one line above the window: 19 - 6 = 13 for the
    // cursor, and 4 - 1 = 3 for the top line.
    EXPECT_EQ(window(state, 1).cursor.byte, 13u);
    EXPECT_EQ(window(state, 1).viewport_scroll_top, 3u);

    // A count larger than the history stops at the oldest state.
    run(state, ActionKind::Undo, 50);
    EXPECT_EQ(text(state), "one\ntwo\nthree\n");
    // Only one step was left, the 5 bytes of "zero\n", so the cursor goes from 13 to 8, where the
    // test's layout first put it.
    EXPECT_EQ(window(state, 1).cursor.byte, 8u);
    EXPECT_EQ(window(state, 1).viewport_scroll_top, 2u);
    EXPECT_EQ(window(state, 0).cursor.byte, 0u);

    run(state, ActionKind::Redo, 2);
    EXPECT_EQ(text(state), "minus\nzero\none\ntwo\nthree\n");
    // Reads the text at the cursor instead of comparing a byte number, which shows directly that
    // two redone steps carried the window along with its word.
    EXPECT_EQ(buffer.text_range(window(state, 1).cursor.byte, window(state, 1).cursor.byte + 5), "three");
    EXPECT_EQ(window(state, 1).viewport_scroll_top, 4u);

    // A window on another buffer is not touched, and undo never becomes the last change.
    EXPECT_EQ(window(state, 2).cursor.byte, 2u);
    EXPECT_TRUE(apply_normal_action(state, Action::plain(ActionKind::Undo), std::nullopt).skip_change_record);
}

TEST(NormalActions, UndoCarriesTheLastVisualSelection) {
    auto made = make_state({"abc\ndef\n"}, {{0, 0}});
    RunLoopState& state = *made->state;
    state.buffers[0].replace_text_range(0, 0, "xx");
    // In "xxabc\ndef\n" bytes 6 to 8 are "def". The undo removes the two bytes in front, so both
    // ends must move back by 2, to 4 and 6.
    state.last_visual_selection = LastVisualSelection{state.buffers[0].id(), 6, 8, state.buffers[0].version(), Mode::Visual};
    run(state, ActionKind::Undo);
    EXPECT_EQ(state.last_visual_selection->anchor, 4u);
    EXPECT_EQ(state.last_visual_selection->cursor, 6u);
    // The selection is tied to a buffer version, so moving its ends is not enough: it must also
    // carry the version that the undo produced.
    EXPECT_EQ(state.last_visual_selection->buffer_version, state.buffers[0].version());
}

TEST(NormalActions, SingleKeyEditsWithCounts) {
    struct Case {
        ActionKind kind;
        std::optional<std::uint64_t> count;
        std::string before;
        std::uint64_t cursor;
        std::string after;
    };
    // For a join the count is the number of lines, so 3 makes two joins and drops the indentation
    // of "  two". Counts that are too large stop at the last line for joins and indents, and at
    // the line's end for case changes. Toggling 5 characters of "abc Def" counts the space, so it
    // reaches the D.
    const std::vector<Case> cases = {
        {ActionKind::JoinLines, std::nullopt, "one\ntwo\nthree\nfour", 0, "one two\nthree\nfour"},
        {ActionKind::JoinLines, 3, "one\n  two\nthree\nfour", 0, "one two three\nfour"},
        {ActionKind::JoinLines, 9, "one\ntwo", 0, "one two"},
        {ActionKind::ToggleCase, std::nullopt, "abc Def", 0, "Abc Def"},
        {ActionKind::ToggleCase, 5, "abc Def", 0, "ABC def"},
        {ActionKind::ToggleCase, 99, "ab\ncd", 0, "AB\ncd"},
        {ActionKind::DeleteCharForward, 2, "abcd", 1, "ad"},
        {ActionKind::DeleteToLineEnd, std::nullopt, "abcd\nef", 2, "ab\nef"},
        {ActionKind::IndentLines, 3, "a\nb\nc", 2, "a\n  b\n  c"},
    };
    for (const Case& c : cases) {
        // Each case gets its own editor, so no text, register or mode carries over from the one
        // before.
        auto made = make_state({c.before}, {{0, c.cursor}});
        RunLoopState& state = *made->state;
        // Fixes the width of one indent step at two spaces, which is what the IndentLines case
        // expects.
        state.settings.tab_width = 2;
        run(state, c.kind, c.count);
        EXPECT_EQ(text(state), c.after) << action_description(Action::plain(c.kind), {}) << " " << c.before;
        EXPECT_EQ(state.mode, Mode::Normal);
    }
}

TEST(NormalActions, YankLineHandsBackTheYankAndChangeLineEntersInsert) {
    auto made = make_state({"one\ntwo\nthree"}, {{0, 0}});
    RunLoopState& state = *made->state;
    // Count 2 takes the cursor's line and the next one. The result hands the yank back to the
    // caller, while the chosen register already holds the text, including the line break after
    // "two".
    const auto yank = apply_normal_action(state, Action::plain(ActionKind::YankLine), 2, RegisterChoice{U'q'}).yank;
    ASSERT_TRUE(yank);
    EXPECT_EQ(core::read_register(state.registers, U'q').text, "one\ntwo\n");
    run(state, ActionKind::ChangeLine);
    EXPECT_EQ(state.mode, Mode::Insert);
    // The line is emptied but its line break stays, so the lines below keep their numbers and
    // Insert mode starts on an empty first line.
    EXPECT_EQ(text(state), "\ntwo\nthree");
}

TEST(NormalActions, RefusalsChangeNothing) {
    struct Case {
        ActionKind kind;
        std::string message;
    };
    const std::vector<Case> cases = {
        {ActionKind::DebugContinue, "E: no debug session is active"},
        {ActionKind::ReturnFromDefinition, "E: definition jump stack is empty"},
    };
    for (const Case& c : cases) {
        auto made = make_state({"text\nmore"}, {{0, 2}});
        RunLoopState& state = *made->state;
        // An unchanged version shows that no edit took place at all, which is stronger than
        // finding the same text afterwards.
        const std::uint64_t version = state.buffers[0].version();
        run(state, c.kind);
        EXPECT_EQ(state.status_message, c.message);
        EXPECT_EQ(state.mode, Mode::Normal);
        EXPECT_EQ(state.buffers[0].version(), version);
        EXPECT_EQ(window(state, 0).cursor.byte, 2u);
    }
}

TEST(NormalActions, SwitchesAndTheirStatusTexts) {
    auto made = make_state({"# title", "x = 1"}, {{0, 0}});
    RunLoopState& state = *made->state;
    // The buffers have no path yet, so their languages are set by hand. The first toggle can then
    // fail only for the missing file, and the second only for the language.
    state.buffers[0].set_buffer_language(core::Language::Markdown);
    state.buffers[1].set_buffer_language(core::Language::Toml);
    run(state, ActionKind::ToggleMarkdownRenderer);
    EXPECT_EQ(state.status_message, "Markdown renderer requires a saved Markdown file");
    run(state, ActionKind::NextBuffer);
    run(state, ActionKind::ToggleMarkdownRenderer);
    EXPECT_EQ(state.status_message, "Markdown renderer is only available for Markdown buffers");

    // The process id keeps test programs running at the same time from using each other's file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("nembra-md-" + std::to_string(platform::current_process_id()) + ".md");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // renderer is switched on.
    std::ofstream(file) << "# title\n";
    state.buffers[0].path = file;
    run(state, ActionKind::PreviousBuffer);
    run(state, ActionKind::ToggleMarkdownRenderer);
    EXPECT_EQ(state.status_message, "Markdown renderer: Enabled");
    // The set holds canonical paths, so different names of one file meet in one entry. `canonical`
    // needs an existing file, which is why the file is deleted only after rendering has been
    // switched off again.
    EXPECT_TRUE(state.markdown_rendered.files.contains(std::filesystem::canonical(file).string()));
    // The same file under another name is rendered too.
    const auto link = file.string() + ".link.md";
    std::filesystem::create_symlink(file, link);
    core::Buffer other("# title\n");
    other.path = link;
    EXPECT_TRUE(is_markdown_rendered_file(state.markdown_rendered, other));
    std::filesystem::remove(link);
    run(state, ActionKind::ToggleMarkdownRenderer);
    EXPECT_EQ(state.status_message, "Markdown renderer: Disabled");
    EXPECT_TRUE(state.markdown_rendered.files.empty());
    std::filesystem::remove(file);

    run(state, ActionKind::ToggleDiagnosticTooltips);
    EXPECT_EQ(state.status_message, "Automatic diagnostic tooltips: Disabled");
    // The starting value is read first, so the expected message is the opposite of whatever the
    // default is.
    const bool hints = state.inlay_hints_enabled;
    run(state, ActionKind::ToggleInlayHints);
    EXPECT_EQ(state.status_message, hints ? "LSP inlay hints: Disabled" : "LSP inlay hints: Enabled");
    const bool wrap = state.soft_wrap;
    run(state, ActionKind::ToggleLineWrap);
    EXPECT_NE(state.soft_wrap, wrap);
    run(state, ActionKind::ToggleLineNumberMode);
    EXPECT_EQ(state.settings.line_number_mode, LineNumberMode::Relative);
}

TEST(NormalActions, FormattingRequestsAndTheFormatOnSaveSwitch) {
    auto made = make_state({"text\n"}, {{0, 0}});
    RunLoopState& state = *made->state;
    // The switch needs no formatter; its value is remembered as the override.
    run(state, ActionKind::ToggleFormatOnSave);
    EXPECT_EQ(state.status_message, "Format on save: Enabled");
    EXPECT_TRUE(state.settings.format_on_save);
    EXPECT_EQ(state.remembered.ui_state.format_on_save, true);
    // The typed command flips the same setting as the action: on by the action, off by this line.
    // Both ways also update the remembered value.
    EXPECT_EQ(execute_command_line(state, "format-on-save"), LoopControl::Continue);
    EXPECT_EQ(state.status_message, "Format on save: Disabled");
    EXPECT_EQ(state.remembered.ui_state.format_on_save, false);
    // A buffer without a known file type is refused before any formatter is asked.
    run(state, ActionKind::FormatBuffer);
    EXPECT_EQ(state.status_message, "Could not format: buffer filetype is unknown");
    execute_command_line(state, "format-line");
    EXPECT_EQ(state.status_message, "Could not format: buffer filetype is unknown");
    // The file name alone is enough to find the type, as no language is set on the buffer. The
    // check ends at the queued request and does not wait for formatted text.
    state.buffers[0].path = "/x/notes.rs";
    run(state, ActionKind::FormatCurrentLine);
    EXPECT_EQ(state.status_message, "Formatting queued: rust (rustfmt)");
}

TEST(NormalActions, VisualEntryAndReselectStayWithTheirBuffer) {
    auto made = make_state({"abcdef", "other"}, {{0, 2}});
    RunLoopState& state = *made->state;
    run(state, ActionKind::EnterVisualBlock);
    EXPECT_EQ(state.mode, Mode::VisualBlock);
    EXPECT_EQ(state.visual.anchor, 2u);

    // Visual mode is left by hand, and the mode and the anchor have to be cleared together so that
    // the reselect below starts from plain Normal mode.
    state.mode = Mode::Normal;
    state.visual.anchor.reset();
    // The cursor end, 40, lies far beyond the six-byte text on purpose, while the version is
    // current. The reselect must therefore accept the selection and pull that end back to byte 5.
    state.last_visual_selection = LastVisualSelection{state.buffers[0].id(), 1, 40, state.buffers[0].version(), Mode::VisualLine};
    run(state, ActionKind::NextBuffer);
    run(state, ActionKind::ReselectVisual);  // another buffer: nothing
    EXPECT_EQ(state.mode, Mode::Normal);
    run(state, ActionKind::PreviousBuffer);
    run(state, ActionKind::ReselectVisual);
    EXPECT_EQ(state.mode, Mode::VisualLine);
    EXPECT_EQ(state.visual.anchor, 1u);
    EXPECT_EQ(window(state, 0).cursor.byte, 5u);  // clamped onto the last character
}

TEST(NormalActions, WindowPlacementsAndBufferCycling) {
    std::string lines;
    for (int i = 0; i < 30; ++i) lines += "  line\n";
    auto made = make_state({lines, "b", "c"}, {{0, 0, 5}});
    RunLoopState& state = *made->state;
    state.focused_pane_rect = {0, 0, 40, 10};
    run(state, ActionKind::CursorToWindowBottom, 100);  // never above the top line
    EXPECT_EQ(state.buffers[0].byte_to_line(window(state, 0).cursor.byte), 5u);
    run(state, ActionKind::CursorToWindowBottom, 2);
    EXPECT_EQ(state.buffers[0].byte_to_line(window(state, 0).cursor.byte), 13u);
    // Each line begins with two spaces, so column 2 shows that the cursor lands on the first
    // character that is not blank.
    EXPECT_EQ(core::cursor_line_col(window(state, 0).cursor, state.buffers[0]).col, 2u);
    run(state, ActionKind::CursorToWindowMiddle);
    EXPECT_EQ(state.buffers[0].byte_to_line(window(state, 0).cursor.byte), 9u);

    run(state, ActionKind::ScrollPageDown);
    // A page is the pane's full ten rows here: the top goes from 5 to 15 and the cursor from 9 to
    // 19, keeping its row in the window.
    EXPECT_EQ(window(state, 0).viewport_scroll_top, 15u);
    EXPECT_EQ(state.buffers[0].byte_to_line(window(state, 0).cursor.byte), 19u);

    // Cycling wraps at both ends: back from buffer 0 is the last buffer, and forward from there is
    // buffer 0 again. The window returns to the start of the text, not to its earlier scroll
    // position.
    run(state, ActionKind::PreviousBuffer);
    EXPECT_EQ(window(state, 0).buffer_id, state.buffers[2].id());
    run(state, ActionKind::NextBuffer);
    EXPECT_EQ(window(state, 0).buffer_id, state.buffers[0].id());
    EXPECT_EQ(window(state, 0).viewport_scroll_top, 0u);
    EXPECT_EQ(window(state, 0).cursor.byte, 0u);
}

TEST(NormalActions, TypedStateIsTakenAsEachActionNeeds) {
    auto made = make_state({"abcdef"}, {{0, 0}});
    RunLoopState& state = *made->state;
    NormalPendingState pending;
    pending.pending_operator = Operator::Delete;
    pending.count = 3;
    // This form takes the pending state by reference and changes it according to the action, so
    // the checks read `pending` itself.
    apply_normal_action(state, Action::plain(ActionKind::RepeatSearch), pending);
    EXPECT_EQ(pending.pending_operator, Operator::Delete);  // a search repeat leaves the delete pending
    EXPECT_EQ(pending.count, 3u);

    // x: the operator is dropped, the register and the plain count are used.
    pending.operator_count = 5;
    pending.selected_register = RegisterChoice{U'k'};
    apply_normal_action(state, Action::plain(ActionKind::DeleteCharForward), pending);
    // The whole typed state is used up, including the operator that the action did not want, so
    // nothing leaks into the next key.
    EXPECT_EQ(pending, NormalPendingState{});
    EXPECT_EQ(text(state), "def");
    EXPECT_EQ(core::read_register(state.registers, U'k').text, "abc");
}

TEST(NormalActions, RepeatLastChangeQueuesTheKeysWithTheNewCount) {
    auto made = make_state({"a b c d e f"}, {{0, 0}});
    RunLoopState& state = *made->state;
    run(state, ActionKind::RepeatLastChange);  // nothing recorded yet
    EXPECT_TRUE(state.synthetic_input.empty());

    // "3dw" with the count before the operator, then a pasted text after the keys.
    state.change_recorder.last_change =
        ChangeRecord{KeyStroke::ch(U'3'), KeyStroke::ch(U'd'), KeyStroke::ch(U'w'), std::string("x")};
    // The new count replaces the recorded one instead of multiplying it. The 3 is dropped and 12
    // is typed as two digits, so the queue holds 1, 2, d, w and the pasted text: five entries.
    run(state, ActionKind::RepeatLastChange, 12);
    std::vector<SyntheticInput> queued(state.synthetic_input.begin(), state.synthetic_input.end());
    // Fatal on purpose, because the lines below index into the vector.
    ASSERT_EQ(queued.size(), 5u);
    EXPECT_EQ(std::get<KeyStroke>(queued[0].input), KeyStroke::ch(U'1'));
    EXPECT_EQ(std::get<KeyStroke>(queued[1].input), KeyStroke::ch(U'2'));
    EXPECT_EQ(std::get<KeyStroke>(queued[2].input), KeyStroke::ch(U'd'));
    EXPECT_EQ(std::get<std::string>(queued[4].input), "x");
    for (const SyntheticInput& input : queued) {
        // All entries of one replay share the sequence number that was current when they were
        // queued; the counter then moves on to 1.
        EXPECT_EQ(input.sequence, 0u);
        EXPECT_FALSE(input.surface);
    }
    EXPECT_EQ(state.synthetic_sequence, 1u);
    EXPECT_TRUE(state.replaying_change);
    // The action only queues the input. The text stays as it was until the loop works through the
    // queue.
    EXPECT_EQ(text(state), "a b c d e f");
}

TEST(LoopExCommands, SyntaxIsRememberedByFileName) {
    auto made = make_state({"fn main() {}", "x", "y"}, {{0, 0}});
    RunLoopState& state = *made->state;
    nembra::testing::TempDir state_dir;
    // Set before the first command, so that whatever the syntax command stores goes to the
    // temporary directory and not to the user's own state.
    state.state_dir = state_dir.path();
    // Buffers 0 and 1 share a file name in different directories, while 2 shares only the
    // directory with 0. The later checks thus show that the name alone is the key.
    state.buffers[0].path = "/work/a/notes.txt";
    state.buffers[1].path = "/elsewhere/notes.txt";
    state.buffers[2].path = "/work/a/other.txt";

    ex(state, "syntax");
    EXPECT_EQ(state.status_message, "Syntax: text (automatic for notes.txt)");
    ex(state, "syntax rust");
    EXPECT_EQ(state.status_message, "Syntax set to Rust for notes.txt");
    EXPECT_EQ(state.buffers[0].language(), core::Language::Rust);
    EXPECT_EQ(state.buffers[1].language(), core::Language::Rust);
    EXPECT_EQ(state.buffers[2].language(), core::Language::PlainText);
    ex(state, "syntax");
    EXPECT_EQ(state.status_message, "Syntax: Rust (remembered for notes.txt)");

    ex(state, "syntax auto");
    EXPECT_EQ(state.status_message, "Syntax detection restored for notes.txt");
    EXPECT_FALSE(state.syntax_overrides.contains("notes.txt"));
    // Dropping the entry also runs detection again for the other open buffer of that name, so its
    // Rust setting does not linger.
    EXPECT_EQ(state.buffers[1].language(), core::Language::PlainText);
    ex(state, "syntax");
    EXPECT_EQ(state.status_message, "Syntax: text (automatic for notes.txt)");

    state.buffers[0].path.reset();
    // "text" is a valid language, so the refusal comes from the missing file name, and nothing may
    // be stored for it.
    ex(state, "syntax text");
    EXPECT_EQ(state.status_message, "E: cannot remember syntax for an unnamed buffer");
    EXPECT_TRUE(state.syntax_overrides.empty());
}

TEST(LoopExCommands, EolConvertsKeepingEveryWindowsPlace) {
    auto made = make_state({"ab\ncd\nef"}, {{0, 4, 0}, {0, 7, 2}});
    RunLoopState& state = *made->state;
    ex(state, "eol crlf");
    EXPECT_EQ(state.status_message, "Converted line endings to CRLF");
    EXPECT_EQ(text(state), "ab\r\ncd\r\nef");
    EXPECT_TRUE(state.buffers[0].modified);
    // Bytes shift when each break grows by one: the d moves from 4 to 5 and the f from 7 to 9.
    // Line and column stay the same, so they are compared instead. The extra parentheses keep the
    // macro from splitting the braces at the comma.
    EXPECT_EQ(core::cursor_line_col(window(state, 0).cursor, state.buffers[0]), (core::LineCol{1, 1}));
    EXPECT_EQ(core::cursor_line_col(window(state, 1).cursor, state.buffers[0]), (core::LineCol{2, 1}));
    EXPECT_EQ(window(state, 1).viewport_scroll_top, 2u);

    // The text already has these breaks, so nothing is converted and the message is the same as
    // for a plain query.
    ex(state, "eol crlf");
    EXPECT_EQ(state.status_message, "Line endings: CRLF");
    ex(state, "eol");
    EXPECT_EQ(state.status_message, "Line endings: CRLF");

    // The conversion is one undo step, however many breaks it changed, and the cursor goes back
    // from byte 5 to 4.
    run(state, ActionKind::Undo);  // one step back to LF
    EXPECT_EQ(text(state), "ab\ncd\nef");
    EXPECT_EQ(window(state, 0).cursor.byte, 4u);

    // The toggle action on a text without line breaks changes only the setting.
    auto made_single = make_state({"abc"}, {{0, 0}});
    RunLoopState& single = *made_single->state;
    run(single, ActionKind::ToggleLineEnding);
    EXPECT_EQ(single.status_message, "Line endings: CRLF");
    EXPECT_EQ(single.buffers[0].line_ending, core::LineEnding::Crlf);
}

TEST(LoopExCommands, OtherCommandsGoToTheGeneralExecutor) {
    auto made = make_state({"abc"}, {{0, 0}});
    RunLoopState& state = *made->state;
    // The command counts as taken even though it refuses to run; otherwise the helper's assertion
    // would fail.
    ex(state, "grammar");  // an AI text action needs the selection of a Visual mode
    EXPECT_EQ(state.status_message, "grammar correction requires a Visual or Visual Line selection");
    ex(state, "clarity");
    EXPECT_EQ(state.status_message, "clarity suggestion requires a Visual or Visual Line selection");
    ASSERT_TRUE(execute_loop_ex_command(state, parse_ex_command("grammar"), true));  // without a saved selection
    EXPECT_EQ(state.status_message, "grammar correction requires a Visual or Visual Line selection");
    // Cleared so that the last check proves that neither command below left a message. A false
    // return must have no effect, because the line then goes on to the general executor. An
    // unknown language name is passed on in the same way.
    state.status_message.reset();
    EXPECT_FALSE(execute_loop_ex_command(state, parse_ex_command("w")));
    EXPECT_FALSE(execute_loop_ex_command(state, parse_ex_command("syntax klingon")));
    EXPECT_FALSE(state.status_message);
}

TEST(LoopExCommands, AliasesRunLoopCommandsAndQuit) {
    auto made = make_state({"a\nb"}, {{0, 0}, {0, 2}});
    RunLoopState& state = *made->state;
    state.aliases = {"eol crlf", "q", "lsp restart"};
    // The alias number is an index into the list above. This first one also marks the buffer as
    // modified, which the quit question further down depends on.
    EXPECT_FALSE(apply_normal_action(state, Action::alias(0), std::nullopt).quit);
    EXPECT_EQ(text(state), "a\r\nb");
    EXPECT_FALSE(apply_normal_action(state, Action::alias(7), std::nullopt).quit);  // past the end
    state.status_message.reset();
    EXPECT_FALSE(apply_normal_action(state, Action::alias(2), std::nullopt).quit);  // nothing from an alias
    EXPECT_FALSE(state.status_message);

    // Quitting over unsaved text asks; without it one of two windows closes, then the loop ends.
    EXPECT_FALSE(apply_normal_action(state, Action::alias(1), std::nullopt).quit);
    EXPECT_TRUE(state.unsaved_quit_question);
    EXPECT_EQ(core::leaf_count(state.layout), 2u);
    // The question is dropped without an answer and the buffer is marked as saved by hand, so the
    // next quit has nothing to ask about.
    state.unsaved_quit_question.reset();
    state.buffers[0].modified = false;
    EXPECT_FALSE(apply_normal_action(state, Action::alias(1), std::nullopt).quit);
    EXPECT_EQ(core::leaf_count(state.layout), 1u);
    // Closing and quitting differ on the last window: close refuses with a message, while quit
    // ends the loop.
    apply_action(state, Action::plain(ActionKind::CloseWindow), std::nullopt);
    EXPECT_EQ(state.status_message, "E444: cannot close last window");
    EXPECT_TRUE(apply_normal_action(state, Action::plain(ActionKind::QuitWindow), std::nullopt).quit);
}

TEST(NormalActions, WordSearchAndRepeats) {
    auto made = make_state({"foo bar foo baz foo"}, {{0, 0}});
    RunLoopState& state = *made->state;
    run(state, ActionKind::RepeatSearch);
    EXPECT_EQ(state.status_message, "E35: No previous regular expression");
    // A repeat without an earlier pattern must not ask for the view to move; a successful jump
    // requests centring if its target is off screen.
    EXPECT_EQ(state.view_request, ViewRequest::None);
    run(state, ActionKind::SearchWordForward);
    // The word "foo" stands at bytes 0, 8 and 16. The search skips the one under the cursor and
    // lands on 8, the repeat goes on to 16, and the reverse repeat comes back to 8.
    EXPECT_EQ(window(state, 0).cursor.byte, 8u);
    EXPECT_EQ(state.view_request, ViewRequest::CentreIfOffscreen);
    run(state, ActionKind::RepeatSearch);
    EXPECT_EQ(window(state, 0).cursor.byte, 16u);
    run(state, ActionKind::RepeatSearchReverse);
    EXPECT_EQ(window(state, 0).cursor.byte, 8u);
}

}  // namespace
}  // namespace nembra::app

namespace nembra::app {
namespace {

// A file that cannot be opened gives an empty string, just like an empty file, so callers compare
// with text that is not empty.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(LoopExCommands, ConfigDumpNeverReplacesUnasked) {
    const auto dir = std::filesystem::temp_directory_path() / ("nembra-dump-" + std::to_string(platform::current_process_id()));
    // Clears what an earlier run with the same process id may have left, as the first write has to
    // find no file.
    std::filesystem::remove_all(dir);
    const auto path = dir / "nembra" / "config.toml";

    // Neither parent directory exists yet, so the write has to create them. The last argument says
    // whether an existing file may be replaced.
    auto first = write_config_dump(path, "a = 1\n", false);
    ASSERT_TRUE(first);
    EXPECT_TRUE(std::holds_alternative<ConfigDumpWritten>(*first));
    auto second = write_config_dump(path, "b = 2\n", false);
    ASSERT_TRUE(second);
    // Finding a file is a normal result with its own type, not an error, so a caller can tell it
    // from a failed write and ask the user.
    EXPECT_TRUE(std::holds_alternative<ConfigDumpPresent>(*second));
    EXPECT_EQ(read_file(path), "a = 1\n");
    ASSERT_TRUE(write_config_dump(path, "b = 2\n", true));
    EXPECT_EQ(read_file(path), "b = 2\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);  // no leftovers
    std::filesystem::remove_all(dir);

    // ":config" opens an existing file unchanged in the focused window, keeping the window's id.
    std::filesystem::create_directories(dir / "nembra");
    std::ofstream(path) << "theme = \"dark\"\n";
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    // XDG_CONFIG_HOME already points at the test directory, so the command resolves to `path` and
    // not to the user's real configuration.
    auto made_opened = make_state({"scratch"}, {{0, 0}});
    RunLoopState& opened = *made_opened->state;
    const core::WindowId id = window(opened, 0).id;
    ex(opened, "config");
    EXPECT_EQ(opened.status_message, "Editing configuration in " + path.string());
    EXPECT_EQ(window(opened, 0).id, id);
    // The window now shows a different buffer, so the text is looked up through the window instead
    // of through buffer 0.
    EXPECT_EQ(core::fmt_buffer_text(*buffer_shown(opened, window(opened, 0))), "theme = \"dark\"\n");
    EXPECT_EQ(read_file(path), "theme = \"dark\"\n");

    // Without a file there, the documented configuration is written first and then shown.
    std::filesystem::remove(path);
    opened.config_dump_text = "# documented\n";
    ex(opened, "config");
    EXPECT_EQ(read_file(path), "# documented\n");

    // ":config-dump" over an existing file only asks; the answer decides.
    std::ofstream(path) << "mine = 1\n";
    // Narrowed to the owner before the dump, so the check after the replacement can tell whether
    // the new file took over the old one's permissions.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    opened.status_message.reset();
    ex(opened, "config-dump");
    // The open question is the stored path itself: set while waiting for an answer, empty once it
    // is decided.
    EXPECT_EQ(opened.overwrite_config_prompt, path);
    EXPECT_FALSE(opened.status_message) << *opened.status_message;
    EXPECT_EQ(read_file(path), "mine = 1\n");
    // Other keys are swallowed while the question is open, so they do not reach the editor as
    // commands.
    EXPECT_EQ(overwrite_config_key(opened, opened, tui::KeyEvent::chr(U'x')), PromptKeyResult::Handled);
    EXPECT_EQ(opened.overwrite_config_prompt, path);  // any other key leaves it open
    overwrite_config_key(opened, opened, tui::KeyEvent::chr(U'n'));
    EXPECT_EQ(opened.status_message, "Configuration dump cancelled");
    EXPECT_EQ(read_file(path), "mine = 1\n");
    // The "n" closed the question, so the command has to ask again. This time a capital Y typed
    // with Shift counts as yes.
    ex(opened, "config-dump");
    overwrite_config_key(opened, opened, tui::KeyEvent::chr(U'Y', tui::modifier::Shift));
    EXPECT_FALSE(opened.overwrite_config_prompt);
    EXPECT_EQ(opened.status_message, "Wrote documented configuration to " + path.string());
    EXPECT_EQ(read_file(path), "# documented\n");
    // A private file stays private.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::remove_all(dir);
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace nembra::app

namespace nembra::app {
namespace {

TEST(LoopWiring, BoundActionsAndColonLinesReachTheLoopsOwnHandlers) {
    auto made = make_state({"abc\n"}, {{0, 0}, {0, 2}});
    RunLoopState& state = *made->state;
    nembra::testing::TempDir state_dir;
    state.state_dir = state_dir.path();
    state.buffers[0].path = "/x/notes.txt";
    state.buffers[0].replace_text_range(0, 0, "zz\n");
    // Set by hand after the direct edit: "zz\n" pushes the c from byte 2 to 5, and the undo has to
    // bring the cursor back to 2.
    window(state, 1).cursor.byte = 5;
    // Uses the loop's own entry points, `apply_action` and `execute_command_line`, where the
    // helpers above call the handlers directly. It shows that both routes get there and let the
    // loop go on.
    EXPECT_EQ(apply_action(state, Action::plain(ActionKind::Undo), std::nullopt), LoopControl::Continue);
    EXPECT_EQ(text(state), "abc\n");
    EXPECT_EQ(window(state, 1).cursor.byte, 2u);
    EXPECT_EQ(execute_command_line(state, "syntax rust"), LoopControl::Continue);
    EXPECT_EQ(state.status_message, "Syntax set to Rust for notes.txt");
}

}  // namespace
}  // namespace nembra::app

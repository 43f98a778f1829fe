#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/src/editor/ai_text_state.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/save_queues.hpp"
#include "app/src/editor/scopes.hpp"
#include "app/src/explorer/workspaces_view.hpp"
#include "app/src/loop/drains.hpp"
#include "app/src/loop/input_dispatch.hpp"
#include "app/src/loop/question_table.hpp"
#include "app/src/loop/run_loop.hpp"
#include "app/src/questions/discard_hunk_prompt.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "app/tests/save_fixture.hpp"
#include "core/src/layout.hpp"
#include "core/src/syntax.hpp"
#include "core/src/window.hpp"
#include "platform/src/line_break.hpp"
#include "tui/src/input_decoder.hpp"

namespace nembra::app {
namespace {

using tui::KeyCode;
using tui::KeyEvent;
namespace modifier = tui::modifier;

KeyEvent ctrl_c() { return KeyEvent::chr(U'c', modifier::Control); }

TEST(RunLoopSetUp, ViewSwitchesStartFromTheConfiguration) {
    for (bool on : {false, true}) {
        RunLoopStartup startup = startup_with("x");
        startup.config.diagnostic_tooltips = on;
        startup.config.lsp_inlay_hints = !on;
        HeadlessTerminal terminal{platform::ConsoleSize{40, 10}};
        ManualClock clock;
        auto state = set_up_run_loop(std::move(startup), terminal, clock);
        ASSERT_TRUE(state.has_value());
        EXPECT_EQ((*state)->diagnostic_tooltips, on);
        EXPECT_EQ((*state)->inlay_hints_enabled, !on);
    }
}

TEST(RunLoopTurn, InsertTypingChangesTheBufferAndTheCursorShapeFollowsTheMode) {
    Editor editor;
    editor.turn();
    EXPECT_NE(editor.row(0).find("hello"), std::string::npos);
    EXPECT_EQ(editor.terminal.last_cursor_style(), tui::CursorStyle::Block);
    editor.type("jix");
    editor.turn();
    EXPECT_EQ(editor.state->mode, Mode::Insert);
    EXPECT_EQ(editor.terminal.last_cursor_style(), tui::CursorStyle::Bar);
    editor.feed({KeyEvent::key(KeyCode::Enter), KeyEvent::key(KeyCode::Tab), KeyEvent::chr(U'y'),
                 KeyEvent::key(KeyCode::Backspace), KeyEvent::key(KeyCode::Esc)});
    editor.turn();
    EXPECT_EQ(editor.text(), "hello\nx\n  world\n");
    EXPECT_EQ(editor.terminal.last_cursor_style(), tui::CursorStyle::Block);
    EXPECT_NE(editor.row(2).find("  world"), std::string::npos);
    EXPECT_TRUE(editor.buffer().modified);
    // One Insert session is one undo step.
    editor.type("u");
    EXPECT_EQ(editor.text(), "hello\nworld\n");
}

// The frame that shows a key is drawn with the tree edited to it; the reparse runs once that
// frame is out and wakes the loop for the next one.
TEST(RunLoopTurn, AKeyIsDrawnBeforeItsReparseAndTheReparsedTreeIsDrawnNext) {
    Editor editor("int a;\n");
    core::Buffer& buffer = editor.buffer();
    buffer.syntax_parse_budget.reset();  // every parse here and whole: the test sees no worker
    buffer.set_buffer_language(core::Language::Cpp);
    editor.turn();
    editor.type("Aint b;");
    EXPECT_TRUE(buffer.syntax_batch_open());
    const std::uint64_t generation = buffer.syntax_generation();
    while (editor.state->wakeup->drain()) {
    }
    editor.turn();
    EXPECT_NE(editor.row(0).find("int a;int b;"), std::string::npos);
    EXPECT_FALSE(buffer.syntax_batch_open());
    EXPECT_NE(buffer.syntax_generation(), generation);
    EXPECT_TRUE(editor.state->wakeup->drain());
    auto tree_text = [](const core::SyntaxTree& tree) {
        char* printed = ts_node_string(ts_tree_root_node(tree.main_tree()));
        std::string text = printed;
        std::free(printed);
        return text;
    };
    auto fresh = core::new_syntax_tree(core::Language::Cpp, buffer.chunks());
    ASSERT_TRUE(fresh && buffer.syntax());
    EXPECT_EQ(tree_text(*buffer.syntax()), tree_text(*fresh));
}

// The tree waits for the frame after each key: a closing brace typed, or replayed by a repeat,
// still finds its bracket in a tree reparsed to it.
TEST(RunLoopTurn, ClosingBracesReindentWhileTheTreeWaitsForTheFrame) {
    Editor editor("fn f() {\n  if a {\n    x();\n");
    editor.buffer().syntax_parse_budget.reset();
    editor.buffer().set_buffer_language(core::Language::Rust);
    editor.keys("jjo}<Esc>.");
    for (int turn = 0; turn < 10; ++turn) editor.turn();  // the repeat's keys arrive a turn each
    EXPECT_EQ(editor.text(), "fn f() {\n  if a {\n    x();\n  }\n}\n");
}

TEST(RunLoopTurn, AppendOpenLineAndMotions) {
    Editor editor("ab\ncd\n");
    editor.type("a1\033A2\033jo3\033kkO4\033");
    EXPECT_EQ(editor.text(), "4\na1b2\ncd\n3\n");
    editor.feed({KeyEvent::key(KeyCode::Down), KeyEvent::key(KeyCode::Right)});
    core::Cursor cursor = core::layout_leaves(editor.state->layout)[0]->cursor;
    EXPECT_EQ(cursor.byte.value(), 3u);
}

// Insert mode reaches the place after a line's last grapheme, where typing appends; another
// window on the same buffer keeps its cursor on a grapheme.
TEST(RunLoopTurn, InsertEndAndRightReachTheLineEnd) {
    Editor editor("abc\nxyz\n");
    editor.ex("vsp");
    editor.keys("$");
    editor.keys("<C-h>i<End>X<Esc>");
    EXPECT_EQ(editor.text(), "abcX\nxyz\n");
    editor.keys("j0i<Right><Right><Right>Z<Right>!");
    EXPECT_EQ(editor.text(), "abcX\nxyzZ!\n");
    EXPECT_EQ(editor.focused().cursor.byte, editor.buffer().line_to_byte(core::LineIndex{1}) + 5);
    editor.turn();
    ASSERT_TRUE(editor.terminal.last_cursor());
    EXPECT_EQ(editor.terminal.last_cursor()->x, editor.row(1).find("xyzZ!") + 5);
    editor.keys("<Esc><C-l>");
    EXPECT_EQ(editor.focused().cursor.byte.value(), 2u) << "on the c, as it was";
}

// Whole key sequences through the loop's key path: counts, operators, Visual mode, undo and
// the repeat of the last change, which comes back through the synthetic queue.
TEST(RunLoopTurn, ModeKeySequences) {
    struct Case {
        const char* keys;
        const char* text;
    };
    const Case cases[] = {
        {"2x", "llo one two\n"},
        {"dw", "one two\n"},
        {"wdw.", "hello \n"},
        {"vlld", "lo one two\n"},
        {"Vd", ""},
        {"xxu", "ello one two\n"},
        {"A!\033.", "hello one two!!\n"},
        {"ciwx\033w.", "x x two\n"},
        // The empty line after the last line break is no line to indent.
        {"Vj>", "  hello one two\n"},
        {"j>>", "hello one two\n"},
    };
    for (const Case& c : cases) {
        Editor editor("hello one two\n");
        editor.type(c.keys);
        while (!editor.state->synthetic_input.empty()) editor.turn();
        EXPECT_EQ(editor.text(), c.text) << c.keys;
        EXPECT_EQ(editor.state->mode, Mode::Normal) << c.keys;
    }
}

TEST(RunLoopTurn, SearchSubstituteAndYankFollowUp) {
    Editor editor("one two\ntwo one\n");
    editor.type("/two");
    editor.turn();
    EXPECT_NE(editor.row(9).find("/two"), std::string::npos);
    EXPECT_FALSE(editor.state->search_matches.empty());
    editor.feed({KeyEvent::key(KeyCode::Enter)});
    auto cursor = [&] { return core::layout_leaves(editor.state->layout)[0]->cursor.byte.value(); };
    EXPECT_EQ(cursor(), 4u);
    editor.type("n");
    EXPECT_EQ(cursor(), 8u);
    editor.type(":%s/one/1/g");
    editor.feed({KeyEvent::key(KeyCode::Enter)});
    EXPECT_EQ(editor.text(), "1 two\ntwo 1\n");
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    // A yank lands in the register, the clipboard and the highlight.
    editor.type("yy");
    EXPECT_EQ(editor.clipboard->content, "two 1\n");
    ASSERT_TRUE(editor.state->yank_highlight);
    EXPECT_EQ(editor.state->yank_highlight->ranges.size(), 1u);
}

// ':' from a Visual mode keeps the selection for the way back: Esc, or Backspace on the empty
// line, returns to it; a command run from the line ends it.
TEST(RunLoopVisual, CommandLineFromVisualReturnsToTheSelection) {
    auto cursor = [](Editor& e) { return core::layout_leaves(e.state->layout)[0]->cursor.byte.value(); };
    for (KeyEvent back : {KeyEvent::key(KeyCode::Esc), KeyEvent::key(KeyCode::Backspace)}) {
        Editor editor("one\ntwo\nthree\n");
        editor.type("lVj:");
        EXPECT_EQ(editor.state->mode, Mode::Command);
        ASSERT_TRUE(editor.state->command_prompt);
        EXPECT_EQ(editor.state->command_prompt->input, "");
        editor.turn();
        EXPECT_EQ(editor.row(9).substr(0, 2), ": ");
        editor.feed({back});
        EXPECT_EQ(editor.state->mode, Mode::VisualLine);
        EXPECT_EQ(editor.state->visual.anchor, core::ByteOffset{1});
        EXPECT_EQ(cursor(editor), 5u);
        EXPECT_FALSE(editor.state->visual_command_origin);
        editor.type("d");
        EXPECT_EQ(editor.text(), "three\n");
    }
    Editor editor("one\ntwo\n");
    editor.type("Vj:");
    editor.feed({KeyEvent::key(KeyCode::Enter)});
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    EXPECT_FALSE(editor.state->visual.anchor);
    EXPECT_FALSE(editor.state->visual_command_origin);
}

// A Visual indent repeats as the doubled key on the cursor line; Space f reaches the formatter.
TEST(RunLoopVisual, IndentRepeatsOnTheCursorLineAndSpaceFFormats) {
    Editor editor("a\nb\nc\n");
    editor.type("Vj>");
    const std::string indent = editor.text().substr(0, editor.text().find('a'));
    ASSERT_FALSE(indent.empty());
    EXPECT_EQ(editor.text(), indent + "a\n" + indent + "b\nc\n");
    editor.type("3G.");
    while (!editor.state->synthetic_input.empty()) editor.turn();
    EXPECT_EQ(editor.text(), indent + "a\n" + indent + "b\n" + indent + "c\n");
    editor.type("V ff");
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    EXPECT_FALSE(editor.state->visual.anchor);
    EXPECT_TRUE(editor.state->status_message);
}

TEST(RunLoopTurn, TerminalClipboardBytesReachTheTerminalAfterTheFrame) {
    Editor editor("one\n");
    // With no clipboard tool the yank becomes an OSC 52 sequence for the terminal to carry.
    editor.state->clipboard = std::make_unique<SystemClipboard>(ClipboardEnvironment{});
    editor.type("yy");
    editor.turn();
    EXPECT_EQ(editor.terminal.control_bytes(), osc52_clipboard_sequence("one\n"));
    editor.turn();
    EXPECT_EQ(editor.terminal.control_bytes(), osc52_clipboard_sequence("one\n"));
}

TEST(RunLoopTurn, ResizeRedrawsAtTheNewSize) {
    Editor editor;
    editor.turn();
    editor.terminal.resize({60, 12});
    editor.feed({tui::ResizeEvent{60, 12}});
    editor.turn();
    EXPECT_EQ(editor.terminal.last_frame()->width, 60);
    EXPECT_EQ(editor.terminal.last_frame()->height, 12);
    EXPECT_NE(editor.row(11).find("NORMAL"), std::string::npos);
}

TEST(RunLoopTurn, CommandLineQuitsAndReportsUnknownCommands) {
    Editor editor;
    editor.type(":nonsense");
    editor.turn();
    EXPECT_EQ(editor.row(9).substr(0, 9), ":nonsense");
    editor.feed({KeyEvent::key(KeyCode::Enter)});
    EXPECT_EQ(editor.state->status_message, "E492: Not an editor command: nonsense");
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    editor.type("ix\033");
    // ":q" on a modified buffer asks; ":q!" leaves without asking.
    editor.type(":q");
    EXPECT_EQ(editor.feed({KeyEvent::key(KeyCode::Enter)}), TurnEnd::Continue);
    EXPECT_TRUE(editor.state->unsaved_quit_question);
    editor.feed({KeyEvent::key(KeyCode::Esc)});
    editor.type(":q!");
    EXPECT_EQ(editor.feed({KeyEvent::key(KeyCode::Enter)}), TurnEnd::Quit);
}

TEST(RunLoopTurn, AnyKeyPressClearsTheStatusMessage) {
    Editor editor;
    editor.state->status_message = "old";
    editor.feed({KeyEvent{KeyCode::Char, U'l', 0, 0, tui::KeyEventKind::Release}});
    EXPECT_EQ(editor.state->status_message, "old");
    editor.type("l");
    EXPECT_FALSE(editor.state->status_message);
}

// Ctrl-C: the first cancellable thing goes, in a fixed order, one per press.
TEST(RunLoopCtrlC, CancelsQuestionsInOrderThenQuits) {
    Editor editor;
    editor.state->overwrite_config_prompt = "/tmp/config.toml";
    auto [handle, worker] = core::new_ai_request_channel();  // a request still running
    editor.state->ai_text_action = ai_text_state::Running{std::move(handle), {}, AiTextAction::GrammarCorrection};
    editor.state->discard_hunk_prompt = DiscardHunkPrompt{};
    for (const char* status : {"Configuration dump cancelled", "AI text action cancelled", "Git hunk discard cancelled"}) {
        EXPECT_EQ(editor.feed({ctrl_c()}), TurnEnd::Continue);
        EXPECT_EQ(editor.state->status_message, status);
    }
    EXPECT_FALSE(editor.state->overwrite_config_prompt || editor.state->discard_hunk_prompt);
    EXPECT_TRUE(worker.cancelled()) << "the request is told to stop";
    // Ctrl-Shift-C is not Ctrl-C.
    EXPECT_EQ(editor.feed({KeyEvent::chr(U'C', modifier::Control | modifier::Shift)}), TurnEnd::Continue);
    EXPECT_EQ(editor.feed({ctrl_c()}), TurnEnd::Quit);
}

TEST(RunLoopCtrlC, ModifiedBufferAsksAndTheAnswerDecides) {
    Editor editor;
    editor.type("ix\033");
    EXPECT_EQ(editor.feed({ctrl_c()}), TurnEnd::Continue);
    ASSERT_TRUE(editor.state->unsaved_quit_question);
    editor.turn();
    EXPECT_NE(editor.screen().find("Unsaved changes"), std::string::npos);
    // A second Ctrl-C keeps asking rather than dropping the text.
    EXPECT_EQ(editor.feed({ctrl_c()}), TurnEnd::Continue);
    EXPECT_TRUE(editor.state->unsaved_quit_question);
    // Esc cancels; the text stays.
    editor.feed({KeyEvent::key(KeyCode::Esc)});
    EXPECT_FALSE(editor.state->unsaved_quit_question);
    EXPECT_EQ(editor.text(), "xhello\nworld\n");
    // s hands a save-and-close to the save path.
    editor.feed({ctrl_c(), KeyEvent::chr(U's')});
    EXPECT_FALSE(editor.state->unsaved_quit_question);
    EXPECT_TRUE(editor.buffer().modified);
    // Without a file name the save fails and the question comes back by itself; once it has
    // been seen, d discards and quits.
    editor.turn();
    EXPECT_TRUE(editor.state->unsaved_quit_question);
    editor.pause(kQuestionKeyDelay);
    editor.feed({ctrl_c()});
    EXPECT_EQ(editor.feed({KeyEvent::chr(U'd')}), TurnEnd::Quit);
}

TEST(RunLoopCtrlC, HiddenModifiedBufferIsAskedAboutBeforeQuitting) {
    Editor editor;
    editor.state->buffers.push_back(core::buffer_from_text("other"));
    editor.state->buffers[1].replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "!");
    EXPECT_EQ(editor.feed({ctrl_c()}), TurnEnd::Continue);
    ASSERT_TRUE(editor.state->unsaved_quit_question);
    EXPECT_EQ(editor.state->unsaved_quit_question->buffer_id, editor.buffer(1).id());
    EXPECT_EQ(editor.feed({KeyEvent::chr(U'd')}), TurnEnd::Quit);
}

TEST(RunLoopCtrlC, DiscardClosesOneOfSeveralWindowsAndKeepsTheBuffer) {
    Editor editor;
    editor.type("ix\033");
    editor.ex("vsp");
    ASSERT_EQ(editor.state->focused_leaf, 1u);
    editor.feed({ctrl_c()});
    ASSERT_TRUE(editor.state->unsaved_quit_question);
    EXPECT_EQ(editor.feed({KeyEvent::chr(U'D')}), TurnEnd::Continue);
    EXPECT_EQ(core::leaf_count(editor.state->layout), 1u);
    EXPECT_EQ(editor.state->focused_leaf, 0u);
    EXPECT_TRUE(editor.buffer().modified);
}

TEST(RunLoopDialogs, ClickOnAKeyHintActsAsThatKey) {
    Editor editor;
    editor.type("ix\033");
    editor.feed({ctrl_c()});
    editor.turn();
    std::optional<Dialog> dialog = modal_question_dialog(*editor.state, ModalQuestion::UnsavedQuit);
    ASSERT_TRUE(dialog);
    core::Rect area{0, 0, 40, 10};
    std::optional<tui::MouseEvent> click;
    for (const KeyHintSlot& slot : dialog_hint_slots(area, *dialog)) {
        if (dialog->hints[slot.hint].key == "d") {
            click = tui::MouseEvent{tui::MouseEventKind::Down, tui::MouseButton::Left, slot.key_start, slot.row, 0};
        }
    }
    ASSERT_TRUE(click);
    EXPECT_EQ(editor.feed({*click}), TurnEnd::Quit);
}

// Which question is in front, drawn and given the keys, for a set of pending ones.
TEST(RunLoopDialogs, FrontQuestionStacking) {
    struct Case {
        bool external, config, ai_ready, unsaved, hunk, copilot;
        ModalQuestion front;
    };
    const Case cases[] = {
        {false, false, false, false, false, false, ModalQuestion::None},
        {true, true, true, true, true, true, ModalQuestion::ExternalChange},
        {false, true, true, true, true, true, ModalQuestion::OverwriteConfig},
        {false, false, true, false, false, false, ModalQuestion::AiSuggestion},
        {false, false, true, true, false, false, ModalQuestion::UnsavedQuit},
        {false, false, true, false, true, false, ModalQuestion::DiscardHunk},
        {false, false, true, false, false, true, ModalQuestion::AiSuggestion},  // drawn over the prompt
        {false, false, false, true, true, false, ModalQuestion::UnsavedQuit},
        {false, false, false, false, true, true, ModalQuestion::DiscardHunk},
    };
    for (const Case& c : cases) {
        Editor editor("");
        RunLoopState& state = *editor.state;
        if (c.external) {
            ExternalChangeQuestion question;
            question.buffer_id = state.buffers[0].id();
            state.external_change_prompts->push_back(question);
        }
        if (c.config) state.overwrite_config_prompt = "/c";
        if (c.ai_ready) state.ai_text_action = ai_text_state::AwaitingReview{"x", {}, AiTextAction::GrammarCorrection};
        if (c.unsaved) state.unsaved_quit_question = UnsavedQuitPrompt{state.buffers[0].id(), core::WindowId{1}};
        if (c.hunk) state.discard_hunk_prompt = DiscardHunkPrompt{};
        if (c.copilot) state.copilot_prompt = CopilotPromptDialog{};
        EXPECT_EQ(front_modal_question(state), c.front)
            << c.external << c.config << c.ai_ready << c.unsaved << c.hunk << c.copilot;
        EXPECT_EQ(modal_question_dialog(state, c.front).has_value(), c.front != ModalQuestion::None);
    }
}

TEST(RunLoopDialogs, QuestionTakesEveryKeyAndPastesAreDropped) {
    Editor editor;
    editor.state->discard_hunk_prompt = DiscardHunkPrompt{};
    editor.state->pending_text = U"zz";
    editor.feed({tui::PasteEvent{"pasted"}});
    EXPECT_FALSE(editor.state->pending_text);
    EXPECT_TRUE(editor.state->discard_hunk_prompt);
    // Y cancels a hunk discard and is not typed anywhere.
    editor.feed({KeyEvent::chr(U'i')});
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    EXPECT_EQ(editor.state->status_message, "Git hunk discard cancelled");
}

// A save-and-close that failed brings the unsaved-changes question back by itself; the "dd" the
// user had typed meanwhile must not discard the edits and quit, however late it is read: keys
// wait for a pause with the terminal quiet since the question was drawn.
TEST(RunLoopDialogs, KeysAlreadyTypedWhenAQuestionAppearsAreDropped) {
    Editor editor("text\n");
    editor.type("ix\033");
    editor.state->failed_close_saves->push_back({editor.buffer().id(), editor.focused().id});
    editor.terminal.push(KeyEvent::chr(U'd'));
    editor.terminal.push(KeyEvent::chr(U'd'));
    EXPECT_EQ(editor.turn(), TurnEnd::Continue);
    ASSERT_TRUE(editor.state->unsaved_quit_question);
    editor.clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(editor.turn(), TurnEnd::Continue);
    EXPECT_TRUE(editor.state->unsaved_quit_question);
    EXPECT_EQ(editor.state->status_message, "Keys typed as the question appeared were ignored");
    EXPECT_EQ(editor.text(), "xtext\n");
    editor.pause(kQuestionKeyDelay);
    editor.feed({KeyEvent::key(KeyCode::Esc)});
    EXPECT_FALSE(editor.state->unsaved_quit_question);
    EXPECT_TRUE(editor.buffer().modified);
}

TEST(RunLoopInput, SyntheticInputComesFirstAndStaleBatchesGoWhole) {
    Editor editor("");
    editor.state->synthetic_input.push_back({KeyStroke::ch(U'i'), 7, Mode::Explorer});
    editor.state->synthetic_input.push_back({KeyStroke::ch(U'q'), 7, Mode::Explorer});
    editor.state->synthetic_input.push_back({KeyStroke::ch(U'i'), 8, Mode::Normal});
    editor.state->synthetic_input.push_back({std::string("ab"), 8, std::nullopt});
    editor.terminal.push(KeyEvent::chr(U'Q'));
    // The stale batch goes at once and the same turn reads the terminal.
    editor.turn();
    EXPECT_EQ(editor.state->synthetic_input.size(), 2u);
    EXPECT_TRUE(editor.terminal.idle());
    editor.turn();
    EXPECT_EQ(editor.state->mode, Mode::Insert);
    editor.turn();
    EXPECT_EQ(editor.text(), "ab");
    // A tag for the editor also fits Command mode.
    editor.state->mode = Mode::Normal;
    editor.state->synthetic_input.push_back({KeyStroke::ch(U':'), 9, Mode::Normal});
    editor.state->synthetic_input.push_back({KeyStroke::ch(U'q'), 9, Mode::Normal});
    editor.turn();
    editor.turn();
    ASSERT_TRUE(editor.state->command_prompt);
    EXPECT_EQ(editor.state->command_prompt->input, "q");
}

TEST(RunLoopInput, PastedTextOutsideInsertArrivesOneKeyPerTurn) {
    Editor editor("");
    editor.feed({tui::PasteEvent{"ia\r\nb"}});
    ASSERT_TRUE(editor.state->pending_text);
    std::size_t turns = 0;
    while (editor.state->pending_text) {
        editor.turn();
        ++turns;
    }
    EXPECT_EQ(turns, 4u);  // i, a, CR LF as one Enter, b
    // The Enter breaks the line as the empty buffer does: CR LF on Windows, LF elsewhere.
    EXPECT_EQ(editor.text(), platform::system_line_break_is_crlf ? "a\r\nb" : "a\nb");
    // An empty paste just clears pending text.
    editor.state->mode = Mode::Normal;
    editor.state->pending_text = U"xyz";
    editor.feed({tui::PasteEvent{""}});
    EXPECT_FALSE(editor.state->pending_text);
}

std::vector<tui::InputEvent> decoded(std::string_view bytes) {
    tui::InputDecoder decoder;
    decoder.feed(bytes);
    decoder.expire();
    std::vector<tui::InputEvent> events;
    while (auto event = decoder.next()) events.push_back(std::move(*event));
    return events;
}

// Esc with the key typed right after it reaches the editor as one Alt key (a fast typist, tmux).
// No mode binds Alt, so they act as the two keys.
TEST(RunLoopInput, EscRunTogetherWithAKeyIsEscThenTheKey) {
    struct Case {
        std::string_view before;
        std::string_view bytes;
        std::string_view text;
        std::uint64_t line;
    };
    const Case cases[] = {
        {"ix", "\x1bu", "hello\nworld\n", 0},  // out of Insert, then undo
        {"vl", "\x1bj", "hello\nworld\n", 1},  // out of Visual, then down
        {":", "\x1bj", "hello\nworld\n", 1},   // the command line closed
        {"<Space>p", "\x1bj", "hello\nworld\n", 1},  // the palette closed
        {"d", "\x1bx", "ello\nworld\n", 0},    // the operator dropped, then x
    };
    for (const Case& c : cases) {
        Editor editor;
        editor.keys(c.before);
        editor.feed(decoded(c.bytes));
        EXPECT_EQ(editor.state->mode, Mode::Normal) << c.before;
        EXPECT_EQ(editor.text(), c.text) << c.before;
        EXPECT_EQ(editor.buffer().byte_to_line(editor.focused().cursor.byte).value(), c.line) << c.before;
    }
}

TEST(RunLoopInput, EscColonWTypedTogetherSaves) {
    testing::SaveFixture f;
    const auto opened = f.open_settled("f.txt", "one\n");
    f.editor.type("ix");
    f.editor.feed(decoded("\x1b:w\r"));
    EXPECT_EQ(f.state.mode, Mode::Normal);
    ASSERT_TRUE(f.until([&] {
        f.editor.turn();
        return !f.buffer(opened.id).modified;
    })) << f.state.status_message.value_or("");
    EXPECT_EQ(testing::read_file(opened.file), "xone\n");
}

// A pasted line break never runs an open ':' or '/' line: the paste stops and the line waits.
TEST(RunLoopInput, PasteStopsAtALineBreakOnTheCommandLine) {
    struct Case {
        const char* paste;
        const char* line;
        const char* shown;
    };
    for (auto [paste, line, shown] : {Case{":q!\nmore", "q!", ":q!"}, Case{":q!\r\nmore", "q!", ":q!"},
                                      Case{"/wor\rld", "wor", "/wor"}}) {
        SCOPED_TRACE(paste);
        Editor editor;
        editor.type("x");
        ASSERT_TRUE(editor.buffer().modified);
        editor.feed({tui::PasteEvent{paste}});
        for (int i = 0; i < 10 && editor.state->pending_text; ++i) ASSERT_EQ(editor.turn(), TurnEnd::Continue);
        EXPECT_FALSE(editor.state->pending_text);
        EXPECT_EQ(editor.state->mode, Mode::Command);
        ASSERT_TRUE(editor.state->command_prompt);
        EXPECT_EQ(editor.state->command_prompt->input, line);
        EXPECT_EQ(editor.state->status_message, "Paste stopped at the command line");
        EXPECT_EQ(editor.text(), "ello\nworld\n");
        EXPECT_TRUE(editor.buffer().modified);
        editor.turn();
        EXPECT_NE(editor.screen().find(shown), std::string::npos);
    }
    // Outside the command line a line break is typed and the paste goes on.
    Editor editor("a\nb\n");
    editor.feed({tui::PasteEvent{"\nx"}});
    while (editor.state->pending_text) editor.turn();
    EXPECT_EQ(editor.text(), "\nb\n");
    EXPECT_FALSE(editor.state->status_message);
}

TEST(RunLoopInput, IdleTurnPollsAndAdvancesTheSpinner) {
    Editor editor;
    std::uint64_t before = editor.state->spinner_tick;
    editor.clock.advance(std::chrono::milliseconds(150));
    editor.turn();
    editor.clock.advance(std::chrono::milliseconds(30));
    editor.turn();
    EXPECT_EQ(editor.state->spinner_tick, before + 1);
    EXPECT_EQ(editor.terminal.empty_polls(), 2u);
}

std::vector<std::string_view> traced_steps(Mode mode, bool save_failed = false) {
    Editor editor;
    editor.state->mode = mode;
    if (save_failed) editor.state->save_failures.push_back({});
    std::vector<std::string_view> trace;
    editor.state->drain_trace = &trace;
    editor.turn();
    return trace;
}

TEST(RunLoopDrains, StepsRunInTheirFixedOrderUnderTheirGates) {
    const std::vector<std::string_view> expected = {
        "focused pane rectangle", "window cache pruning", "space leader check", "formatter outcomes",
        "language server pump", "spell check requests", "spell check results", "turn status", "turn time",
        "copilot prompt", "document outline",
        "focused buffer language", "tree-sitter outline", "inlay hints", "header row", "view following",
        "spinner tick", "git gutter", "external change events", "tooltip replies",
    };
    EXPECT_EQ(traced_steps(Mode::Normal), expected);
    // The hunk view guards its binding and suspends view following.
    std::vector<std::string_view> hunks = traced_steps(Mode::GitHunks);
    EXPECT_EQ(hunks[1], "git hunk binding guard");
    EXPECT_EQ(std::count(hunks.begin(), hunks.end(), "view following"), 0);
    // A save that failed to start is reported before the turn time is taken.
    std::vector<std::string_view> failed = traced_steps(Mode::Normal, true);
    EXPECT_EQ(failed[8], "save failures");
    EXPECT_EQ(failed[9], "turn time");
    // The table keeps the two halves in order: the Claude result before the Copilot prompt.
    auto steps = drain_steps();
    auto at = [&](std::string_view name) {
        return std::find_if(steps.begin(), steps.end(), [&](const DrainStep& s) { return s.name == name; }) - steps.begin();
    };
    EXPECT_LT(at("ai suggestion poll"), at("focused pane rectangle"));
    EXPECT_LT(at("claude credential result"), at("copilot prompt"));
    EXPECT_LT(at("view following"), at("external change events"));
    EXPECT_LT(at("external change events"), at("definition replies"));
}

TEST(RunLoopDrains, ClosedWindowsLoseTheirRenderCaches) {
    Editor editor;
    core::WindowId shown = core::layout_leaves(editor.state->layout)[0]->id;
    (*editor.state->pane_render_caches)[shown];
    (*editor.state->pane_render_caches)[core::WindowId{shown.value() + 1000}];
    editor.state->scrollbar->rows[core::WindowId{shown.value() + 1000}];
    editor.turn();
    EXPECT_EQ(editor.state->pane_render_caches->size(), 1u);
    EXPECT_TRUE(editor.state->pane_render_caches->contains(shown));
    EXPECT_FALSE(editor.state->scrollbar->rows.contains(core::WindowId{shown.value() + 1000}));
}

TEST(RunLoopExit, TerminalErrorsEndTheLoopWithTheTerminalRestored) {
    for (bool fail_present : {true, false}) {
        HeadlessTerminal terminal{{40, 10}};
        ManualClock clock;
        platform::IoError error = platform::IoError::custom(platform::IoErrorKind::Other, "broken pipe");
        if (fail_present) {
            terminal.fail_present = error;
        } else {
            terminal.fail_poll = error;
        }
        auto ran = run_event_loop(startup_with("x"), terminal, clock);
        ASSERT_FALSE(ran);
        EXPECT_EQ(ran.error().text(), "broken pipe");
        EXPECT_TRUE(terminal.restored());
    }
    // A failed set-up leaves a terminal that was never entered alone.
    HeadlessTerminal terminal{{40, 10}};
    ManualClock clock;
    terminal.fail_enter = platform::IoError::custom(platform::IoErrorKind::Other, "no tty");
    EXPECT_FALSE(run_event_loop(startup_with("x"), terminal, clock));
    EXPECT_FALSE(terminal.restored());
}

// Windows name their buffer by id: a buffer leaving the list before theirs moves nothing, in
// the frame or for the keys.
TEST(RunLoopBuffers, ClosingABufferBeforeOthersKeepsEveryWindowOnItsBuffer) {
    Editor editor("zero\n");
    RunLoopState& state = *editor.state;
    editor.show_new_buffer("one\n", WindowPlacement::Focused);
    editor.show_new_buffer("two\n");
    ASSERT_EQ(state.focused_leaf, 1u);

    state.buffers.erase(state.buffers.begin());
    editor.type("iX\033");
    const auto leaves = core::layout_leaves(state.layout);
    EXPECT_EQ(core::fmt_buffer_text(*buffer_shown(state, *leaves[0])), "one\n");
    EXPECT_EQ(core::fmt_buffer_text(*buffer_shown(state, *leaves[1])), "Xtwo\n");
    const std::string top = editor.row(0);
    ASSERT_NE(top.find("one"), std::string::npos) << top;
    ASSERT_NE(top.find("Xtwo"), std::string::npos) << top;
    EXPECT_LT(top.find("one"), top.find("Xtwo"));
}

TEST(RunLoopExit, NormalQuitRestoresTheTerminal) {
    HeadlessTerminal terminal{{40, 10}};
    ManualClock clock;
    terminal.push(ctrl_c());
    EXPECT_TRUE(run_event_loop(startup_with("x"), terminal, clock));
    EXPECT_TRUE(terminal.restored());
}

}  // namespace
}  // namespace nembra::app

namespace nembra::app {
namespace {

// A buffer belongs to the scopes it was shown under; a hidden one to none until shown.
TEST(RunLoopScopes, BuffersJoinTheScopesTheyAreShownUnder) {
    std::vector<core::Buffer> buffers;
    buffers.push_back(core::buffer_from_text("a"));
    buffers.push_back(core::buffer_from_text("b"));
    buffers.push_back(core::buffer_from_text("c"));
    core::Layout layout = core::Layout::split(
        core::SplitDirection::Vertical,
        {core::Layout::leaf(core::make_window(buffers[2].id())), core::Layout::leaf(core::make_window(buffers[0].id()))},
        {1, 1});
    std::map<core::BufferId, std::vector<ScopeKey>> scopes;
    ScopeKey workspace = std::string("ws-1");
    ScopeKey directory = std::filesystem::path("/tmp");
    record_visible_buffer_scopes(layout, buffers, scopes, workspace);
    record_visible_buffer_scopes(layout, buffers, scopes, workspace);
    core::layout_leaves(layout)[0]->buffer_id = buffers[1].id();
    record_visible_buffer_scopes(layout, buffers, scopes, directory);
    EXPECT_EQ(buffers_in_scope(buffers, scopes, workspace), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(buffers_in_scope(buffers, scopes, directory), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(scopes[buffers[0].id()].size(), 2u);  // not recorded twice
    // Keyed by id: a buffer that moves in the list keeps its scopes.
    buffers.erase(buffers.begin());
    EXPECT_EQ(buffers_in_scope(buffers, scopes, workspace), (std::vector<std::size_t>{1}));
}

}  // namespace
}  // namespace nembra::app

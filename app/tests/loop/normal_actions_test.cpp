// Normal-mode actions and the run loop's own Ex commands, typed into a set-up editor: windows are
// split with :vsp, the actions reached through their keys and the ':' lines typed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/src/files/config_file_commands.hpp"
#include "app/src/keys/ex_command.hpp"
#include "app/src/keys/keymap_config.hpp"
#include "app/src/loop/actions.hpp"
#include "app/src/loop/ex_executor.hpp"
#include "app/src/loop/input_dispatch.hpp"
#include "app/src/loop/normal_actions.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/modes/normal_pending.hpp"
#include "app/src/state/markdown_rendered_files.hpp"
#include "app/src/view/line_layout.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/layout.hpp"
#include "core/src/markdown/projection.hpp"
#include "core/src/motion.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/line_break.hpp"
#include "platform/src/path_text.hpp"
#include "platform/testing/environment.hpp"
#include "platform/testing/symbolic_links.hpp"

namespace nembra::app {
namespace {

// A set-up editor (80x24 unless given) on `first`, with `others` in the buffer list: each opened
// into a split that is closed again with its key.
std::unique_ptr<Editor> editor_on(std::string_view first, const std::vector<std::string_view>& others = {},
                                  RunLoopStartup startup = {}, platform::ConsoleSize size = {80, 24}) {
    startup.buffer = core::buffer_from_text(first);
    startup.launch_directory = startup.start_directory = startup.root = "/";
    auto editor = std::make_unique<Editor>(std::move(startup), size);
    for (std::string_view text : others) {
        editor->show_new_buffer(text);
        editor->keys("<Space>wd");
    }
    EXPECT_EQ(core::leaf_count(editor->state->layout), 1u);
    return editor;
}

TEST(NormalActions, UndoAndRedoKeepEveryWindowOnItsText) {
    // The second window looks at "three"; an edit above it is undone and redone under it.
    auto e = editor_on("one\ntwo\nthree\n");
    e->ex("vsp");
    e->keys("2j");
    e->window(1).viewport_scroll_top = core::LineIndex{2};
    e->show_new_buffer("other");
    e->keys("ll<C-h><C-h>");
    RunLoopState& state = *e->state;
    ASSERT_EQ(state.focused_leaf, 0u);
    core::Buffer& buffer = state.buffers[0];
    buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "zero\n");
    buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "minus\n");
    e->window(1).cursor.byte = core::ByteOffset{19};  // still on "three"
    e->window(1).viewport_scroll_top = core::LineIndex{4};

    e->keys("u");
    EXPECT_EQ(e->text(), "zero\none\ntwo\nthree\n");
    EXPECT_EQ(e->window(1).cursor.byte.value(), 13u);
    EXPECT_EQ(e->window(1).viewport_scroll_top, core::LineIndex{3});

    // A count larger than the history stops at the oldest state.
    e->keys("50u");
    EXPECT_EQ(e->text(), "one\ntwo\nthree\n");
    EXPECT_EQ(e->window(1).cursor.byte.value(), 8u);
    EXPECT_EQ(e->window(1).viewport_scroll_top, core::LineIndex{2});
    EXPECT_EQ(e->window(0).cursor.byte.value(), 0u);

    e->keys("2<C-r>");
    EXPECT_EQ(e->text(), "minus\nzero\none\ntwo\nthree\n");
    EXPECT_EQ(buffer.text_range(e->window(1).cursor.byte, e->window(1).cursor.byte + 5), "three");
    EXPECT_EQ(e->window(1).viewport_scroll_top, core::LineIndex{4});

    // A window on another buffer is not touched, and undo never becomes the last change.
    EXPECT_EQ(e->window(2).cursor.byte.value(), 2u);
    e->keys("x");
    e->keys("u");
    EXPECT_EQ(e->text(), "minus\nzero\none\ntwo\nthree\n");
    e->keys(".");
    while (!state.synthetic_input.empty()) e->turn();  // the replay of the repeated keys
    EXPECT_EQ(e->text(), "inus\nzero\none\ntwo\nthree\n");
}

TEST(NormalActions, UndoCarriesTheLastVisualSelection) {
    auto e = editor_on("abc\ndef\n");
    RunLoopState& state = *e->state;
    state.buffers[0].replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "xx");
    e->keys("jvll<Esc>");  // bytes 6 to 8, "def"
    ASSERT_TRUE(state.last_visual_selection);
    EXPECT_EQ(state.last_visual_selection->cursor, core::ByteOffset{8});
    e->keys("u");
    EXPECT_EQ(state.last_visual_selection->anchor, core::ByteOffset{4});
    EXPECT_EQ(state.last_visual_selection->cursor, core::ByteOffset{6});
    EXPECT_EQ(state.last_visual_selection->buffer_version, state.buffers[0].version());
}

TEST(NormalActions, SingleKeyEditsWithCounts) {
    struct Case {
        std::string before;
        std::string_view place;  // motions to the cursor's start
        std::string_view keys;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"one\ntwo\nthree\nfour", "", "J", "one two\nthree\nfour"},
        {"one\n  two\nthree\nfour", "", "3J", "one two three\nfour"},
        {"one\ntwo", "", "9J", "one two"},
        {"abc Def", "", "~", "Abc Def"},
        {"abc Def", "", "5~", "ABC def"},
        {"ab\ncd", "", "99~", "AB\ncd"},
        {"abcd", "l", "2x", "ad"},
        {"abcd\nef", "ll", "D", "ab\nef"},
        {"a\nb\nc", "j", "3>>", "a\n  b\n  c"},
    };
    for (const Case& c : cases) {
        auto e = editor_on(c.before);
        if (!c.place.empty()) e->keys(c.place);
        e->keys(c.keys);
        EXPECT_EQ(e->text(), c.after) << c.keys << " " << c.before;
        EXPECT_EQ(e->state->mode, Mode::Normal);
    }
}

TEST(NormalActions, YankLineHandsBackTheYankAndChangeLineEntersInsert) {
    auto e = editor_on("one\ntwo\nthree");
    RunLoopState& state = *e->state;
    e->keys("\"q2Y");
    EXPECT_TRUE(state.yank_highlight);
    EXPECT_EQ(core::read_register(state.registers, U'q').text, "one\ntwo\n");
    e->keys("S");
    EXPECT_EQ(state.mode, Mode::Insert);
    EXPECT_EQ(e->text(), "\ntwo\nthree");
}

TEST(NormalActions, RefusalsChangeNothing) {
    struct Case {
        std::string_view keys;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"<Space>Dc", "E: no debug session is active"},
        {"gb", "E: definition jump stack is empty"},
    };
    for (const Case& c : cases) {
        auto e = editor_on("text\nmore");
        RunLoopState& state = *e->state;
        e->keys("ll");
        const std::uint64_t version = state.buffers[0].version();
        e->keys(c.keys);
        EXPECT_EQ(state.status_message, c.message);
        EXPECT_EQ(state.mode, Mode::Normal);
        EXPECT_EQ(state.buffers[0].version(), version);
        EXPECT_EQ(e->window(0).cursor.byte.value(), 2u);
    }
}

TEST(NormalActions, SwitchesAndTheirStatusTexts) {
    auto e = editor_on("# title", {"x = 1"});
    RunLoopState& state = *e->state;
    state.buffers[0].set_buffer_language(core::Language::Markdown);
    state.buffers[1].set_buffer_language(core::Language::Toml);
    e->keys("<Space>tm");
    EXPECT_EQ(state.status_message, "Markdown renderer requires a saved Markdown file");
    e->keys("<Tab><Space>tm");
    EXPECT_EQ(state.status_message, "Markdown renderer is only available for Markdown buffers");
    e->keys("<Space>th");
    EXPECT_EQ(state.status_message, "Automatic diagnostic tooltips: Disabled");
    const bool hints = state.inlay_hints_enabled;
    e->keys("<Space>ti");
    EXPECT_EQ(state.status_message, hints ? "LSP inlay hints: Disabled" : "LSP inlay hints: Enabled");
    const bool wrap = state.soft_wrap;
    e->keys("<Space>tw");
    EXPECT_NE(state.soft_wrap, wrap);
    e->keys("<Space>tn");
    EXPECT_EQ(state.settings.line_number_mode, LineNumberMode::Relative);


    // Last, since the file is removed under the buffer that names it: the watcher may report
    // that with a question, which would take any keys typed after it.
    const auto file = std::filesystem::temp_directory_path() /
                      ("nembra-md-" + std::to_string(platform::current_process_id()) + ".md");
    std::ofstream(file) << "# title\n";
    state.buffers[0].path = file;
    e->keys("<S-Tab><Space>tm");
    EXPECT_EQ(state.status_message, "Markdown renderer: Enabled");
    EXPECT_TRUE(state.markdown_rendered->files.contains(platform::path_text(std::filesystem::canonical(file))));
    // The same file under another name is rendered too.
    if (platform::test_support::symbolic_links_available()) {
        auto link = file;
        link += ".link.md";
        ASSERT_TRUE(platform::test_support::make_symbolic_link(file, link));
        core::Buffer other("# title\n");
        other.path = link;
        EXPECT_TRUE(is_markdown_rendered_file(state.markdown_rendered, other));
        std::filesystem::remove(link);
    }
    e->keys("<Space>tm");
    EXPECT_EQ(state.status_message, "Markdown renderer: Disabled");
    EXPECT_TRUE(state.markdown_rendered->files.empty());
    std::filesystem::remove(file);
}

TEST(NormalActions, FormattingRequestsAndTheFormatOnSaveSwitch) {
    auto e = editor_on("text\n");
    RunLoopState& state = *e->state;
    // The switch needs no formatter; its value is remembered as the override.
    e->keys("<Space>tf");
    EXPECT_EQ(state.status_message, "Format on save: Enabled");
    EXPECT_TRUE(state.settings.format_on_save);
    EXPECT_EQ(state.remembered->ui_state.format_on_save, true);
    e->ex("format-on-save");
    EXPECT_EQ(state.status_message, "Format on save: Disabled");
    EXPECT_EQ(state.remembered->ui_state.format_on_save, false);
    // A buffer without a known file type is refused before any formatter is asked.
    e->keys("<Space>ff");
    EXPECT_EQ(state.status_message, "Could not format: buffer filetype is unknown");
    e->ex("format-line");
    EXPECT_EQ(state.status_message, "Could not format: buffer filetype is unknown");
    state.buffers[0].path = "/x/notes.rs";
    e->keys("<Space>fl");
    EXPECT_EQ(state.status_message, "Formatting queued: rust (rustfmt)");
}

TEST(NormalActions, VisualEntryAndReselectStayWithTheirBuffer) {
    auto e = editor_on("abcdef", {"other"});
    RunLoopState& state = *e->state;
    e->keys("ll<C-v>");
    EXPECT_EQ(state.mode, Mode::VisualBlock);
    EXPECT_EQ(state.visual.anchor, core::ByteOffset{2});

    e->keys("<Esc>");
    EXPECT_EQ(state.mode, Mode::Normal);
    state.last_visual_selection = LastVisualSelection{state.buffers[0].id(), core::ByteOffset{1}, core::ByteOffset{40},
                                                      state.buffers[0].version(), Mode::VisualLine};
    e->keys("<Tab>gv");  // another buffer: nothing
    EXPECT_EQ(state.mode, Mode::Normal);
    e->keys("<S-Tab>gv");
    EXPECT_EQ(state.mode, Mode::VisualLine);
    EXPECT_EQ(state.visual.anchor, core::ByteOffset{1});
    EXPECT_EQ(e->window(0).cursor.byte.value(), 5u);  // clamped onto the last character
}

TEST(NormalActions, WindowPlacementsAndBufferCycling) {
    std::string lines;
    for (int i = 0; i < 30; ++i) lines += "  line\n";
    // A pane of ten rows above the status row.
    auto e = editor_on(lines, {"b", "c"}, {}, {40, 11});
    RunLoopState& state = *e->state;
    const auto line = [&] { return state.buffers[0].byte_to_line(e->window(0).cursor.byte).value(); };
    e->keys("<C-d>");
    ASSERT_EQ(e->window(0).viewport_scroll_top, core::LineIndex{5});
    e->keys("100L");  // never above the top line
    EXPECT_EQ(line(), 5u);
    e->keys("2L");
    EXPECT_EQ(line(), 13u);
    EXPECT_EQ(core::cursor_line_col(e->window(0).cursor, state.buffers[0]).col, core::GraphemeColumn{2});
    e->keys("M");
    EXPECT_EQ(line(), 9u);

    e->keys("<C-f>");
    EXPECT_EQ(e->window(0).viewport_scroll_top, core::LineIndex{15});
    EXPECT_EQ(line(), 19u);

    e->keys("<S-Tab>");
    EXPECT_EQ(e->window(0).buffer_id, state.buffers[2].id());
    e->keys("<Tab>");
    EXPECT_EQ(e->window(0).buffer_id, state.buffers[0].id());
    EXPECT_EQ(e->window(0).viewport_scroll_top, core::LineIndex{0});
    EXPECT_EQ(e->window(0).cursor.byte.value(), 0u);
}

// The input dispatch hands the typed state over as it stands; each action takes what it needs.
TEST(NormalActions, TypedStateIsTakenAsEachActionNeeds) {
    auto e = editor_on("abcdef");
    RunLoopState& state = *e->state;
    NormalPendingState pending;
    pending.pending_operator = Operator::Delete;
    pending.count = 3;
    apply_normal_action(state, Action::plain(ActionKind::RepeatSearch), pending);
    EXPECT_EQ(pending.pending_operator, Operator::Delete);  // a search repeat leaves the delete pending
    EXPECT_EQ(pending.count, 3u);

    // x: the operator is dropped, the register and the plain count are used.
    pending.operator_count = 5;
    pending.selected_register = RegisterChoice{U'k'};
    apply_normal_action(state, Action::plain(ActionKind::DeleteCharForward), pending);
    EXPECT_EQ(pending, NormalPendingState{});
    EXPECT_EQ(e->text(), "def");
    EXPECT_EQ(core::read_register(state.registers, U'k').text, "abc");
}

// Typed through the loop: n, N, * and # move the cursor and leave the operator and count for
// the key that follows.
TEST(NormalActions, SearchKeysLeaveTheOperatorAndCountPending) {
    struct Case {
        std::string_view keys;
        std::uint64_t line;  // of the cursor afterwards
        std::string_view text;
    };
    const std::string_view text = "w\nx\nw\ny\nz\nq\nr\n";
    const Case cases[] = {
        {"3*j", 5, text},
        {"d*j", 2, "w\nx\nz\nq\nr\n"},
        {"*2#j", 2, text},
        {"*gg3nj", 5, text},
        {"*ggdNk", 1, "w\ny\nz\nq\nr\n"},
    };
    for (const Case& c : cases) {
        auto e = editor_on(text);
        e->keys(c.keys);
        EXPECT_EQ(e->text(), c.text) << c.keys;
        EXPECT_EQ(e->buffer().byte_to_line(e->focused().cursor.byte).value(), c.line) << c.keys;
    }
}

TEST(NormalActions, RepeatLastChangeQueuesTheKeysWithTheNewCount) {
    auto e = editor_on("a b c d e f");
    RunLoopState& state = *e->state;
    e->keys(".");  // nothing recorded yet
    EXPECT_TRUE(state.synthetic_input.empty());

    // "3dw" with the count before the operator, then a pasted text after the keys.
    state.change_recorder->last_change =
        ChangeRecord{KeyStroke::ch(U'3'), KeyStroke::ch(U'd'), KeyStroke::ch(U'w'), std::string("x")};
    e->keys("12.");  // queued; the turns that replay it have not run
    std::vector<SyntheticInput> queued(state.synthetic_input.begin(), state.synthetic_input.end());
    ASSERT_EQ(queued.size(), 5u);
    EXPECT_EQ(std::get<KeyStroke>(queued[0].input), KeyStroke::ch(U'1'));
    EXPECT_EQ(std::get<KeyStroke>(queued[1].input), KeyStroke::ch(U'2'));
    EXPECT_EQ(std::get<KeyStroke>(queued[2].input), KeyStroke::ch(U'd'));
    EXPECT_EQ(std::get<std::string>(queued[4].input), "x");
    for (const SyntheticInput& input : queued) {
        EXPECT_EQ(input.sequence, 0u);
        EXPECT_FALSE(input.surface);
    }
    EXPECT_EQ(state.synthetic_sequence, 1u);
    EXPECT_TRUE(state.replaying_change);
    EXPECT_EQ(e->text(), "a b c d e f");
}

TEST(NormalActions, WordSearchAndRepeats) {
    auto e = editor_on("foo bar foo baz foo");
    RunLoopState& state = *e->state;
    e->keys("n");
    EXPECT_EQ(state.status_message, "E35: No previous regular expression");
    e->keys("*");
    EXPECT_EQ(e->window(0).cursor.byte.value(), 8u);
    e->keys("n");
    EXPECT_EQ(e->window(0).cursor.byte.value(), 16u);
    e->keys("N");
    EXPECT_EQ(e->window(0).cursor.byte.value(), 8u);

    // A match off screen is brought to the middle of the pane; a failed repeat scrolls nothing.
    std::string text = "foo\n";
    for (int i = 0; i < 40; ++i) text += "line\n";
    text += "foo\n";
    for (int i = 0; i < 20; ++i) text += "line\n";
    auto far = editor_on(text, {}, {}, {40, 11});
    far->keys("n");
    EXPECT_EQ(far->window(0).viewport_scroll_top, core::LineIndex{0});
    far->keys("*");
    far->turn();  // the view follows on the turn after the key
    EXPECT_EQ(far->state->buffers[0].byte_to_line(far->window(0).cursor.byte).value(), 41u);
    ASSERT_EQ(far->state->focused_pane_rect.height, 10u);
    EXPECT_EQ(far->window(0).viewport_scroll_top, core::LineIndex{37});  // line 41 on the fifth of ten rows
}

TEST(LoopExCommands, SyntaxIsRememberedByFileName) {
    auto e = editor_on("fn main() {}", {"x", "y"});
    RunLoopState& state = *e->state;
    nembra::testing::TempDir state_dir;
    state.state_dir = state_dir.path();
    state.buffers[0].path = "/work/a/notes.txt";
    state.buffers[1].path = "/elsewhere/notes.txt";
    state.buffers[2].path = "/work/a/other.txt";

    e->ex("syntax");
    EXPECT_EQ(state.status_message, "Syntax: text (automatic for notes.txt)");
    e->ex("syntax rust");
    EXPECT_EQ(state.status_message, "Syntax set to Rust for notes.txt");
    EXPECT_EQ(state.buffers[0].language(), core::Language::Rust);
    EXPECT_EQ(state.buffers[1].language(), core::Language::Rust);
    EXPECT_EQ(state.buffers[2].language(), core::Language::PlainText);
    e->ex("syntax");
    EXPECT_EQ(state.status_message, "Syntax: Rust (remembered for notes.txt)");

    e->ex("syntax auto");
    EXPECT_EQ(state.status_message, "Syntax detection restored for notes.txt");
    EXPECT_FALSE(state.syntax_overrides.contains("notes.txt"));
    EXPECT_EQ(state.buffers[1].language(), core::Language::PlainText);
    e->ex("syntax");
    EXPECT_EQ(state.status_message, "Syntax: text (automatic for notes.txt)");

    state.buffers[0].path.reset();
    e->ex("syntax text");
    EXPECT_EQ(state.status_message, "E: cannot remember syntax for an unnamed buffer");
    EXPECT_TRUE(state.syntax_overrides.empty());
}

TEST(LoopExCommands, EolConvertsKeepingEveryWindowsPlace) {
    auto e = editor_on("ab\ncd\nef");
    RunLoopState& state = *e->state;
    e->ex("vsp");
    e->keys("2jl");
    e->window(1).viewport_scroll_top = core::LineIndex{2};
    e->keys("<C-h>jl");
    ASSERT_EQ(e->window(0).cursor.byte.value(), 4u);
    ASSERT_EQ(e->window(1).cursor.byte.value(), 7u);
    e->ex("eol crlf");
    EXPECT_EQ(state.status_message, "Converted line endings to CRLF");
    EXPECT_EQ(e->text(), "ab\r\ncd\r\nef");
    EXPECT_TRUE(state.buffers[0].modified);
    EXPECT_EQ(core::cursor_line_col(e->window(0).cursor, state.buffers[0]), (core::LineCol{core::LineIndex{1}, core::GraphemeColumn{1}}));
    EXPECT_EQ(core::cursor_line_col(e->window(1).cursor, state.buffers[0]), (core::LineCol{core::LineIndex{2}, core::GraphemeColumn{1}}));
    EXPECT_EQ(e->window(1).viewport_scroll_top, core::LineIndex{2});

    e->ex("eol crlf");
    EXPECT_EQ(state.status_message, "Line endings: CRLF");
    e->ex("eol");
    EXPECT_EQ(state.status_message, "Line endings: CRLF");

    e->keys("u");  // one step back to LF
    EXPECT_EQ(e->text(), "ab\ncd\nef");
    EXPECT_EQ(e->window(0).cursor.byte.value(), 4u);

    // The toggle action on a text without line breaks changes only the setting (which starts as
    // the system's: CR LF on Windows, LF elsewhere).
    auto single = editor_on("abc");
    const bool was_crlf = single->state->buffers[0].line_ending == core::LineEnding::Crlf;
    EXPECT_EQ(was_crlf, platform::system_line_break_is_crlf);
    single->keys("<Space>te");
    EXPECT_EQ(single->state->status_message, was_crlf ? "Line endings: LF" : "Line endings: CRLF");
    EXPECT_EQ(single->state->buffers[0].line_ending, was_crlf ? core::LineEnding::Lf : core::LineEnding::Crlf);
    EXPECT_EQ(single->text(), "abc");
}

TEST(LoopExCommands, OtherCommandsRunTheirEditorPart) {
    auto e = editor_on("abc");
    RunLoopState& state = *e->state;
    e->ex("grammar");  // an AI text action needs the selection of a Visual mode
    EXPECT_EQ(state.status_message, "grammar correction requires a Visual or Visual Line selection");
    e->ex("clarity");
    EXPECT_EQ(state.status_message, "clarity suggestion requires a Visual or Visual Line selection");
    // From a Visual mode's ':' line without a saved selection, the loop part runs; the others
    // run their editor part.
    EXPECT_EQ(run_ex_command(state, parse_ex_command("grammar"), ExOrigin::VisualLine), LoopControl::Continue);
    EXPECT_EQ(state.status_message, "grammar correction requires a Visual or Visual Line selection");
    state.status_message.reset();
    EXPECT_FALSE(ex_command_needs_loop(parse_ex_command("w")));
    run_ex_command(state, parse_ex_command("syntax klingon"), ExOrigin::VisualLine);
    EXPECT_EQ(state.status_message.value_or("").rfind("E474: Invalid argument: syntax klingon", 0), 0u);
}

TEST(LoopExCommands, AliasesRunLoopCommandsAndQuit) {
    RunLoopStartup startup;
    for (auto [keys, command] : {std::pair{"<F2>", "eol crlf"}, {"<F3>", "q"}, {"<F4>", "lsp restart"}})
        ASSERT_TRUE(bind_alias_entry(startup.config.keymap, startup.config.aliases, keys, command));
    auto e = editor_on("a\nb", {}, std::move(startup));
    RunLoopState& state = *e->state;
    e->ex("vsp");
    e->keys("<F2>");
    EXPECT_EQ(e->text(), "a\r\nb");
    // No key reaches an alias past the end of the list; it does nothing.
    EXPECT_FALSE(apply_normal_action(state, Action::alias(7), std::nullopt).quit);
    state.status_message.reset();
    e->keys("<F4>");  // nothing from an alias
    EXPECT_FALSE(state.status_message);

    // Quitting over unsaved text asks; without it one of two windows closes, then the loop ends.
    e->keys("<F3>");
    EXPECT_TRUE(state.unsaved_quit_question);
    EXPECT_EQ(core::leaf_count(state.layout), 2u);
    e->keys("<Esc>");
    EXPECT_FALSE(state.unsaved_quit_question);
    state.buffers[0].modified = false;
    EXPECT_EQ(e->keys("<F3>"), TurnEnd::Continue);
    EXPECT_EQ(core::leaf_count(state.layout), 1u);
    e->keys("<Space>wd");
    EXPECT_EQ(state.status_message, "E444: cannot close last window");
    EXPECT_EQ(e->keys("<Space>q"), TurnEnd::Quit);
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(LoopExCommands, ConfigDumpNeverReplacesUnasked) {
    const auto dir = std::filesystem::temp_directory_path() / ("nembra-dump-" + std::to_string(platform::current_process_id()));
    std::filesystem::remove_all(dir);
    const auto path = dir / "nembra" / "config.toml";

    auto first = write_config_dump(path, "a = 1\n", false);
    ASSERT_TRUE(first);
    EXPECT_TRUE(std::holds_alternative<ConfigDumpWritten>(*first));
    auto second = write_config_dump(path, "b = 2\n", false);
    ASSERT_TRUE(second);
    EXPECT_TRUE(std::holds_alternative<ConfigDumpPresent>(*second));
    EXPECT_EQ(read_file(path), "a = 1\n");
    ASSERT_TRUE(write_config_dump(path, "b = 2\n", true));
    EXPECT_EQ(read_file(path), "b = 2\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);  // no leftovers
    std::filesystem::remove_all(dir);

    if (std::filesystem::path::preferred_separator != '/')
        GTEST_SKIP() << "Windows' configuration folder is the known Roaming folder, which no variable moves to a test's";
    // ":config" opens an existing file unchanged in the focused window, keeping the window's id.
    std::filesystem::create_directories(dir / "nembra");
    std::ofstream(path) << "theme = \"dark\"\n";
    platform::test_support::set_environment_variable("XDG_CONFIG_HOME", dir.string());
    auto e = editor_on("scratch");
    RunLoopState& opened = *e->state;
    const core::WindowId id = e->window(0).id;
    e->ex("config");
    EXPECT_EQ(opened.status_message, "Editing configuration in " + path.string());
    EXPECT_EQ(e->window(0).id, id);
    EXPECT_EQ(core::fmt_buffer_text(*buffer_shown(opened, e->window(0))), "theme = \"dark\"\n");
    EXPECT_EQ(read_file(path), "theme = \"dark\"\n");

    // Without a file there, the documented configuration is written first and then shown.
    std::filesystem::remove(path);
    opened.config_dump_text = "# documented\n";
    e->ex("config");
    EXPECT_EQ(read_file(path), "# documented\n");

    // ":config-dump" over an existing file only asks; the answer decides.
    std::ofstream(path) << "mine = 1\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    opened.status_message.reset();
    e->ex("config-dump");
    EXPECT_EQ(opened.overwrite_config_prompt, path);
    EXPECT_FALSE(opened.status_message) << *opened.status_message;
    EXPECT_EQ(read_file(path), "mine = 1\n");
    e->keys("x");
    EXPECT_EQ(opened.overwrite_config_prompt, path);  // any other key leaves it open
    e->keys("n");
    EXPECT_EQ(opened.status_message, "Configuration dump cancelled");
    EXPECT_EQ(read_file(path), "mine = 1\n");
    e->ex("config-dump");
    e->keys("Y");
    EXPECT_FALSE(opened.overwrite_config_prompt);
    EXPECT_EQ(opened.status_message, "Wrote documented configuration to " + path.string());
    EXPECT_EQ(read_file(path), "# documented\n");
    // A private file stays private.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::remove_all(dir);
    platform::test_support::remove_environment_variable("XDG_CONFIG_HOME");
}

TEST(LoopWiring, BoundActionsAndColonLinesReachTheLoopsOwnHandlers) {
    auto e = editor_on("abc\n");
    RunLoopState& state = *e->state;
    e->ex("vsp");
    e->keys("ll<C-h>");
    nembra::testing::TempDir state_dir;
    state.state_dir = state_dir.path();
    state.buffers[0].path = "/x/notes.txt";
    state.buffers[0].replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "zz\n");
    e->window(1).cursor.byte = core::ByteOffset{5};
    e->keys("u");
    EXPECT_EQ(e->text(), "abc\n");
    EXPECT_EQ(e->window(1).cursor.byte.value(), 2u);
    e->ex("syntax rust");
    EXPECT_EQ(state.status_message, "Syntax set to Rust for notes.txt");
}

}  // namespace
}  // namespace nembra::app

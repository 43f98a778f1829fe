// Formatting through the run loop: the keys and commands that queue a job, the turn that applies
// its result with every window kept on its text, and the results that no longer fit.

#include <cstdlib>
#include <thread>

#include "app/tests/formatting/formatting_fixture.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/layout.hpp"
#include "core/src/window.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/run_helper.hpp"
#include "platform/testing/environment.hpp"

namespace nembra::app {
namespace {

using formatting::test::FormatterDir;
using nembra::testing::TempDir;

struct FormattingEditor {
    // Keeps the process-wide log out of the user's state directory.
    TempDir state_home;
    TempDir files;
    std::optional<Editor> editor;

    // `text` in a shell script shown in the only window, formatted by `definition`.
    FormattingEditor(std::string_view text, const std::string& name, FormatterDefinition definition)
        : FormattingEditor(text, "run.sh", {{name, std::move(definition)}}, {{core::Language::Bash, {name}}}) {}
    // `text` in the file `file_name`, formatted as the tables say.
    FormattingEditor(std::string_view text, std::string_view file_name, FormatterTable formatters,
                     FormatterLists lists) {
        platform::test_support::set_environment_variable("XDG_STATE_HOME", state_home.path().string());
        RunLoopStartup startup = startup_with(text);
        startup.buffer.path = files.write(file_name, text);
        startup.config.formatters = std::move(formatters);
        startup.config.format = std::move(lists);
        editor.emplace(std::move(startup));
        editor->turn();
    }
    Editor& operator*() { return *editor; }
    Editor* operator->() { return &*editor; }

    // Runs turns until the status line says `text`; a few real seconds at most.
    bool until_status(std::string_view text) {
        for (int i = 0; i < 500; ++i) {
            editor->turn();
            if (editor->state->status_message == std::optional<std::string>(text)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "status is " << editor->state->status_message.value_or("<none>");
        return false;
    }
};

core::Window& leaf(Editor& editor, std::size_t i) { return *core::layout_leaves(editor.state->layout).at(i); }

// Types `keys`; '\r' is Enter.
void press(Editor& editor, std::string_view keys) {
    std::vector<tui::InputEvent> events;
    for (char c : keys) {
        if (c == '\r') events.emplace_back(KeyEvent::key(KeyCode::Enter));
        else if (c == '\033') events.emplace_back(KeyEvent::key(KeyCode::Esc));
        else events.emplace_back(KeyEvent::chr(static_cast<char32_t>(c)));
    }
    editor.feed(std::move(events));
}

TEST(FormattingInTheLoop, AResultKeepsEveryWindowOnItsTextAndUndoesInOneStep) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    const std::string text = "echo one\necho two\necho three\n";
    FormatterDir dir;
    FormattingEditor g(text, "top", dir.formatter("top", "echo '# formatted'; cat\n"));
    Editor& e = *g;
    e.ex("vsp");
    e.keys("<C-h>");
    ASSERT_EQ(e.state->focused_leaf, 0u);
    e.type("jw");  // the focused window rests on "two", the other on "three"
    const core::ByteOffset focused_before = leaf(e, 0).cursor.byte;
    core::place_cursor_normal(leaf(e, 1).cursor, e.buffer(), core::ByteOffset{text.find("three")});

    e.type(" ff");
    EXPECT_EQ(e.state->status_message, "Formatting queued: bash (top)");
    ASSERT_TRUE(g.until_status("Formatted with top"));
    const std::string formatted = "# formatted\n" + text;
    EXPECT_EQ(e.text(), formatted);
    EXPECT_EQ(leaf(e, 0).cursor.byte.value(), formatted.find("two"));
    EXPECT_EQ(leaf(e, 1).cursor.byte.value(), formatted.find("three"));

    // One undo step gives the old text back, the focused cursor where it was.
    e.type("u");
    EXPECT_EQ(e.text(), text);
    EXPECT_EQ(leaf(e, 0).cursor.byte, focused_before);
    e.feed({KeyEvent::chr(U'r', modifier::Control)});
    EXPECT_EQ(e.text(), formatted);
}

TEST(FormattingInTheLoop, AResultForAnEditedBufferIsDropped) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    FormatterDir gate;
    const std::string text = "echo one\n";
    FormattingEditor f(text, "upper",
                       gate.formatter("upper", "while [ ! -e \"$DIR/go\" ]; do sleep 0.01; done\ntr a-z A-Z\n"));
    f->type(" ff");
    f->type("ix\033");
    gate.script("go", "");
    ASSERT_TRUE(f.until_status("Formatting result discarded: buffer changed while formatting"));
    EXPECT_EQ(f->text(), "x" + text);

    // Formatting twice: the first job is still running, so the second is refused.
    std::filesystem::remove(gate.path() / "go");
    f->type(" ff");
    f->type(" ff");
    EXPECT_EQ(f->state->status_message, "Could not format: formatting is already in progress");
    gate.script("go", "");
    ASSERT_TRUE(f.until_status("Formatted with upper"));
    EXPECT_EQ(f->text(), "XECHO ONE\n");
}

// A result that arrives while a selection is being made moves its anchor with the text.
TEST(FormattingInTheLoop, AVisualAnchorFollowsTheText) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    FormatterDir dir;
    const std::string text = "echo one\necho two\n";
    FormattingEditor f(text, "top",
                       dir.formatter("top", "while [ ! -e \"$DIR/go\" ]; do sleep 0.01; done\necho '# top'; cat\n"));
    f->type("jw ffvl");
    ASSERT_EQ(f->state->visual.anchor, core::ByteOffset{text.find("two")});
    dir.script("go", "");
    ASSERT_TRUE(f.until_status("Formatted with top"));
    const std::string formatted = "# top\n" + text;
    EXPECT_EQ(f->state->mode, Mode::Visual);
    EXPECT_EQ(f->state->visual.anchor, core::ByteOffset{formatted.find("two")});
    EXPECT_EQ(leaf(*f, 0).cursor.byte.value(), formatted.find("two") + 1);
}

// The range a Visual request covers reaches the formatter; the selection ends in Normal mode.
TEST(FormattingInTheLoop, VisualSelectionsAndTheCurrentLineFormatTheirRange) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    FormatterDir dir;
    FormatterDefinition ranged = dir.formatter("ranged", "cat; echo \"$@\"\n");
    ranged.range_args = std::vector<std::string>{"{range_start_line}-{range_end_line}"};
    const std::string text = "a\nb\nc\nd\n";
    FormattingEditor f(text, "ranged", ranged);
    Editor& e = *f;
    struct Case {
        std::string keys;
        std::string appended;
    };
    const Case cases[] = {
        {"jVj ff", "1-2"},       // Visual Line: whole lines 1 and 2
        {"ggjvl fl", "1-1"},     // Space f l in Visual: the cursor's line
        {"ggjVj:format\r", "1-2"},  // ":format" from Visual: the selection saved at ':'
    };
    std::string expected = text;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        press(e, c.keys);
        expected += c.appended + "\n";
        ASSERT_TRUE(f.until_status("Formatted with ranged"));
        EXPECT_EQ(e.text(), expected);
        EXPECT_EQ(e.state->mode, Mode::Normal);
        EXPECT_FALSE(e.state->visual.anchor);
        e.state->status_message.reset();
    }
}

// clang-format takes a range that reaches a line's first byte as touching that line: formatting
// one line, or a Visual Line selection, must leave the next line as it is.
TEST(FormattingInTheLoop, ClangFormatChangesOnlyTheChosenLines) {
    if (!platform::find_program("clang-format")) GTEST_SKIP() << "clang-format is not installed";
    const std::string text = "int  a=1;\nint  b=2;\nint  c=3;\nint  d=4;\n";
    BuiltinFormatters builtin = builtin_formatters();
    struct Case {
        std::string keys;
        std::string expected;
    } cases[] = {
        {"j fl", "int  a=1;\nint b = 2;\nint  c=3;\nint  d=4;\n"},
        {"jVj ff", "int  a=1;\nint b = 2;\nint c = 3;\nint  d=4;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        FormattingEditor f(text, "t.cpp", builtin.formatters, {{core::Language::Cpp, {"clang-format"}}});
        f->type(c.keys);
        ASSERT_TRUE(f.until_status("Formatted with clang-format"));
        EXPECT_EQ(f->text(), c.expected);
    }
}

TEST(FormattingInTheLoop, TheFormatOnSaveSwitchNeedsNoFormatter) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    FormatterDir dir;
    FormattingEditor f("echo\n", "none", dir.formatter("none", "cat\n"));
    f->type(" tf");
    EXPECT_EQ(f->state->status_message, "Format on save: Enabled");
    press(*f, ":format-on-save\r");
    EXPECT_EQ(f->state->status_message, "Format on save: Disabled");
}

}  // namespace
}  // namespace nembra::app

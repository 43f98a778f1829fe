// One buffer per file through the real run loop: the pickers, a split onto a path, live grep
// and the file named again under another spelling all show the buffer that holds the file.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/src/loop/surfaces.hpp"
#include "app/src/picker/file_picker.hpp"
#include "app/src/picker/live_grep.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/buffer_open.hpp"
#include "core/src/layout.hpp"
#include "core/src/motion.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/testing/environment.hpp"
#include "platform/testing/symbolic_links.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using nembra::testing::read_file;
using nembra::testing::TempDir;

// Members are built in the order they are declared, and the order matters: log_home sets the
// environment variable before the editor exists, and the two files are written before the
// constructor body loads one of them. The editor, declared after both directories, is destroyed
// ahead of them.
struct OpenEditor {
    TempDir dir;
    TempDir state_home;
    // Keeps the process-wide log out of the user's state directory.
    bool log_home = platform::test_support::set_environment_variable("XDG_STATE_HOME", state_home.path().string());
    fs::path file = dir.write("a.txt", "alpha one\nalpha two\nneedle three\n");
    fs::path other = dir.write("b.txt", "bravo\n");
    std::unique_ptr<Editor> editor;
    // A second spelling through a link, where the system makes links.
    bool links = platform::test_support::symbolic_links_available().has_value();

    OpenEditor() {
        if (links) {
            EXPECT_TRUE(platform::test_support::make_symbolic_link(file, dir / "link.txt"));
        }
        RunLoopStartup startup = startup_with("");
        auto buffer = core::load_buffer_from_path(file);
        EXPECT_TRUE(buffer);
        startup.buffer = std::move(*buffer);
        // All three directories point at the temporary one, so the bare names the tests give, such
        // as b.txt or ./a.txt, are looked up there and not in the directory the test program was
        // started from.
        startup.launch_directory = startup.start_directory = startup.root = dir.path();
        editor = std::make_unique<Editor>(std::move(startup), platform::ConsoleSize{80, 24});
    }

    RunLoopState& state() { return *editor->state; }
    core::Window& focused() { return editor->focused(); }
    std::size_t buffers() { return state().buffers.size(); }
    std::size_t windows() { return core::leaf_count(state().layout); }
    // Both parts count from zero: line index 1 with column 6 is the second line of a.txt, at the
    // "t" of "two".
    core::LineCol cursor() { return core::cursor_line_col(focused().cursor, editor->shown()); }
    // Turns the loop before it asks, so even a condition that already holds costs one turn. After
    // ten real seconds it gives up and returns false, which the caller has to assert.
    bool turns_until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            editor->turn();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Opens the file picker, waits for the walk and picks the first match of the query.
    void pick(std::string_view query) {
        state().surfaces.file_picker_memory->file_query.clear();  // not the last opening's
        editor->type(" sf");
        // Enter takes the first match, so the walk has to be finished before the query is typed;
        // otherwise the file might not be listed yet. A failed ASSERT here leaves only this
        // helper, and the calling test goes on.
        ASSERT_TRUE(turns_until([&] {
            return std::holds_alternative<core::SearchDone>(state().surfaces.file_picker->search.status);
        }));
        editor->type(query);
        editor->feed({KeyEvent::key(KeyCode::Enter)});
        ASSERT_EQ(state().mode, Mode::Normal);
    }
};

TEST(OneBufferPerFile, PickersShowTheOpenBufferWhereItsCursorWasLeft) {
    OpenEditor e;
    e.editor->type("jw");  // line 2, on "two"
    const core::BufferId id = e.editor->shown().id();
    const core::WindowId window = e.focused().id;

    // The file is already in the focused window, so this pick must change nothing: no second
    // buffer, and no jump to the start of the file.
    e.pick("a.txt");
    EXPECT_EQ(e.buffers(), 1u);
    EXPECT_EQ(e.editor->shown().id(), id);
    EXPECT_EQ(e.cursor(), (core::LineCol{core::LineIndex{1}, core::GraphemeColumn{6}})) << "the cursor stays where it was";

    // Showing b.txt in the same window takes a.txt off the screen, so the next pick has to bring
    // back a remembered cursor, not one still in view.
    e.pick("b.txt");
    ASSERT_EQ(e.buffers(), 2u);
    EXPECT_EQ(e.editor->shown().path, e.other);
    e.pick("a.txt");
    EXPECT_EQ(e.buffers(), 2u);
    EXPECT_EQ(e.editor->shown().id(), id);
    EXPECT_EQ(e.focused().id, window);
    EXPECT_EQ(e.cursor(), (core::LineCol{core::LineIndex{1}, core::GraphemeColumn{6}})) << "back where the window left it";

    // The recent-files and buffer pickers name the same buffer.
    e.editor->type(" b");
    // With two buffers open and a.txt shown, one step down from the first row lands on b.txt.
    e.editor->feed({KeyEvent::key(KeyCode::Down), KeyEvent::key(KeyCode::Enter)});
    EXPECT_EQ(e.editor->shown().path, e.other);
    // This picker is opened by hand instead of through pick(), so the query left by the last pick
    // is cleared here; what is typed next must be the whole query.
    e.state().surfaces.file_picker_memory->file_query.clear();
    e.editor->type(" r");
    e.editor->type("a.txt");
    e.editor->feed({KeyEvent::key(KeyCode::Enter)});
    EXPECT_EQ(e.buffers(), 2u);
    EXPECT_EQ(e.editor->shown().id(), id);
    EXPECT_EQ(e.cursor(), (core::LineCol{core::LineIndex{1}, core::GraphemeColumn{6}}));
}

TEST(OneBufferPerFile, ASplitOntoAnOpenFileSharesItsBufferAndTheSaveGoesThrough) {
    OpenEditor e;
    // Three splits onto one file, by link (or plain name), by a ./ path and by absolute path, make
    // four windows with the first one.
    e.editor->ex(e.links ? "sp link.txt" : "sp a.txt");
    e.editor->ex("vsp ./a.txt");
    e.editor->ex("new " + e.file.string());
    ASSERT_EQ(e.windows(), 4u);
    EXPECT_EQ(e.buffers(), 1u) << "every spelling of the file is the one buffer";
    EXPECT_EQ(e.state().status_message, std::nullopt);

    // gg goes to the first line, i starts inserting, and the escape character at the end returns
    // to normal mode, so the first line becomes "edited alpha one".
    e.editor->type("ggiedited \033");
    for (const core::Window* window : core::layout_leaves(std::as_const(e.state().layout)))
        EXPECT_EQ(window->buffer_id, e.editor->shown().id());
    // Windows side by side share a screen row, so a row may hold the text more than once. The
    // inner loop searches on from one past each hit until nothing is found, which counts every
    // window's copy.
    std::size_t shown = 0;
    for (std::uint16_t y = 0; y < 24; ++y)
        for (std::size_t at = 0; (at = e.editor->row(y).find("edited alpha one", at)) != std::string::npos; ++at)
            ++shown;
    EXPECT_EQ(shown, 4u) << "the edit shows in every window\n" << e.editor->screen();

    e.editor->ex("w");
    // The write finishes in a later turn of the loop, so the file is read only once the status
    // message reports it. If the wait fails, the last message is printed.
    ASSERT_TRUE(e.turns_until([&] { return e.state().status_message == "Buffer written"; }))
        << e.state().status_message.value_or("");
    EXPECT_EQ(read_file(e.file), "edited alpha one\nalpha two\nneedle three\n");
    EXPECT_FALSE(e.editor->shown().modified);
}

TEST(OneBufferPerFile, GrepOpensTheOpenBufferAtTheMatchLine) {
    OpenEditor e;
    // Moves the first window's cursor to "one", byte 6. That offset is checked again at the end to
    // show that grep moved only the focused window.
    e.editor->type("w");
    e.editor->ex("vsp b.txt");  // the file's buffer is not the focused window's
    ASSERT_EQ(e.buffers(), 2u);
    // The query is put in grep's memory before the surface opens, so no typing is needed.
    e.state().surfaces.grep_memory->query = "needle";
    e.editor->type(" g");
    ASSERT_EQ(e.state().mode, Mode::Grep);
    // Waits for a finished search and a match on show; with either missing, Enter could come
    // before there is a row to take.
    ASSERT_TRUE(e.turns_until([&] {
        const LiveGrep& grep = *e.state().surfaces.live_grep;
        return std::holds_alternative<core::SearchDone>(grep.status) && !grep.picker.shown().empty();
    }));
    e.editor->feed({KeyEvent::key(KeyCode::Enter)});
    EXPECT_EQ(e.buffers(), 2u);
    EXPECT_EQ(e.editor->shown().path, e.file);
    EXPECT_EQ(e.state().focused_leaf, 1u) << "in the focused window";
    // "needle three" is the third line, hence index 2, and the match is at its start, hence column
    // 0.
    EXPECT_EQ(e.cursor(), (core::LineCol{core::LineIndex{2}, core::GraphemeColumn{0}})) << "the named line moves the cursor";
    EXPECT_EQ(e.editor->window(0).cursor.byte.value(), 6u) << "the other window on the file keeps its own";
}

}  // namespace
}  // namespace nembra::app

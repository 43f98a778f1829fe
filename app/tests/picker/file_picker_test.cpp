/*
 * Checks the file picker by running an editor over a small project on disk. Typed keys open the
 * picker, a walk delivers files while the editor takes turns, and the tests read the picker's
 * state, the drawn rows and the window that receives the chosen file. Since the walk finishes at
 * its own pace, wait_for_walk has to run before the full list is compared. The picker's state
 * exists only while it is open, whereas queries and switches are kept elsewhere for the next
 * opening. The last test does without an editor and drains a failing search by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/src/loop/surfaces.hpp"
#include "app/src/picker/file_picker.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/buffer_open.hpp"
#include "core/src/layout.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/path_text.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"


namespace nembra::app {
namespace {

namespace fs = std::filesystem;

// A project with an ignore file, a hidden file, a link and one file under a sub-directory.
struct Project {
    // Named after the process and the running test, so that tests running at the same time do not
    // share or delete each other's files.
    fs::path root;
    Project() {
        root = fs::temp_directory_path() / ("nembra-file-picker-" + std::to_string(platform::current_process_id()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same name may have left, since any extra file
        // would show up in the compared lists.
        fs::remove_all(root);
        fs::create_directories(root / ".git");
        fs::create_directories(root / "src");
        fs::create_directories(root / "build");
        // These two patterns cover build/out.o and debug.log. The file .hidden is matched by
        // neither and is expected in the list, which shows that a leading dot alone does not
        // exclude a file.
        write(".gitignore", "build/\n*.log\n");
        write("alpha.c", "int alpha;\n");
        write("src/gamma.cpp", "int gamma;\n");
        write("build/out.o", "x");
        write("debug.log", "x");
        write(".hidden", "h");
        // Where this system makes no links (Wine), the walk has none to leave out.
        const auto link = platform::test_support::make_symbolic_link(root / "alpha.c", root / "link.c");
        // A failed link is accepted only when the system does not support links. The error is read
        // only after a failure, because || stops at a link that was made.
        EXPECT_TRUE(link || platform::test_support::is_unsupported(link.error())) << link.error().message;
    }
    // Tests declare the Project before the Editor, so the editor is destroyed first and the files
    // go only after it has finished with them.
    ~Project() { fs::remove_all(root); }
    // The stream creates the file but not its directory, so the sub-directories have to be made
    // first. The temporary stream closes at the end of the statement, so the text is on disk when
    // the call returns.
    void write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
};

// Starts from the fixture's defaults, then puts alpha.c in the first buffer and points all three
// directories at the project, so that the picker has the same root whichever of them it uses.
RunLoopStartup startup_in(const Project& project) {
    RunLoopStartup startup = startup_with("");
    auto buffer = core::load_buffer_from_path(project.root / "alpha.c");
    EXPECT_TRUE(buffer.has_value());
    startup.buffer = std::move(*buffer);
    startup.launch_directory = startup.start_directory = startup.root = project.root;
    return startup;
}

KeyEvent key(KeyCode code, std::uint8_t modifiers = 0) { return KeyEvent::key(code, modifiers); }

// Reads straight through the open picker, so it may only be called between opening it and the
// Enter or Esc that closes it.
const core::FileSearch& search(Editor& editor) { return editor.state->surfaces.file_picker->search; }

// Runs turns until the walk has reported its end.
void wait_for_walk(Editor& editor) {
    // Ten seconds bound the wait, so a walk that never ends fails the check below and does not
    // hang the run. ASSERT_TRUE leaves only this helper, so the calling test goes on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::holds_alternative<core::SearchDone>(search(editor).status) &&
           std::chrono::steady_clock::now() < deadline) {
        editor.turn();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(std::holds_alternative<core::SearchDone>(search(editor).status));
    // One more turn, so that the screen is drawn with the finished status and not just the state
    // updated.
    editor.turn();
}

std::vector<std::string> labels(Editor& editor) {
    std::vector<std::string> out;
    for (const core::FileEntry* e : core::picker_shown_entries(search(editor).picker, 0, 100)) out.push_back(e->label);
    // Files come in whatever order the walk finds them, so the labels are sorted to make the
    // comparison stable.
    std::ranges::sort(out);
    return out;
}

// Looked up afresh on each call, because both the layout and the focused leaf can change between
// two uses.
core::Window& focused(Editor& editor) { return *core::layout_leaves(editor.state->layout)[editor.state->focused_leaf]; }

TEST(FilePicker, WalksTheProjectFiltersAndOpensTheChosenFileInTheFocusedWindow) {
    Project project;
    Editor editor(startup_in(project), {80, 24});
    // Taken before anything opens, to show later that the chosen file replaced the window's
    // content and not the window.
    const core::WindowId window_id = focused(editor).id;
    editor.type(" sf");
    ASSERT_EQ(editor.state->mode, Mode::Files);
    wait_for_walk(editor);
    EXPECT_EQ(labels(editor), (std::vector<std::string>{".gitignore", ".hidden", "alpha.c", "src/gamma.cpp"}))
        << "ignored files, links and .git stay out";
    EXPECT_NE(editor.row(0).find("✓ done"), std::string::npos);
    EXPECT_EQ(editor.terminal.last_cursor_style(), tui::CursorStyle::Bar);

    editor.type("gam");
    editor.turn();
    EXPECT_EQ(labels(editor), std::vector<std::string>{"src/gamma.cpp"});
    // The query begins at column 3, so after the three letters of "gam" the cursor stands at
    // column 6 of the top row.
    EXPECT_EQ(editor.terminal.last_cursor(), (tui::CursorPosition{6, 0}));
    EXPECT_NE(editor.row(2).find("src/gamma.cpp"), std::string::npos);

    editor.feed({key(KeyCode::Enter)});
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    EXPECT_FALSE(editor.state->surfaces.file_picker);
    EXPECT_EQ(focused(editor).id, window_id) << "the focused window keeps its id";
    EXPECT_EQ(editor.shown().path, project.root / "src/gamma.cpp");
    // Recorded with the system's own separator.
    EXPECT_EQ(editor.state->recent_files.front(), platform::path_text((project.root / "src/gamma.cpp").make_preferred()));

    // The query comes back with the next opening; Ctrl-G searches the ignored files too.
    editor.type(" sf");
    EXPECT_EQ(search(editor).picker.query(), "gam");
    // Three Backspaces remove the remembered "gam", which would otherwise narrow the list to
    // gamma.cpp and hide the ignored files that Ctrl-G brings in.
    editor.feed({key(KeyCode::Backspace), key(KeyCode::Backspace), key(KeyCode::Backspace),
                 KeyEvent::chr(U'g', modifier::Control)});
    wait_for_walk(editor);
    EXPECT_EQ(labels(editor), (std::vector<std::string>{".gitignore", ".hidden", "alpha.c", "build/out.o",
                                                        "debug.log", "src/gamma.cpp"}));
    editor.feed({key(KeyCode::Esc)});
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    // Read from the memory and not from the picker, which no longer exists after Esc.
    EXPECT_TRUE(editor.state->surfaces.file_picker_memory->show_ignored) << "the switch is remembered";
}

TEST(FilePicker, BufferScopeSwitchesTheFocusedWindowAndIgnoresStaleWalks) {
    Project project;
    Editor editor(startup_in(project), {80, 24});
    editor.type(" sf");
    wait_for_walk(editor);
    editor.type("gam");
    editor.feed({key(KeyCode::Enter)});
    const core::WindowId window_id = focused(editor).id;

    editor.type(" b");
    EXPECT_EQ(search(editor).scope, core::FilePickerScope::OpenBuffers);
    // The two buffers are alpha.c from the start and gamma.cpp opened just above.
    ASSERT_EQ(search(editor).picker.shown().size(), 2u);
    EXPECT_EQ(search(editor).picker.query(), "") << "the buffer picker has a query slot of its own";
    // Ctrl-G does nothing here, and no chip is drawn.
    editor.feed({KeyEvent::chr(U'g', modifier::Control)});
    EXPECT_FALSE(search(editor).show_ignored);
    EXPECT_EQ(editor.row(1).find("ignored"), std::string::npos);
    // Tab starts a walk; BackTab right after returns to the buffers and no walked path shows.
    editor.feed({key(KeyCode::Tab), key(KeyCode::BackTab)});
    // Twenty turns at least 2 ms apart give the abandoned walk time to deliver results, which must
    // not be added to the two buffers.
    for (int i = 0; i < 20; ++i) {
        editor.turn();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(search(editor).scope, core::FilePickerScope::OpenBuffers);
    ASSERT_EQ(search(editor).picker.shown().size(), 2u);

    // Home selects the first row, which is alpha.c, the editor's buffer 0. Enter shows it in the
    // same window, with the cursor at the start.
    editor.feed({key(KeyCode::Home), key(KeyCode::Enter)});
    EXPECT_EQ(focused(editor).id, window_id);
    EXPECT_EQ(focused(editor).buffer_id, editor.buffer(0).id());
    EXPECT_EQ(focused(editor).cursor.byte.value(), 0u);

    // Enter on an empty list closes without opening anything.
    editor.type(" bzzzz");
    EXPECT_TRUE(search(editor).picker.shown().empty());
    const std::size_t buffers = editor.state->buffers.size();
    editor.feed({key(KeyCode::Enter)});
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    EXPECT_EQ(editor.state->buffers.size(), buffers);
}

TEST(FilePicker, OpensWithTheQueriesAndScopeRememberedFromTheLastRun) {
    Project project;
    RunLoopStartup startup = startup_in(project);
    // The remembered state has to be filled in before the startup is moved into the editor. The
    // two queries differ, so a mix-up between the file and buffer pickers would show.
    startup.remembered.ui_state.picker_queries.file_picker = "gam";
    startup.remembered.ui_state.picker_queries.buffer_picker = "alp";
    startup.remembered.ui_state.file_picker_scope = core::FilePickerScope::RecentFiles;
    Editor editor(std::move(startup), {80, 24});
    editor.type(" sf");
    EXPECT_EQ(search(editor).scope, core::FilePickerScope::RecentFiles);
    EXPECT_EQ(search(editor).picker.query(), "gam");
    editor.feed({key(KeyCode::Esc)});
    editor.type(" b");
    EXPECT_EQ(search(editor).picker.query(), "alp");
}

TEST(FilePicker, UnreadableRootShowsTheFailureAndNarrowPanelsShowOneTab) {
    const Theme theme = build_theme(ThemeId::CatppuccinMocha);
    core::FilePickerContext context{"/nonexistent-nembra-root", std::nullopt};
    core::FileSearch s = core::open_file_picker(false, core::FilePickerScope::LaunchDirectory, context, {}, {},
                                                "/nonexistent-nembra-root");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // No editor is running to collect results, so the search is drained here until it fails. If
    // the deadline passes first, the header check below reports it.
    while (!std::holds_alternative<core::SearchFailed>(s.status) && std::chrono::steady_clock::now() < deadline) {
        core::drain_file_search_results(s);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The two widths lie on either side of the limit: 65 columns have room for the other tabs, and
    // 64 show only the active one.
    for (std::uint16_t width : {64, 65}) {
        tui::Frame frame = tui::new_frame(width, 20);
        render_file_picker(frame, Rect{0, 0, width, 20}, s, theme);
        std::string header, tabs;
        for (std::uint16_t x = 0; x < width; ++x) {
            header += tui::cell_at(frame, x, 0).symbol;
            tabs += tui::cell_at(frame, x, 1).symbol;
        }
        EXPECT_NE(header.find("✗ cannot search /nonexistent-nembra-root"), std::string::npos) << header;
        EXPECT_NE(tabs.find("Workspace"), std::string::npos);
        // Compares two truths, so the Buffer tab must be there at 65 and must be missing at 64.
        EXPECT_EQ(tabs.find("Buffer") != std::string::npos, width == 65) << tabs;
    }
}

}  // namespace
}  // namespace nembra::app

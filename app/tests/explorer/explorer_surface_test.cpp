// The explorer in the run loop: started on a directory, its turns drain its workers, a file
// opened from it closes it, and closing keeps the directories for the next opening.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "app/src/editor/question_guard.hpp"
#include "app/src/explorer/explorer_memory.hpp"
#include "app/src/explorer/explorer_opening.hpp"
#include "app/src/explorer/explorer_state.hpp"
#include "app/src/explorer/workspaces_view.hpp"
#include "app/src/installs/install_job.hpp"
#include "app/src/state/persisted_path.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/fs_ops/fs_op_types.hpp"
#include "core/src/motion.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/channel.hpp"
#include "tui/src/input_decoder.hpp"

namespace nembra::app {
namespace {

using nembra::testing::TempDir;

RunLoopStartup on_directory(const std::filesystem::path& dir) {
    RunLoopStartup startup = startup_with("");
    startup.launch_directory = startup.start_directory = startup.root = dir;
    startup.started_on_directory = true;
    return startup;
}

// Runs turns until both panes have their listings and the screen shows `text` (the workers
// answer between turns), for up to 30 s: a listing under Wine on a loaded machine can take
// seconds.
bool wait_for(Editor& editor, std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        editor.turn();
        const auto& explorer = editor.state->surfaces.explorer;
        const bool loading = explorer && (explorer->left.load || explorer->right.load);
        if (!loading && editor.screen().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ADD_FAILURE() << "never shown: " << text << "\n" << editor.screen();
    return false;
}

TEST(ExplorerSurface, StartsOnTheDirectoryAndOpensAFileIntoTheWindow) {
    TempDir dir;
    dir.write("notes.txt", "first line\n");
    fs::create_directory(dir / "sub");
    Editor editor(on_directory(dir.path()), {60, 12});
    EXPECT_EQ(editor.state->mode, Mode::Explorer);
    ASSERT_TRUE(wait_for(editor, "notes.txt"));
    EXPECT_NE(editor.row(0).find("Commander"), std::string::npos);

    std::vector<std::string_view> trace;
    editor.state->drain_trace = &trace;
    editor.turn();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "explorer upkeep"), trace.end());
    editor.state->drain_trace = nullptr;

    editor.feed({KeyEvent::chr(U'j')});  // sub, then notes.txt
    editor.feed({KeyEvent::key(KeyCode::Enter)});
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    EXPECT_FALSE(editor.state->surfaces.explorer.has_value());
    EXPECT_EQ(core::fmt_buffer_text(editor.shown()), "first line\n");
    EXPECT_EQ(editor.state->surfaces.explorer_memory->left_directory, dir.path());
}

TEST(ExplorerSurface, EscClosesAndTheKeymapReopensWithTheSameDirectories) {
    TempDir dir;
    fs::create_directories(dir / "inner");
    dir.write("inner/x.txt", "");
    Editor editor(on_directory(dir.path()), {60, 12});
    ASSERT_TRUE(wait_for(editor, "inner"));
    editor.feed({KeyEvent::chr(U'l')});
    ASSERT_TRUE(wait_for(editor, "x.txt"));
    editor.feed({KeyEvent::key(KeyCode::Esc)});
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    EXPECT_EQ(editor.state->surfaces.explorer_memory->left_directory, dir / "inner");
    editor.type("-");  // the explorer's key in Normal mode
    EXPECT_EQ(editor.state->mode, Mode::Explorer);
    ASSERT_TRUE(wait_for(editor, "x.txt"));
    EXPECT_EQ(editor.state->surfaces.explorer->left.directory, dir / "inner");
    // q closes too, but not while a prompt takes the keys.
    editor.feed({KeyEvent::chr(U'o')});
    editor.feed({KeyEvent::chr(U'q')});
    EXPECT_EQ(editor.state->mode, Mode::Explorer);
    editor.feed({KeyEvent::key(KeyCode::Esc), KeyEvent::chr(U'q')});
    EXPECT_EQ(editor.state->mode, Mode::Normal);
}

TEST(ExplorerSurface, CtrlPOpensThePaletteOverTheExplorer) {
    TempDir dir;
    Editor editor(on_directory(dir.path()), {80, 16});
    ASSERT_TRUE(wait_for(editor, "(empty directory)"));
    editor.feed({KeyEvent::chr(U'p', modifier::Control)});
    EXPECT_EQ(editor.state->mode, Mode::Palette);
    editor.turn();  // the frame after the key
    EXPECT_NE(editor.screen().find("focus left pane"), std::string::npos) << editor.screen();
    editor.feed({KeyEvent::key(KeyCode::Esc)});
    EXPECT_EQ(editor.state->mode, Mode::Explorer);
}

// Ctrl-C while a copy waits on its collision question cancels the copy, which rolls back; the
// quit waits for the next Ctrl-C. Ctrl-Shift-C is not Ctrl-C.
TEST(ExplorerSurface, CtrlCStopsARunningCopyBeforeAnyQuit) {
    TempDir dir;
    fs::create_directories(dir / "left");
    fs::create_directories(dir / "right");
    dir.write("left/a.txt", "alpha");
    dir.write("right/a.txt", "old");
    RunLoopStartup startup = startup_with("");
    startup.launch_directory = startup.start_directory = startup.root = dir.path();
    Editor editor(std::move(startup), {80, 16});
    editor.state->surfaces.explorer_memory->left_directory = dir / "left";
    editor.state->surfaces.explorer_memory->right_directory = dir / "right";
    editor.type("-");
    ASSERT_TRUE(wait_for(editor, "a.txt"));
    editor.feed({KeyEvent::fn(5)});
    ASSERT_TRUE(wait_for(editor, "Copy conflict"));
    editor.pause(kQuestionKeyDelay);  // seen: keys sooner would be dropped

    ASSERT_EQ(editor.feed({KeyEvent::chr(U'c', modifier::Control)}), TurnEnd::Continue);
    const auto running = [&] {
        return std::holds_alternative<modal::Running>(editor.state->surfaces.explorer->modal);
    };
    for (int i = 0; i < 2000 && running(); ++i) {
        editor.turn();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(running());
    EXPECT_EQ(nembra::testing::read_file(dir / "right" / "a.txt"), "old");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "right")) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"a.txt"}) << "the copy's staging is left behind";

    for (const char* bytes : {"\x1b[99;6u", "\x1b[27;6;99~"}) {
        tui::InputDecoder decoder;
        decoder.feed(bytes);
        EXPECT_EQ(editor.feed({*decoder.next()}), TurnEnd::Continue) << "Ctrl-Shift-C quit";
    }
    EXPECT_EQ(editor.feed({KeyEvent::chr(U'c', modifier::Control)}), TurnEnd::Quit);
}

// A click on a key hint, in the Commander's footer or in a dialog, is that key typed.
TEST(ExplorerSurface, AClickOnAKeyHintTypesItsKey) {
    TempDir dir;
    Editor editor(on_directory(dir.path()), {100, 14});
    ASSERT_TRUE(wait_for(editor, "(empty directory)"));
    auto click_on = [&](std::string_view label) {
        for (std::uint16_t y = 0; y < 14; ++y) {
            const std::string row = editor.row(y);
            const std::size_t at = row.find(label);
            if (at == std::string::npos) continue;
            const auto x = static_cast<std::uint16_t>(tui::grapheme_count(row.substr(0, at)));
            editor.feed({tui::MouseEvent{tui::MouseEventKind::Down, tui::MouseButton::Left, x, y}});
            return true;
        }
        ADD_FAILURE() << "no " << label << " on\n" << editor.screen();
        return false;
    };
    ASSERT_TRUE(click_on("F7  Create"));
    ASSERT_TRUE(wait_for(editor, "Create item"));
    ASSERT_TRUE(click_on("Esc  Cancel"));
    editor.turn();
    EXPECT_EQ(editor.screen().find("Create item"), std::string::npos) << editor.screen();
    EXPECT_EQ(editor.state->mode, Mode::Explorer);
}

// Pasted text reaches the explorer one key per turn, but never a dialog those keys opened: the
// rest of the paste is dropped, and so is a paste while a dialog shows.
TEST(ExplorerSurface, PastedKeysNeverAnswerADialog) {
    {
        SCOPED_TRACE("commander: j dd y would delete b.txt for good");
        TempDir dir;
        dir.write("a.txt", "a\n");
        dir.write("b.txt", "b\n");
        Editor editor(on_directory(dir.path()), {80, 14});
        ASSERT_TRUE(wait_for(editor, "b.txt"));
        editor.feed({tui::PasteEvent{"jddy"}});
        for (int i = 0; i < 6; ++i) editor.turn();
        EXPECT_TRUE(std::holds_alternative<modal::DeleteConfirm>(editor.state->surfaces.explorer->modal));
        EXPECT_FALSE(editor.state->pending_text);
        editor.feed({tui::PasteEvent{"y"}});
        for (int i = 0; i < 3; ++i) editor.turn();
        EXPECT_TRUE(std::holds_alternative<modal::DeleteConfirm>(editor.state->surfaces.explorer->modal));
        EXPECT_TRUE(fs::exists(dir / "b.txt"));
    }
    {
        SCOPED_TRACE("workspaces: dd would remove the workspace and its profile");
        TempDir dir;
        Editor editor(on_directory(dir.path()), {80, 14});
        ASSERT_TRUE(wait_for(editor, "(empty directory)"));
        state::WorkspaceCatalog catalog{1, std::nullopt, {{"w1", "work", state::persisted_path_from_path(dir.path())}}};
        editor.state->surfaces.explorer->workspaces = open_workspaces_view(catalog, dir.path());
        editor.feed({KeyEvent::chr(U'3')});
        ASSERT_EQ(editor.state->surfaces.explorer->surface, ExplorerSurface::Workspaces);
        editor.feed({tui::PasteEvent{"dd"}});
        for (int i = 0; i < 4; ++i) editor.turn();
        const WorkspacesViewState& view = *editor.state->surfaces.explorer->workspaces;
        EXPECT_TRUE(workspace_removal_pending(view));
        EXPECT_EQ(view.catalog.workspaces.size(), 1u);
    }
}

// The copy's worker asks about a file in the way: an r typed as the question appears does not
// replace the file; once the question was seen it does.
TEST(ExplorerSurface, KeysTypedAsACopyConflictAppearsNeverAnswerIt) {
    TempDir dir;
    fs::create_directories(dir / "left");
    fs::create_directories(dir / "right");
    dir.write("left/b.txt", "new");
    dir.write("right/b.txt", "old");
    Editor editor(on_directory(dir.path()), {80, 14});
    ExplorerMemory memory;
    memory.left_directory = dir / "left";
    memory.right_directory = dir / "right";
    editor.state->surfaces.explorer =
        open_explorer_surface(ExplorerOpening{dir.path(), dir.path(), std::nullopt, false}, memory);
    ASSERT_TRUE(wait_for(editor, "b.txt"));
    auto conflict = [&] {
        const auto* running = std::get_if<modal::Running>(&editor.state->surfaces.explorer->modal);
        return running && running->operation->question.has_value();
    };
    editor.feed({KeyEvent::fn(5)});
    for (int i = 0; i < 2000 && !conflict(); ++i) {
        editor.turn();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(conflict());

    editor.feed({KeyEvent::chr(U'r')});
    EXPECT_TRUE(conflict());
    EXPECT_EQ(nembra::testing::read_file(dir / "right" / "b.txt"), "old");

    editor.pause(kQuestionKeyDelay);
    editor.feed({KeyEvent::chr(U'r')});
    for (int i = 0; i < 2000 && std::holds_alternative<modal::Running>(editor.state->surfaces.explorer->modal); ++i) {
        editor.turn();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(nembra::testing::read_file(dir / "right" / "b.txt"), "new");
}

// A delete that removed the directory the other pane shows but failed on another entry: the
// other pane's reload walks up from the gone directory, and the summary stays on screen over
// the reset that the moved pane brings. The worker is played by the test, which removes what
// the delete took and sends its summary.
TEST(ExplorerSurface, APartialDeleteKeepsItsSummaryWhenTheOtherPaneMovesUp) {
    TempDir dir;
    fs::create_directories(dir / "d" / "sub");
    dir.write("d/kept.txt", "");
    Editor editor(on_directory(dir.path()), {100, 14});
    ExplorerMemory memory;
    memory.left_directory = dir.path();
    memory.right_directory = dir / "d" / "sub";
    editor.state->surfaces.explorer =
        open_explorer_surface(ExplorerOpening{dir.path(), dir.path(), std::nullopt, false}, memory);
    ASSERT_TRUE(wait_for(editor, "d"));
    ExplorerState& explorer = *editor.state->surfaces.explorer;
    ASSERT_EQ(explorer.right.directory, dir / "d" / "sub");

    auto [events, events_rx] = platform::make_bounded_channel<core::FsOpEvent>(64);
    auto [decisions, decisions_rx] = platform::make_bounded_channel<core::CollisionDecisionMessage>(1);
    ++explorer.operation_counter;
    explorer.modal = modal::Running{
        DeleteDescription{{dir / "d"}, {dir / "d"}},
        std::make_unique<RunningFsOperation>(RunningFsOperation{
            core::FsOpHandle{std::move(events_rx), std::move(decisions), std::make_shared<std::atomic<bool>>(false)},
            std::nullopt, std::nullopt, explorer.operation_counter, false})};
    fs::remove(dir / "d" / "sub");
    core::FsOpSummary summary;
    core::FsOpItemOutcome item;
    item.source = dir / "d";
    item.status = core::FsOpItemStatus::Partial;
    item.entries_total = 3;
    item.entries_completed = 1;
    item.entries_failed = 1;
    summary.items.push_back(item);
    summary.partial = 1;
    summary.kind = core::FsOpKind::Delete;
    summary.status = core::FsOpOverallStatus::Partial;
    ASSERT_TRUE(events.try_send(core::FsOpFinished{summary}));
    { auto gone = std::move(events); }  // the worker ends after its summary

    ASSERT_TRUE(wait_for(editor, "Delete partial"));
    EXPECT_EQ(explorer.right.directory, dir / "d");
    const auto* message = std::get_if<modal::Message>(&explorer.modal);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text,
              "Delete 1 item(s); Delete partial: 0 completed, 0 skipped, 0 failed, 1 partial, 0 unstarted");
}

}  // namespace
}  // namespace nembra::app

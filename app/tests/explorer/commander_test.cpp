// The commander's keys, dialogs and file operations on a real directory: the operation runs on
// its worker and the test drains its events as the run loop does.
#include <gtest/gtest.h>

#include "app/src/explorer/commander_dialogs.hpp"
#include "app/src/explorer/commander_keys.hpp"
#include "app/src/explorer/commander_operations.hpp"
#include "app/src/explorer/explorer_opening.hpp"
#include "app/tests/explorer/explorer_test_support.hpp"
#include "platform/testing/child_processes.hpp"
#include "platform/testing/unsupported.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::app {
namespace {

using nembra::testing::read_file;
using nembra::testing::TempDir;
using testing::entry_names;
using testing::put_cursor_on;
using testing::settle_explorer;
using tui::KeyCode;
using tui::KeyEvent;

// A commander over a temporary tree: three files on the left, an empty directory on the right,
// both listings settled. Tests build their own instance, so the changes one makes on disk do not
// reach another.
struct Commander {
    // Declared before state so that it is destroyed after it: the panes and a running operation go
    // away while their directory still exists.
    TempDir dir;
    ExplorerState state;

    Commander() {
        fs::create_directories(dir / "left");
        fs::create_directories(dir / "right");
        dir.write("left/a.txt", "alpha");
        dir.write("left/b.txt", "bravo");
        dir.write("left/c.txt", "charlie");
        ExplorerMemory memory;
        memory.left_directory = dir / "left";
        memory.right_directory = dir / "right";
        // The remembered directories take precedence over the two dir.path() arguments, which is
        // how the panes come to show left and right.
        state = open_explorer_surface(ExplorerOpening{dir.path(), dir.path(), std::nullopt, false}, memory);
        settle_explorer(state);
    }
    CommanderKeyResult key(KeyEvent k) { return commander_handle_key(state, k); }
    // Sends one key per byte, so text must be ASCII. The keys go to whatever is open at that
    // moment: commands on a pane, characters in a prompt.
    void keys(std::string_view text) {
        for (char c : text) key(KeyEvent::chr(static_cast<unsigned char>(c)));
    }
    // Moves the cursor in the left pane, but the space key goes through the normal key handler, so
    // the left pane must have the focus. The cursor is placed anew for each name, so it does not
    // matter where the previous toggle left it.
    void select(std::initializer_list<std::string_view> names) {
        for (std::string_view n : names) {
            put_cursor_on(state.left, n);
            key(KeyEvent::chr(U' '));
        }
    }
    // Gives an empty string when another modal is open, so a comparison with the expected text
    // fails instead of throwing.
    std::string message() const {
        const auto* m = std::get_if<modal::Message>(&state.modal);
        return m ? m->text : "";
    }
};

TEST(Commander, CopiesTheSelectionToTheOtherPaneAndDeselectsWhatWasCopied) {
    Commander c;
    c.select({"a.txt", "c.txt"});
    c.keys("yy");
    // The worker may already be done here, but its events have not been drained yet, so the modal
    // is still Running.
    ASSERT_TRUE(std::holds_alternative<modal::Running>(c.state.modal));
    settle_explorer(c.state);
    // The byte count is 5 for "alpha" plus 7 for "charlie".
    EXPECT_EQ(c.message(), "Copy 2 item(s) to " + (c.dir / "right").string() +
                               "; Copy complete: 2 completed, 0 skipped, 0 failed, 0 partial, 0 unstarted, 12 bytes copied");
    EXPECT_EQ(read_file(c.dir / "right" / "c.txt"), "charlie");
    EXPECT_EQ(entry_names(c.state.right), (std::vector<std::string>{"a.txt", "c.txt"}));
    // Selections are kept per directory, so the check looks under the directory the files were
    // copied from.
    EXPECT_TRUE(c.state.left.selection[c.dir / "left"].empty());
    c.key(KeyEvent::chr(U'x'));  // any key dismisses the message
    EXPECT_TRUE(std::holds_alternative<modal::Idle>(c.state.modal));
}

TEST(Commander, ACollisionSkippedKeepsItsSourceSelected) {
    Commander c;
    c.dir.write("right/b.txt", "old");
    c.select({"a.txt", "b.txt"});
    c.key(KeyEvent::fn(5));
    // Settling fully would not end here: the worker waits for a decision on b.txt, so the drain
    // stops as soon as the question arrives.
    testing::settle_until_question(c.state);
    const std::optional<Dialog> dialog = build_commander_dialog(c.state);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, "Copy conflict");
    c.key(KeyEvent::key(KeyCode::Esc, tui::modifier::Control));  // only a plain Esc cancels
    EXPECT_TRUE(std::get<modal::Running>(c.state.modal).operation->question.has_value());
    c.key(KeyEvent::chr(U's'));
    settle_explorer(c.state);
    EXPECT_NE(c.message().find("Copy complete: 1 completed, 1 skipped"), std::string::npos) << c.message();
    EXPECT_EQ(read_file(c.dir / "right" / "b.txt"), "old");
    // a.txt was copied and lost its mark. b.txt keeps its mark, so the same selection can be tried
    // again.
    EXPECT_EQ(c.state.left.selection[c.dir / "left"], (std::set<fs::path>{c.dir / "left" / "b.txt"}));
}

TEST(Commander, CopyingWithinOneDirectoryAsksForANewName) {
    Commander c;
    // Points the right pane at the left pane's directory, which makes source and destination the
    // same for the copies below.
    c.key(KeyEvent::chr(U'='));
    settle_explorer(c.state);
    c.select({"a.txt", "b.txt"});
    c.keys("yy");
    EXPECT_EQ(c.message(), "Copy not started: select one item when copying within the same directory");
    c.key(KeyEvent::chr(U'x'));
    // With no selection the copy falls back to the entry under the cursor, a single item, which is
    // what the name prompt needs.
    c.state.left.selection.clear();
    put_cursor_on(c.state.left, "a.txt");
    c.keys("yy");
    ASSERT_TRUE(std::holds_alternative<modal::CopyAs>(c.state.modal));
    EXPECT_EQ(commander_input_text(c.state), "Copy a.txt as: a.txt");
    c.key(KeyEvent::key(KeyCode::Enter));  // the unchanged name leaves the prompt open
    EXPECT_TRUE(std::holds_alternative<modal::CopyAs>(c.state.modal));
    // Four backspaces cut "a.txt" to "a", and the typed "2.txt" makes it "a2.txt".
    for (int i = 0; i < 4; ++i) c.key(KeyEvent::key(KeyCode::Backspace));
    c.keys("2.txt");
    c.key(KeyEvent::key(KeyCode::Enter));
    settle_explorer(c.state);
    EXPECT_EQ(read_file(c.dir / "left" / "a2.txt"), "alpha");
}

TEST(Commander, RenameCreateAndDeleteThroughTheirDialogs) {
    Commander c;
    put_cursor_on(c.state.left, "b.txt");
    c.keys("cc");
    ASSERT_TRUE(std::holds_alternative<modal::Rename>(c.state.modal));
    // Three backspaces remove "txt" and keep the dot, so typing "md" gives "b.md".
    c.key(KeyEvent::key(KeyCode::Backspace));
    c.key(KeyEvent::key(KeyCode::Backspace));
    c.key(KeyEvent::key(KeyCode::Backspace));
    c.keys("md");
    c.key(KeyEvent::key(KeyCode::Enter));
    settle_explorer(c.state);
    EXPECT_TRUE(fs::exists(c.dir / "left" / "b.md"));
    EXPECT_EQ(pane_cursor_entry(c.state.left)->name, "b.md");  // the cursor follows the new name
    // The finished rename left a message open, and that message takes the next key. Without this
    // one, the o below would be spent on closing it.
    c.key(KeyEvent::chr(U'x'));

    c.key(KeyEvent::chr(U'o'));
    c.key(KeyEvent::chr(U'd'));
    c.keys("new");
    EXPECT_EQ(commander_prompt_text(c.state), "Create directory: new");
    c.key(KeyEvent::key(KeyCode::Enter));
    settle_explorer(c.state);
    EXPECT_TRUE(fs::is_directory(c.dir / "left" / "new"));
    c.key(KeyEvent::chr(U'x'));

    c.select({"a.txt", "new"});
    c.keys("dd");
    const std::optional<Dialog> dialog = build_commander_dialog(c.state);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->body.front(), "Permanently delete 2 selected items?");
    c.key(KeyEvent::chr(U'y'));
    settle_explorer(c.state);
    // Unlike the copy message, this one has no byte count.
    EXPECT_EQ(c.message(), "Delete 2 item(s); Delete complete: 2 completed, 0 skipped, 0 failed, 0 partial, 0 unstarted");
    EXPECT_EQ(entry_names(c.state.left), (std::vector<std::string>{"b.md", "c.txt"}));
}

TEST(Commander, RenamingANameThatIsNotUtf8EditsOnlyWhatWasTyped) {
    if (fs::path::preferred_separator != '/')
        GTEST_SKIP() << "a name of bytes that are not UTF-8 exists only where names are bytes (Windows' are UTF-16)";
    Commander c;
    // The hex escape ends at i, which is not a hex digit, so the name is d, the byte 0xFF, then
    // ir.
    fs::create_directories(c.dir / "left" / "d\xffir");
    reload_panes_in_place(c.state);
    settle_explorer(c.state);
    // The pane shows the bad byte as U+FFFD, so the entry has to be looked up by its display name.
    put_cursor_on(c.state.left, "d\xEF\xBF\xBDir");
    c.keys("cc");
    ASSERT_TRUE(std::holds_alternative<modal::Rename>(c.state.modal));
    c.keys("2");
    c.key(KeyEvent::key(KeyCode::Enter));
    settle_explorer(c.state);
    // The 2 was added to the original bytes. A rename built from the displayed text would have put
    // the three bytes of U+FFFD in place of 0xFF.
    EXPECT_TRUE(fs::is_directory(c.dir / "left" / "d\xffir2")) << c.message();
    EXPECT_FALSE(fs::exists(c.dir / "left" / "d\xffir"));
}

// What an operation cut short left where the next one works is settled first, and what cannot
// go back is named in the operation's message.
TEST(Commander, AnOperationNamesTheLeftoversItCouldNotPutBack) {
    Commander c;
    // The leftover's name carries a process id. An id whose process has ended marks the file as
    // abandoned, not as the work of a rename still in progress.
    const auto gone_pid = platform::test_support::ended_process_id();
    NEMBRA_ASSERT_OR_SKIP(gone_pid);
    const long gone = *gone_pid;

    const fs::path orphan = c.dir / "left" / (".nembra-rename-" + std::to_string(gone) + "-1");
    // TempDir::write is given a path relative to its root, as in the constructor, so the absolute
    // path is converted first.
    c.dir.write(orphan.lexically_relative(c.dir.path()).string(), "kept");
    c.key(KeyEvent::chr(U'o'));
    c.key(KeyEvent::chr(U'f'));
    c.keys("new");
    c.key(KeyEvent::key(KeyCode::Enter));
    settle_explorer(c.state);
    EXPECT_NE(c.message().find(orphan.string() + " was left by an interrupted rename"), std::string::npos)
        << c.message();
    // The leftover is reported but neither removed nor changed, so its content can still be
    // recovered by hand.
    EXPECT_EQ(read_file(orphan), "kept");
}

TEST(Commander, DeletingTheDirectoryTheOtherPaneShowsMovesItToTheParent) {
    Commander c;
    fs::create_directories(c.dir / "left" / "doomed" / "deep");
    reload_panes_in_place(c.state);
    settle_explorer(c.state);
    // The focus moves to the right pane for the navigation and must return to the left before dd,
    // because commands act on the focused pane.
    c.state.focused = CommanderSide::Right;
    navigate_pane(c.state.right, c.dir / "left" / "doomed" / "deep");
    settle_explorer(c.state);
    c.state.focused = CommanderSide::Left;
    put_cursor_on(c.state.left, "doomed");
    c.keys("dd");
    c.key(KeyEvent::chr(U'y'));
    settle_explorer(c.state);
    EXPECT_FALSE(fs::exists(c.dir / "left" / "doomed"));
    // Both deep and doomed are gone, so the nearest directory that still exists is left.
    EXPECT_EQ(c.state.right.directory, c.dir / "left");
}

TEST(Commander, RefusalsAndTwoKeyCommands) {
    Commander c;
    // A listing of another directory in flight: nothing may start.
    navigate_pane(c.state.right, c.dir.path());
    // These four keys start a rename, a create, a delete and a copy. They are refused although the
    // left pane, where they would act, is not the one loading.
    for (KeyEvent k : {KeyEvent::fn(6), KeyEvent::fn(7), KeyEvent::fn(8), KeyEvent::fn(5)}) {
        c.key(k);
        EXPECT_EQ(c.message(), "Filesystem operation not started: wait for directory loading to finish");
        // Closes the message. Otherwise it would take the next function key, and that key's
        // refusal would go untested.
        c.key(KeyEvent::chr(U'x'));
    }
    settle_explorer(c.state);

    const std::size_t cursor = c.state.left.cursor;
    c.keys("dj");  // the prefix is dropped and j does nothing
    EXPECT_EQ(c.state.left.cursor, cursor);
    EXPECT_EQ(c.state.pending_prefix, std::nullopt);

    c.key(KeyEvent::chr(U'p'));
    c.keys("yy");  // no copy with the preview on
    EXPECT_TRUE(std::holds_alternative<modal::Idle>(c.state.modal));
    c.keys("dd");  // the preview goes off and the confirmation opens
    EXPECT_FALSE(c.state.preview_enabled);
    EXPECT_TRUE(std::holds_alternative<modal::DeleteConfirm>(c.state.modal));
    c.key(KeyEvent::key(KeyCode::Esc));

    // The left pane has the focus, so there is no commander pane further left and the key is
    // handed back to the caller as terminal navigation. Ctrl+L below has a pane to move to and
    // stays inside the commander.
    EXPECT_TRUE(std::holds_alternative<commander_result::NavigateTerminalPane>(
        c.key(KeyEvent::chr(U'h', tui::modifier::Control))));
    EXPECT_TRUE(std::holds_alternative<commander_result::Nothing>(c.key(KeyEvent::chr(U'l', tui::modifier::Control))));
    EXPECT_EQ(c.state.focused, CommanderSide::Right);
}

TEST(Commander, FilesOpenAndDirectoriesAreEntered) {
    Commander c;
    fs::create_directory(c.dir / "left" / "sub");
    reload_panes_in_place(c.state);
    settle_explorer(c.state);
    put_cursor_on(c.state.left, "sub");
    // On a directory these keys return Nothing, so the caller gets no path to open in an editor.
    for (KeyEvent k : {KeyEvent::chr(U's'), KeyEvent::chr(U'v'), KeyEvent::fn(4)})
        EXPECT_TRUE(std::holds_alternative<commander_result::Nothing>(c.key(k)));
    put_cursor_on(c.state.left, "a.txt");
    const CommanderKeyResult split = c.key(KeyEvent::chr(U'v'));
    ASSERT_TRUE(std::holds_alternative<commander_result::Open>(split));
    EXPECT_EQ(std::get<commander_result::Open>(split).path, c.dir / "left" / "a.txt");
    EXPECT_EQ(std::get<commander_result::Open>(split).placement, OpenPlacement::VerticalSplit);
}

TEST(Commander, ProgressText) {
    // The channels just satisfy the handle's constructor. No worker runs, and the progress is set
    // by hand.
    auto [events_tx, events] = platform::make_channel<core::FsOpEvent>();
    auto [decisions, decisions_rx] = platform::make_channel<core::CollisionDecisionMessage>();
    RunningFsOperation op{core::FsOpHandle{std::move(events), std::move(decisions), nullptr}, {}, {}, 0, false};
    EXPECT_EQ(commander_progress_text(op), "Starting filesystem operation...");
    core::FsOpProgress p;
    p.phase = core::FsOpPhase::Copying;
    // A byte total of 0 cannot give a percentage, so the entries decide: 4 of 10 is 40%.
    p.bytes_total = 0;
    p.entries_total = 10;
    p.entries_done = 4;
    op.progress = p;
    EXPECT_EQ(commander_progress_text(op), "Copying: 40%");
    op.progress->bytes_total = 100;
    // More bytes done than the total is held at 100%.
    op.progress->bytes_done = 250;
    EXPECT_EQ(commander_progress_text(op), "Copying: 100%");
    // With neither total known there is no percentage, so the text falls back to the count of
    // entries done.
    op.progress->bytes_total.reset();
    op.progress->entries_total.reset();
    EXPECT_EQ(commander_progress_text(op), "Copying: 4 entries processed");
    // Cancelling takes priority over the progress that is still stored in op.
    op.cancelling = true;
    EXPECT_EQ(commander_progress_text(op), "Cancelling... completed mutations will remain");
}

}  // namespace
}  // namespace nembra::app

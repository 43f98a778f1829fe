// The Workspaces view: selection at opening, labels for equal names, the keys and their
// notices and actions, the root check's answer, scrolling, and the drawn rows and hint bar.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/src/explorer/workspaces_view.hpp"
#include "app/src/explorer/workspaces_view_render.hpp"
#include "app/src/questions/dialog.hpp"
#include "app/src/state/persisted_path.hpp"
#include "app/src/view/theme.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/path_text.hpp"
#include "tui/src/frame.hpp"

namespace nembra::app {
namespace {

using nembra::testing::TempDir;
namespace action = workspaces_action;

// The root is given as plain text and stored in its persisted form, so the views below compare
// against what a saved catalog would hold.
state::WorkspaceCatalogEntry entry(std::string id, std::string name, std::string root) {
    return {std::move(id), std::move(name), state::persisted_path_from_path(root)};
}

// Without a second argument the key carries no modifier flags, even for a capital: ch(U'J') and
// ch(U'J', tui::modifier::Shift) are different keys to the view, and the move test depends on
// that.
tui::KeyEvent ch(char32_t c, std::uint8_t modifiers = 0) {
    tui::KeyEvent key = tui::KeyEvent::key(tui::KeyCode::Char, modifiers);
    key.character = c;
    return key;
}
tui::KeyEvent key(tui::KeyCode code) { return tui::KeyEvent::key(code); }

// Waits for the root check to answer.
void settle(WorkspacesViewState& view) {
    // The answer reaches the view only through polling, so sleeping alone would not do. The loop
    // stops as soon as root_check is empty and gives up after 3000 rounds of at least 1 ms each,
    // so a stuck check shows up as a failed expectation later and not as a hang.
    for (int i = 0; i < 3000 && view.root_check; ++i) {
        poll_workspace_root_checks(view);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(WorkspacesView, OpeningSelectsTheActiveEntryThenTheCurrentRoot) {
    state::WorkspaceCatalog catalog{1, "c", {entry("a", "A", "/r/a"), entry("b", "B", "/r/b"), entry("c", "C", "/r/c")}};
    // The active id "c" wins over the current root, which would have picked index 0.
    EXPECT_EQ(open_workspaces_view(catalog, "/r/a").selection, 2u);
    catalog.active_workspace_id.reset();
    // With no active id the entry whose root equals the current root is taken, and when none
    // matches, as in the next line, the selection falls back to the first entry.
    EXPECT_EQ(open_workspaces_view(catalog, "/r/b").selection, 1u);
    EXPECT_EQ(open_workspaces_view(catalog, "/elsewhere").selection, 0u);
    auto empty = open_workspaces_view({}, "/r");
    // Opening counts one generation even when the catalog has nothing to check; no check is left
    // running, so this view needs no settle.
    EXPECT_EQ(empty.check_generation, 1u);
    EXPECT_FALSE(empty.root_check);
}

// Two names joined in the system's own form.
std::string tail(const char* a, const char* b) { return platform::path_text(std::filesystem::path(a) / b); }

TEST(WorkspacesView, LabelsTellEqualNamesApart) {
    // Equal names are told apart by adding parent directories: "one" and "two" already differ, so
    // one extra component is enough. The third name is unique and keeps its plain form.
    EXPECT_EQ(build_workspace_labels({entry("a", "app", "/x/one/app"), entry("b", "app", "/y/two/app"),
                                      entry("c", "api", "/z/api")}),
              (std::vector<std::string>{tail("one", "app"), tail("two", "app"), "api"}));
    // Here the paths are equal as well, so no number of parent directories could separate the
    // entries and the id is put in brackets.
    EXPECT_EQ(build_workspace_labels({entry("a", "app", "/x/app"), entry("b", "app", "/x/app")}),
              (std::vector<std::string>{"app (a)", "app (b)"}));
    EXPECT_EQ(path_tail_components("/x/one/app", 2), tail("one", "app"));
    // Asking for nine components of a path that has three gives back the whole path, root
    // included.
    EXPECT_EQ(path_tail_components("/x/one/app", 9), "/x/one/app");
}

TEST(WorkspacesView, RootChecksAndActivation) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    // A regular file exists but cannot serve as a root, which must give Error and not Missing.
    dir.write("file", "x");
    state::WorkspaceCatalog catalog{1, std::nullopt,
                                    {entry("real", "Real", (dir / "real").string()),
                                     entry("gone", "Gone", (dir / "gone").string()),
                                     entry("file", "File", (dir / "file").string())}};
    // There is no active id and the directory itself is no entry's root, so the selection starts
    // at 0, "Real". The later key presses count on this order: Real, Gone, File.
    auto view = open_workspaces_view(catalog, dir.path());
    // Before the worker answers.
    if (view.root_check) {
        // Enter is refused until the selected root has a status, and the refusal is told through
        // the notice while the action stays None.
        EXPECT_TRUE(std::holds_alternative<action::None>(workspaces_view_handle_key(view, key(tui::KeyCode::Enter), 10)));
        EXPECT_EQ(view.notice, "Workspace root is still being validated");
    }
    settle(view);
    EXPECT_EQ(view.root_statuses.at("real"), WorkspaceRootStatus::Valid);
    EXPECT_EQ(view.root_statuses.at("gone"), WorkspaceRootStatus::Missing);
    EXPECT_EQ(view.root_statuses.at("file"), WorkspaceRootStatus::Error);
    auto activated = workspaces_view_handle_key(view, key(tui::KeyCode::Enter), 10);
    ASSERT_TRUE(std::holds_alternative<action::Activate>(activated));
    EXPECT_EQ(std::get<action::Activate>(activated).root, dir / "real");
    EXPECT_EQ(view.notice, "Switching workspace: Real");
    // Each j moves one entry down; the notice for a missing root names its path, while the one for
    // an unreadable root names the workspace.
    workspaces_view_handle_key(view, ch(U'j'), 10);
    workspaces_view_handle_key(view, key(tui::KeyCode::Enter), 10);
    EXPECT_EQ(view.notice, "Workspace root is missing: " + (dir / "gone").string());
    workspaces_view_handle_key(view, ch(U'j'), 10);
    workspaces_view_handle_key(view, key(tui::KeyCode::Enter), 10);
    EXPECT_EQ(view.notice, "Workspace root could not be read: File");
    // An old check's answer is dropped.
    start_workspace_root_check(view);
    // Read after the first start, so the difference of exactly one belongs to the second start
    // alone.
    const std::uint64_t generation = view.check_generation;
    start_workspace_root_check(view);
    EXPECT_EQ(view.check_generation, generation + 1);
    settle(view);
}

TEST(WorkspacesView, AddRenameMoveRemove) {
    state::WorkspaceCatalog catalog{1, "a", {entry("a", "A", "/r/a")}};
    // The current root is not in the catalog yet; it is what the a key adds.
    auto view = open_workspaces_view(catalog, "/r/My Project");
    auto added = workspaces_view_handle_key(view, ch(U'a'), 10);
    ASSERT_TRUE(std::holds_alternative<action::Add>(added));
    EXPECT_TRUE(std::get<action::Add>(added).root.added);
    // The id comes from the last component of the root, in lower case and with a hyphen for the
    // space, while the shown name stays "My Project".
    EXPECT_EQ(view.catalog.workspaces.back().id, "my-project");
    EXPECT_EQ(view.selection, 1u);
    EXPECT_EQ(view.notice, "Added workspace: My Project");
    // A repeated add still returns an Add action. Callers have to look at root.added to learn
    // whether the catalog changed.
    auto again = workspaces_view_handle_key(view, ch(U'a'), 10);
    EXPECT_FALSE(std::get<action::Add>(again).root.added);
    EXPECT_EQ(view.notice, "Workspace already exists: My Project");

    // Only J without modifier flags moves; the edge is refused.
    EXPECT_TRUE(std::holds_alternative<action::None>(workspaces_view_handle_key(view, ch(U'J', tui::modifier::Shift), 10)));
    // The added entry is the last of two, so moving it down has nowhere to go.
    workspaces_view_handle_key(view, ch(U'J'), 10);
    EXPECT_EQ(view.notice, "Workspace is already at that edge");
    auto moved = workspaces_view_handle_key(view, ch(U'K'), 10);
    // The index is the position after the move, from 1 to 0. The selection goes with the entry,
    // which is why the rename below starts from "My Project".
    EXPECT_EQ(std::get<action::Move>(moved).index, 0u);
    EXPECT_EQ(view.catalog.workspaces[0].id, "my-project");

    // Rename: Shift types, Control does not, Backspace takes a whole character, blanks refused.
    workspaces_view_handle_key(view, ch(U'r'), 10);
    // The prompt opens holding the current name, and typed characters are appended to it.
    for (char32_t c : {U' ', U'É'}) workspaces_view_handle_key(view, ch(c), 10);
    workspaces_view_handle_key(view, ch(U'Z', tui::modifier::Shift), 10);
    workspaces_view_handle_key(view, ch(U'q', tui::modifier::Control), 10);
    EXPECT_EQ(std::get<workspaces_prompt::Rename>(view.prompt).input, "My Project ÉZ");
    // The two presses take Z and then É, which is two bytes in UTF-8; removing single bytes would
    // leave half a character. What remains is "My Project " with a blank at its end, and Enter
    // returns it trimmed.
    workspaces_view_handle_key(view, key(tui::KeyCode::Backspace), 10);
    workspaces_view_handle_key(view, key(tui::KeyCode::Backspace), 10);
    auto renamed = workspaces_view_handle_key(view, key(tui::KeyCode::Enter), 10);
    EXPECT_EQ(std::get<action::Rename>(renamed).name, "My Project");
    workspaces_view_handle_key(view, ch(U'r'), 10);
    while (!std::get<workspaces_prompt::Rename>(view.prompt).input.empty())
        workspaces_view_handle_key(view, key(tui::KeyCode::Backspace), 10);
    // A lone blank trims to nothing and is refused. The prompt stays open after the refusal, since
    // Esc still has a rename to cancel.
    workspaces_view_handle_key(view, ch(U' '), 10);
    workspaces_view_handle_key(view, key(tui::KeyCode::Enter), 10);
    EXPECT_EQ(view.notice, "Workspace name cannot be empty");
    workspaces_view_handle_key(view, key(tui::KeyCode::Esc), 10);
    EXPECT_EQ(view.notice, "Workspace rename cancelled");

    // Remove the active one: Enter does nothing in the confirmation, d removes.
    workspaces_view_handle_key(view, ch(U'j'), 10);
    workspaces_view_handle_key(view, ch(U'd'), 10);
    auto dialog = build_remove_workspace_dialog(view);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->body[0], "Remove workspace \"A\" from the catalog?");
    EXPECT_TRUE(std::holds_alternative<action::None>(workspaces_view_handle_key(view, key(tui::KeyCode::Enter), 10)));
    // The first d only opened the confirmation; this second one removes. It also clears the active
    // id, which would otherwise name an entry that is gone, brings the selection back from 1 to 0
    // and rebuilds the labels.
    auto removed = workspaces_view_handle_key(view, ch(U'd'), 10);
    EXPECT_EQ(std::get<action::Remove>(removed).id, "a");
    EXPECT_EQ(view.catalog.active_workspace_id, std::nullopt);
    EXPECT_EQ(view.selection, 0u);
    EXPECT_EQ(view.labels.size(), 1u);
    settle(view);
}

TEST(WorkspacesView, PagingKeepsTheSelectionVisible) {
    state::WorkspaceCatalog catalog;
    for (int i = 0; i < 10; ++i) catalog.workspaces.push_back(entry("w" + std::to_string(i), "W", "/w/" + std::to_string(i)));
    auto view = open_workspaces_view(catalog, "/none");
    // The last argument is the number of visible rows, and a page is that many entries: 0 + 4 = 4.
    // With 4 on the bottom row, the top is 4 - 4 + 1 = 1.
    workspaces_view_handle_key(view, key(tui::KeyCode::PageDown), 4);
    EXPECT_EQ(view.selection, 4u);
    EXPECT_EQ(view.scroll_top, 1u);
    workspaces_view_handle_key(view, key(tui::KeyCode::End), 4);
    EXPECT_EQ(view.selection, 9u);
    // The last entry sits on the bottom row: 9 - 4 + 1 = 6.
    EXPECT_EQ(view.scroll_top, 6u);
    // From a top of 0 the view scrolls only as far as needed to show entry 25 in 10 rows: 25 - 10
    // + 1 = 16.
    EXPECT_EQ(keep_selection_visible(30, 10, 25, 0), 16u);
    settle(view);
}

// Cells are joined by their symbols, which can be several bytes long, so a byte offset in the
// result is not a column; columns are checked through cell_at.
std::string row_text(const tui::Frame& frame, std::uint16_t y) {
    std::string text;
    for (std::uint16_t x = 0; x < frame.width; ++x) text += tui::cell_at(frame, x, y).symbol;
    return text;
}

TEST(WorkspacesViewDrawing, RowsMessageAndHints) {
    state::WorkspaceCatalog catalog{1, "a", {entry("a", "Alpha", "/r/a"), entry("b", "Beta", "/r/b")}};
    auto view = open_workspaces_view(catalog, "/r/a");
    // Both statuses are set by hand, and nothing polls before drawing, so the rows do not depend
    // on how quickly the worker answers.
    view.root_statuses["a"] = WorkspaceRootStatus::Checking;
    view.root_statuses["b"] = WorkspaceRootStatus::Valid;
    const Theme theme = build_theme(ThemeId::CatppuccinMocha);
    tui::Frame frame = tui::new_frame(70, 8);
    render_workspaces_view(view, frame, {0, 0, 70, 8}, theme, "status text");
    EXPECT_TRUE(row_text(frame, 1).starts_with(" Workspaces  current root: /r/a"));
    EXPECT_TRUE(row_text(frame, 2).starts_with("* Alpha — /r/a (checking)"));
    // A valid root gets no status suffix: the blank after the path is part of the expected text.
    // The two leading blanks keep the name in line with the marked row above.
    EXPECT_TRUE(row_text(frame, 3).starts_with("  Beta — /r/b "));
    EXPECT_EQ(tui::cell_at(frame, 0, 2).style.fg, theme.mode_visual);
    // Column 2 is the first letter of the name, after the marker and its blank. Alpha is both
    // active and selected, so this does not tell which of the two makes it bold.
    EXPECT_TRUE(tui::cell_at(frame, 2, 2).style.bold);
    EXPECT_TRUE(row_text(frame, 6).starts_with("status text"));
    EXPECT_NE(row_text(frame, 7).find("Activate"), std::string::npos);
    // One column less and only the keys fit.
    tui::Frame narrow = tui::new_frame(69, 8);
    render_workspaces_view(view, narrow, {0, 0, 69, 8}, theme, std::nullopt);
    EXPECT_EQ(row_text(narrow, 7).find("Activate"), std::string::npos);
    EXPECT_NE(row_text(narrow, 7).find("Enter"), std::string::npos);
    settle(view);
}

}  // namespace
}  // namespace nembra::app

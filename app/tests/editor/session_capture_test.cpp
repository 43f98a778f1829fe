// Capture of a window layout into a saved session and its restore: scratch windows leave no
// leaf, weights follow their windows, the focus moves to a kept window, files open once, an
// unsaved buffer is reused rather than read again, and missing files become warnings. Then what
// a switch and a start-up show of a workspace: its windows, views and commander directories.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/src/ai/claude_key_store.hpp"
#include "app/src/debugger/debug_start.hpp"
#include "app/src/editor/scopes.hpp"
#include "app/src/editor/session_capture.hpp"
#include "app/src/explorer/explorer_memory.hpp"
#include "app/src/explorer/workspaces_view.hpp"
#include "app/src/loop/workspace_runtime.hpp"
#include "app/src/picker/file_picker_surface.hpp"
#include "app/src/picker/live_grep_surface.hpp"
#include "app/src/state/persisted_path.hpp"
#include "app/src/state/workspace_store.hpp"
#include "app/src/state/workspace_ui_state.hpp"
#include "app/src/workspaces/workspace_workers.hpp"
#include "app/tests/debugger/fake_dap_client.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "app/tests/state/raw_path_forms.hpp"
#include "core/src/buffer_open.hpp"
#include "core/src/motion.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using nembra::testing::TempDir;
using nembra::testing::read_file;
using state::WorkspaceSessionLeaf;
using state::WorkspaceSessionSplit;

struct Fixture {
    TempDir dir;
    std::vector<core::Buffer> buffers;

    std::size_t file(std::string name, std::string text) {
        auto loaded = core::load_buffer_from_path(dir.write(name, text));
        EXPECT_TRUE(loaded);
        return core::push_buffer(buffers, std::move(*loaded));
    }
    std::size_t scratch() { return core::push_buffer(buffers, core::new_empty_buffer()); }
    // A window on the buffer at this place of the list.
    core::Layout window(std::size_t index) const { return core::Layout::leaf(core::make_window(buffers[index].id())); }
};

state::WorkspaceProfile capture(Fixture& f, const core::Layout& layout, std::size_t focus,
                                std::vector<fs::path> open_files = {}) {
    WorkspaceStateSnapshot snapshot;
    snapshot.open_file_paths = std::move(open_files);
    return capture_workspace_profile(snapshot, layout, f.buffers, focus, {}, {});
}

TEST(SessionCapture, ScratchWindowsLeaveNoLeaf) {
    Fixture f;
    const std::size_t a = f.file("a.txt", "one\n");
    const std::size_t s = f.scratch();
    // A file beside a scratch window, the scratch focused: the split goes, the file is focused.
    auto two = capture(f, core::Layout::split(core::SplitDirection::Vertical, {f.window(a), f.window(s)}, {1, 1}), 1);
    ASSERT_TRUE(two.session);
    EXPECT_TRUE(std::holds_alternative<WorkspaceSessionLeaf>(two.session->root.content));
    EXPECT_EQ(two.session->focused_leaf_index, 0u);
    // Three windows weighted 1, 2, 3 with the middle one scratch.
    const std::size_t b = f.file("b.txt", "two\n");
    auto three = capture(
        f, core::Layout::split(core::SplitDirection::Horizontal, {f.window(a), f.window(s), f.window(b)}, {1, 2, 3}), 1);
    const auto& split = std::get<WorkspaceSessionSplit>(three.session->root.content);
    EXPECT_EQ(split.weights, (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(split.direction, state::WorkspaceSplitDirection::Horizontal);
    EXPECT_EQ(three.session->focused_leaf_index, 1u);  // the next kept window
    // Only scratch windows: no session, so no open files either.
    EXPECT_FALSE(capture(f, f.window(s), 0, {*f.buffers[a].path}).session);
}

TEST(SessionCapture, OpenFilesListEachFileOnce) {
    Fixture f;
    const std::size_t a = f.file("a.txt", "one\n");
    fs::create_directory(f.dir / "sub");
    const fs::path other_spelling = f.dir / "sub" / ".." / "a.txt";
    auto profile = capture(f, core::Layout::split(core::SplitDirection::Vertical, {f.window(a), f.window(a)}, {1, 1}), 0,
                           {*f.buffers[a].path, other_spelling});
    EXPECT_EQ(state::session_leaf_count(profile.session->root), 2u);
    ASSERT_EQ(profile.session->open_files.size(), 1u);
}

// A capture keeps the UI state's per-workspace fields exactly as a seeding does (and they merge
// back unchanged), plus the words and the breakpoints in store order.
TEST(SessionCapture, TakesTheSeededFieldsWordsAndBreakpoints) {
    state::UiState ui;
    ui.picker_queries = {"palette", "buffers", "diagnostics", "files", "grep"};
    ui.debug_attach_profile = "attach";
    ui.grep_options.case_sensitive = true;
    ui.preview_splits.grep = 612;
    ui.file_picker_scope = state::FilePickerScope::CurrentFileDirectory;
    ui.explorer_preview_enabled = true;
    ui.explorer_surface = state::ExplorerSurface::Git;
    ui.explorer_directory = state::persisted_path_from_path("/w/src");
    ui.commander_left_directory = state::persisted_path_from_path("/w/left");
    ui.commander_right_directory = state::persisted_path_from_path("/w/right");
    ui.commander_focused = state::CommanderSide::Right;
    ui.format_on_save = false;
    ui.cursor_line_enabled = true;
    ui.recent_files = {"/w/a.txt", "/w/b.txt"};
    ui.markdown_rendered_files = {"/w/read.md"};
    DebugBreakpoint first, second;
    first.path = "/w/b.c";
    first.line = 9;
    second.path = "/w/a.c";
    second.line = 3;

    Fixture f;
    auto profile =
        capture_workspace_profile({{}, ui}, f.window(f.scratch()), f.buffers, 0, {"alpha", "beta"}, {first, second});
    EXPECT_EQ(profile.spell_words, (std::vector<std::string>{"alpha", "beta"}));
    ASSERT_EQ(profile.breakpoints.size(), 2u);
    EXPECT_EQ(state::persisted_path_to_path(profile.breakpoints[0].path), fs::path("/w/b.c"));
    EXPECT_EQ(profile.breakpoints[0].line, 9u);
    EXPECT_EQ(profile.breakpoints[1].line, 3u);
    auto [global, seeded] = state::split_ui_state_for_workspace(ui);
    state::WorkspaceProfile fields = profile;
    fields.spell_words.clear();
    fields.breakpoints.clear();
    EXPECT_EQ(fields, seeded);
    EXPECT_EQ(state::merge_profile_into_ui_state(profile, global), ui);
}

TEST(SessionRestore, RoundTripReusesOpenBuffersAndClampsCursors) {
    Fixture f;
    const std::size_t a = f.file("a.txt", "one\ntwo\nthree\n");
    const std::size_t b = f.file("b.txt", "x\ny\n");
    core::Layout layout = core::Layout::split(core::SplitDirection::Vertical, {f.window(a), f.window(b)}, {2, 5});
    layout.as_split()->children[0].window()->cursor.byte = core::ByteOffset{8};  // line 2
    auto profile = capture(f, layout, 1, {*f.buffers[a].path, *f.buffers[b].path});
    std::get<WorkspaceSessionSplit>(profile.session->root.content).children[1] =
        {WorkspaceSessionLeaf{.file_path = state::persisted_path_from_path(*f.buffers[b].path), .cursor_line = 99,
                              .cursor_col = 7, .viewport_scroll_top = 99, .viewport_scroll_top_visual_row = 0,
                              .viewport_scroll_left = 4}};

    // The first buffer has unsaved edits: the restore shows it, not the file.
    f.buffers[a].replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "edited ");
    std::vector<core::Buffer> fresh;
    fresh.push_back(std::move(f.buffers[a]));
    auto restored = restore_workspace_session(profile, fresh);
    auto* done = std::get_if<restored_session::Restored>(&restored);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->warnings.empty());
    EXPECT_EQ(fresh.size(), 2u);  // b.txt loaded once for open_files and its window
    EXPECT_EQ(done->focused_leaf, 1u);
    const auto windows = core::layout_leaves(done->layout);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0]->buffer_id, fresh[0].id());
    EXPECT_EQ(fresh[0].line_text(core::LineIndex{0}), "edited one");
    EXPECT_EQ(done->layout.as_split()->weights, (std::vector<std::uint32_t>{2, 5}));
    // Line 99 of a three-line file (the last line is empty) lands on the last line.
    EXPECT_EQ(core::cursor_line_col(windows[1]->cursor, fresh[1]).line, fresh[1].end_line() - 1);
    EXPECT_EQ(windows[1]->viewport_scroll_top, fresh[1].end_line() - 1);
    EXPECT_EQ(windows[1]->viewport_scroll_left, 4u);
}

TEST(SessionRestore, MissingFilesAreWarnedOnce) {
    Fixture f;
    const std::size_t a = f.file("gone.txt", "x\n");
    auto profile = capture(f, core::Layout::split(core::SplitDirection::Vertical, {f.window(a), f.window(a)}, {1, 1}), 0,
                           {*f.buffers[a].path});
    const state::PersistedPath elsewhere = testing::foreign_path();
    profile.session->open_files.push_back(elsewhere);
    profile.session->open_files.push_back(elsewhere);
    fs::remove(f.dir / "gone.txt");
    std::vector<core::Buffer> none;
    auto restored = restore_workspace_session(profile, none);
    auto* skipped = std::get_if<restored_session::Skipped>(&restored);
    ASSERT_NE(skipped, nullptr);
    EXPECT_EQ(format_restore_status("Activated workspace session skipped", skipped->warnings),
              "Activated workspace session skipped: workspace session file is missing: " + (f.dir / "gone.txt").string() +
                  "; workspace session skipped an invalid persisted path");
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(std::holds_alternative<restored_session::NoSession>(
        restore_workspace_session(state::WorkspaceProfile{}, none)));
}

// The switch worker's steps and what a failure leaves behind.
TEST(WorkspaceSwitchWorker, StepsAndFailures) {
    TempDir state_dir;
    state::WorkspaceCatalog catalog{1, "a", {{"a", "A", state::persisted_path_from_path("/a")},
                                             {"b", "B", state::persisted_path_from_path("/b")}}};
    state::WorkspaceProfile leaving;
    leaving.spell_words = {"leaving"};
    // A target without a profile starts from the default one; the leaving one is saved first.
    auto switched = run_workspace_switch({state_dir.path(), "b", catalog, "/b", "a", leaving});
    auto* ok = std::get_if<WorkspaceSwitchSuccess>(&switched);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->profile, state::WorkspaceProfile{});
    EXPECT_EQ(ok->catalog.active_workspace_id, "b");
    EXPECT_EQ(state::load_workspace_profile(state_dir.path(), "a").value(), leaving);
    EXPECT_EQ(state::load_workspace_catalog(state_dir.path()).value()->active_workspace_id, "b");
    // From no workspace, the editor's state becomes the new workspace's.
    std::filesystem::remove(state_dir / "workspaces" / "a.toml");
    auto first = run_workspace_switch({state_dir.path(), "a", catalog, "/a", std::nullopt, leaving});
    EXPECT_EQ(std::get<WorkspaceSwitchSuccess>(first).profile, leaving);
    // A corrupt target profile: the leaving profile is saved, the catalog is not touched.
    state_dir.write("workspaces/b.toml", "version = [");
    const auto catalog_before = state::load_workspace_catalog(state_dir.path()).value();
    leaving.spell_words = {"second"};
    auto failed = run_workspace_switch({state_dir.path(), "b", catalog, "/b", "a", leaving});
    ASSERT_TRUE(std::holds_alternative<std::string>(failed));
    EXPECT_TRUE(std::get<std::string>(failed).starts_with("could not load workspace profile: could not parse "));
    EXPECT_EQ(state::load_workspace_profile(state_dir.path(), "a").value(), leaving);
    EXPECT_EQ(state::load_workspace_catalog(state_dir.path()).value(), catalog_before);
    // Leaving a workspace that was not active (the entry rooted where the editor ran): its
    // profile is written only as its first one, never over the one this run did not load.
    TempDir fresh;
    std::filesystem::create_directories(fresh / "workspaces");
    fresh.write("workspaces/b.toml", "version = 1\nspell_words = [\"kept\"]\n");
    state::WorkspaceCatalog none_active = catalog;
    none_active.active_workspace_id.reset();
    leaving.spell_words = {"third"};
    ASSERT_TRUE(std::holds_alternative<WorkspaceSwitchSuccess>(
        run_workspace_switch({fresh.path(), "a", none_active, "/a", "b", leaving})));
    EXPECT_EQ(read_file(fresh / "workspaces" / "b.toml"), "version = 1\nspell_words = [\"kept\"]\n");
    std::filesystem::remove(fresh / "workspaces" / "b.toml");
    ASSERT_TRUE(std::holds_alternative<WorkspaceSwitchSuccess>(
        run_workspace_switch({fresh.path(), "a", none_active, "/a", "b", leaving})));
    auto first_profile = state::load_workspace_profile(fresh.path(), "b");
    ASSERT_TRUE(first_profile && *first_profile);
    EXPECT_EQ((*first_profile)->spell_words, leaving.spell_words);
}

TEST(WorkspaceCatalogWorker, SavesThenDeletesTheRemovedProfile) {
    TempDir state_dir;
    ASSERT_TRUE(state::save_workspace_profile(state_dir.path(), "gone", {}));
    state::WorkspaceCatalog catalog{1, std::nullopt, {{"a", "A", state::persisted_path_from_path("/a")}}};
    EXPECT_EQ(run_workspace_catalog_save({state_dir.path(), catalog, "gone"}), std::nullopt);
    EXPECT_FALSE(fs::exists(state_dir / "workspaces" / "gone.toml"));
    EXPECT_EQ(state::load_workspace_catalog(state_dir.path()).value(), catalog);
    // Through the thread: one message.
    auto receiver = start_workspace_catalog_worker({state_dir.path(), catalog, std::nullopt}, nullptr);
    ASSERT_TRUE(receiver);
    EXPECT_EQ(receiver->recv_for(std::chrono::seconds(30)).value(), std::nullopt);
}

// The key is kept from turn to turn, not rebuilt: each change of workspace or root still reaches
// it, and the buffer shown joins each scope it is seen in.
TEST(ScopeKey, EachTurnTakesTheCurrentWorkspaceOrRoot) {
    TempDir dir;
    Editor editor(startup_with("x\n"), {40, 10});
    RunLoopState& state = *editor.state;
    struct Step {
        const char* what;
        std::optional<std::string> workspace;
        fs::path root;
    };
    const Step steps[] = {
        {"a root", std::nullopt, dir / "a"},
        {"the same root again", std::nullopt, dir / "a"},
        {"another root", std::nullopt, dir / "b"},
        {"a workspace", "one", dir / "b"},
        {"another workspace", "two", dir / "b"},
        {"a workspace named as a root was", (dir / "b").string(), dir / "b"},
        {"back to the root", std::nullopt, dir / "b"},
    };
    const core::BufferId shown = focused_window(state).buffer_id;
    const std::size_t before = state.buffer_scopes[shown].size();  // the editor's first root
    for (const Step& step : steps) {
        state.remembered->active_workspace_id = step.workspace;
        state.root = step.root;
        editor.turn();
        const ScopeKey expected = step.workspace ? ScopeKey{*step.workspace} : current_scope_key(state);
        EXPECT_EQ(state.scope_key, expected) << step.what;
        EXPECT_EQ(state.scope_key.index(), step.workspace ? 0u : 1u) << step.what;
        EXPECT_NE(std::ranges::find(state.buffer_scopes[shown], expected), state.buffer_scopes[shown].end()) << step.what;
    }
    EXPECT_EQ(state.buffer_scopes[shown].size(), before + 5);  // a, b, one, two, and b's text as a workspace
}

fs::path directory_in(const TempDir& dir, std::string_view name) {
    fs::create_directories(dir / name);
    return dir / name;
}

// Two workspaces on real directories with a state directory, in an editor driven through its
// turns: a switch is asked for in the Workspaces view and its result taken by the loop's drain.
struct TwoWorkspaces {
    TempDir dir;
    fs::path a = directory_in(dir, "a");
    fs::path b = directory_in(dir, "b");
    Editor editor;

    explicit TwoWorkspaces(platform::ConsoleSize size = {40, 10}) : editor(startup_with("x\n"), size) {
        RunLoopState& state = *editor.state;
        state.root = a;
        state.state_dir = dir / "state";
        state.remembered->catalog = {1, "a", {{"a", "A", state::persisted_path_from_path(a)},
                                             {"b", "B", state::persisted_path_from_path(b)}}};
        state.remembered->active_workspace_id = "a";
        state.scope_key = current_scope_key(state);
    }
    // Runs turns until `done` holds (or gives up after a few seconds).
    template <class Done>
    void settle(Done done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            editor.turn();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done()) << editor.state->status_message.value_or("");
    }
    bool panes_listed() {
        const auto& explorer = editor.state->surfaces.explorer;
        return explorer && !explorer->left.load && !explorer->right.load;
    }
    // Enter on the workspace's row of the Workspaces view (rows in catalog order: a, b).
    void switch_to(const std::string& id) {
        if (!editor.state->surfaces.explorer) editor.keys("<Space>e");
        editor.keys("3");
        settle([&] {
            const auto& statuses = editor.state->surfaces.explorer->workspaces->root_statuses;
            return !statuses.contains(id) || statuses.at(id) != WorkspaceRootStatus::Checking;
        });
        editor.keys(id == "a" ? "<Home><CR>" : "<Home>j<CR>");
        ASSERT_TRUE(editor.state->workspace_workers->switch_worker.has_value()) << editor.state->status_message.value_or("");
        settle([&] { return !editor.state->workspace_workers->switch_worker; });
        ASSERT_EQ(editor.state->remembered->active_workspace_id, id) << editor.state->status_message.value_or("");
    }
};

// Enter on the workspace that is already active starts nothing and leaves the explorer on the
// Workspaces view, so the next key is the view's ('d' asks to remove the entry) and never the
// commander's.
TEST(WorkspaceSwitch, EnterOnTheActiveWorkspaceStaysInTheView) {
    TwoWorkspaces w;
    w.editor.keys("<Space>e");
    w.editor.keys("3");
    w.settle([&] {
        const auto& statuses = w.editor.state->surfaces.explorer->workspaces->root_statuses;
        return !statuses.contains("a") || statuses.at("a") != WorkspaceRootStatus::Checking;
    });
    w.editor.keys("<Home><CR>");
    EXPECT_EQ(w.editor.state->status_message, "Workspace already active: " + w.a.string());
    EXPECT_FALSE(w.editor.state->workspace_workers->switch_worker.has_value());
    const ExplorerState& explorer = *w.editor.state->surfaces.explorer;
    EXPECT_EQ(explorer.surface, ExplorerSurface::Workspaces);
    w.editor.keys("d");
    EXPECT_TRUE(workspace_removal_pending(*explorer.workspaces));
    EXPECT_FALSE(explorer.pending_prefix.has_value());
}

// A switch in the running editor: the leaving workspace's breakpoints are saved in its profile,
// the target's replace them, the left workspace's debugger notices are dropped, the live grep
// and the file picker close and the Git tab of the left repository stays behind; switching back
// brings the first breakpoints again.
TEST(WorkspaceSwitch, CarriesBreakpointsAndClosesTheLeftWorkspacesSurfaces) {
    TwoWorkspaces w;
    RunLoopState& state = *w.editor.state;
    const fs::path& a = w.a;
    const fs::path& b = w.b;
    state::WorkspaceProfile target;
    target.breakpoints.push_back({state::persisted_path_from_path(b / "lib.c"), 1});
    ASSERT_TRUE(state::save_workspace_profile(*state.state_dir, "b", target));
    toggle_breakpoint_in(state.debugger->breakpoints(), a / "main.c", 4);
    auto switch_to = [&](const std::string& id, const fs::path& root) {
        start_workspace_switch(state.surfaces, state, state, state, state, id, root);
        ASSERT_TRUE(state.workspace_workers->switch_worker.has_value());
        // The drain step alone, so that no turn start shows the queued debugger notices first.
        for (int i = 0; i < 3000 && state.workspace_workers->switch_worker; ++i) {
            take_workspace_switch_result(state.surfaces, state, state, state, state);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(state.workspace_workers->switch_worker.has_value()) << state.status_message.value_or("");
        EXPECT_EQ(state.status_message, "Activated workspace: " + root.string());
    };
    auto lines_in = [&](const fs::path& file) {
        std::vector<std::uint64_t> lines;
        if (auto found = find_breakpoint_file(state.debugger->breakpoints(), file);
            found != state.debugger->breakpoints().end())
            for (const DebugBreakpoint& breakpoint : found->second) lines.push_back(breakpoint.line);
        return lines;
    };

    open_live_grep_surface(state.surfaces, state, state);
    ASSERT_TRUE(state.surfaces.live_grep.has_value());
    open_file_picker_surface(state.surfaces, state, state, FilePickerOpening::RememberedScope);
    ASSERT_TRUE(state.surfaces.file_picker.has_value());
    state.debugger->notices().push_back("Debug session stopped");
    // A session debugging the left workspace's program ends with the switch.
    auto made = testing::FakeDapClient::make();
    auto session = begin_debug_session(std::move(made.second), "app", "debugpy", DebugRequest::Launch,
                                       nlohmann::json{{"program", (a / "main.c").string()}},
                                       state.debugger->breakpoints());
    ASSERT_TRUE(session.has_value());
    state.debugger->install_session(std::move(*session));
    // The Git tab carried from a's repository does not follow to an unrelated root.
    GitTabSnapshot git;
    git.directory = a;
    git.repository_root = a;
    state.surfaces.git_tab_snapshot = git;
    switch_to("b", b);
    ASSERT_TRUE(state.surfaces.explorer && state.surfaces.explorer->git);
    EXPECT_NE(state.surfaces.explorer->git->repository_root, std::optional<fs::path>(a));
    EXPECT_FALSE(state.surfaces.live_grep.has_value());
    EXPECT_FALSE(state.surfaces.file_picker.has_value());
    EXPECT_TRUE(state.debugger->notices().empty());
    EXPECT_FALSE(state.debugger->has_session());
    EXPECT_TRUE(lines_in(a / "main.c").empty());
    EXPECT_EQ(lines_in(b / "lib.c"), (std::vector<std::uint64_t>{1}));
    const auto saved = state::load_workspace_profile(*state.state_dir, "a").value();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->breakpoints.size(), 1u);
    EXPECT_EQ(saved->breakpoints[0].line, 4u);

    switch_to("a", a);
    EXPECT_EQ(lines_in(a / "main.c"), (std::vector<std::uint64_t>{4}));
    EXPECT_TRUE(lines_in(b / "lib.c").empty());
}

// A profile chosen at start-up gives the debugger its breakpoints.
TEST(WorkspaceSwitch, StartUpProfileGivesTheBreakpoints) {
    RunLoopStartup startup = startup_with("x\n");
    state::WorkspaceProfile profile;
    profile.breakpoints.push_back({state::persisted_path_from_path("/w/main.c"), 7});
    startup.remembered.active_profile = profile;
    Editor editor(std::move(startup));
    const DebugBreakpointMap& breakpoints = editor.state->debugger->breakpoints();
    auto found = find_breakpoint_file(breakpoints, "/w/main.c");
    ASSERT_NE(found, breakpoints.end());
    ASSERT_EQ(found->second.size(), 1u);
    EXPECT_EQ(found->second[0].line, 7u);
}

// Starting on a workspace's directory: restored windows open in Normal mode; without windows to
// restore (no session, or every file gone) the explorer opens on the directory.
TEST(WorkspaceStartUp, RestoredWindowsStartInNormalModeElseTheExplorer) {
    TempDir dir;
    directory_in(dir, "w");
    const fs::path file = dir.write("w/kept.txt", "kept text\n");
    struct Case {
        const char* name;
        std::optional<fs::path> leaf;
        Mode mode;
    };
    for (const Case& c : {Case{"restored", file, Mode::Normal}, Case{"all files missing", dir / "w/gone.txt", Mode::Explorer},
                          Case{"no session", std::nullopt, Mode::Explorer}}) {
        SCOPED_TRACE(c.name);
        RunLoopStartup startup = startup_with("");
        startup.launch_directory = startup.start_directory = startup.root = file.parent_path();
        startup.started_on_directory = true;
        state::WorkspaceProfile profile;
        if (c.leaf)
            profile.session = state::WorkspaceSession{
                0, {}, {WorkspaceSessionLeaf{state::persisted_path_from_path(*c.leaf), 0, 0, 0, 0, 0}}};
        startup.remembered.active_profile = profile;
        Editor editor(std::move(startup));
        editor.turn();
        EXPECT_EQ(editor.state->mode, c.mode);
        EXPECT_EQ(editor.state->surfaces.explorer.has_value(), c.mode == Mode::Explorer);
        EXPECT_EQ(editor.screen().find("kept text") != std::string::npos, c.mode == Mode::Normal) << editor.screen();
    }
}

state::WorkspaceProfile commander_profile(const fs::path& left, const fs::path& right) {
    state::WorkspaceProfile profile;
    profile.commander.left_directory = state::persisted_path_from_path(left);
    profile.commander.right_directory = state::persisted_path_from_path(right);
    profile.commander.focused = state::CommanderSide::Right;
    return profile;
}

// The commander opened after a switch shows the target's saved directories and side, not the
// panes it had in the workspace left; both profiles keep their own directories across a round trip.
TEST(WorkspaceSwitch, CommanderShowsEachWorkspacesOwnDirectories) {
    TwoWorkspaces w;
    const fs::path al = directory_in(w.dir, "a/l"), ar = directory_in(w.dir, "a/r");
    const fs::path bl = directory_in(w.dir, "b/l"), br = directory_in(w.dir, "b/r");
    ASSERT_TRUE(state::save_workspace_profile(*w.editor.state->state_dir, "b", commander_profile(bl, br)));
    ExplorerMemory& memory = w.editor.state->surfaces.explorer_memory;
    memory.left_directory = al;
    memory.right_directory = ar;
    auto panes = [&] {
        const ExplorerState& explorer = *w.editor.state->surfaces.explorer;
        return std::tuple(explorer.left.directory, explorer.right.directory, explorer.focused, explorer.surface);
    };

    w.switch_to("b");
    w.settle([&] { return w.panes_listed(); });
    EXPECT_EQ(panes(), std::tuple(bl, br, state::CommanderSide::Right, ExplorerSurface::Commander));

    // a was left from its Workspaces tab, and comes back on it.
    w.switch_to("a");
    w.settle([&] { return w.panes_listed(); });
    EXPECT_EQ(panes(), std::tuple(al, ar, state::CommanderSide::Left, ExplorerSurface::Workspaces));
    const auto saved = state::load_workspace_profile(*w.editor.state->state_dir, "b").value();
    ASSERT_TRUE(saved);
    const auto saved_directory = [](const std::optional<state::PersistedPath>& stored) {
        return stored ? state::persisted_path_to_path(*stored) : std::nullopt;
    };
    EXPECT_EQ(saved_directory(saved->commander.left_directory), bl);
    EXPECT_EQ(saved_directory(saved->commander.right_directory), br);
}

// A restored window keeps its saved view when the switch comes from a layout of smaller panes:
// the first turn after the switch measures the new layout's pane, not the old one's.
TEST(WorkspaceSwitch, RestoredWindowKeepsItsSavedTopLine) {
    TwoWorkspaces w({40, 35});
    std::string text;
    for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\n";
    const fs::path file = w.dir.write("b/long.txt", text);
    state::WorkspaceProfile target;
    target.session = state::WorkspaceSession{
        0, {}, {WorkspaceSessionLeaf{state::persisted_path_from_path(file), 20, 0, 0, 0, 0}}};
    ASSERT_TRUE(state::save_workspace_profile(*w.editor.state->state_dir, "b", target));
    w.editor.ex("sp");
    w.editor.ex("sp");
    ASSERT_EQ(core::layout_leaves(w.editor.state->layout).size(), 3u);

    w.switch_to("b");
    w.editor.keys("<Esc>");
    w.editor.turn();
    ASSERT_EQ(w.editor.state->mode, Mode::Normal);
    EXPECT_EQ(w.editor.focused().viewport_scroll_top, core::LineIndex{0});
    EXPECT_NE(w.editor.screen().find("line 0"), std::string::npos) << w.editor.screen();
}

}  // namespace
}  // namespace nembra::app

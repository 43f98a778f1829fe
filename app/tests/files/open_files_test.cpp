/*
 * Opens files in the editor's windows by calling the open functions directly on the run loop's
 * state, instead of typing commands. The fixture lays out a small repository with one file outside
 * it and starts an editor on a scratch buffer, so that buffer has index 0 and opened files follow
 * from index 1. The tests then check which buffer a path leads to, where the cursor lands, and
 * that a refused or failed open adds no buffer. The last test needs no editor and checks the list
 * of recent files alone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/src/editor/open_files.hpp"
#include "app/src/state/ui_state_store.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/buffer_list.hpp"
#include "core/src/buffer_open.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/path_text.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"


namespace nembra::app {
namespace {

class OpenFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time in separate
        // processes out of each other's directories.
        base_ = std::filesystem::temp_directory_path() /
                ("nembra-open-" + std::to_string(platform::current_process_id()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        repo_ = base_ / "repo";
        std::filesystem::create_directories(repo_ / "src");
        // Binary mode keeps each line end at one byte on every system, which the offsets below
        // rely on: "one" starts at 0, "two" at 6 after its two blanks, and "three" at 10. The
        // stream is a temporary, so the file is closed by the end of the statement.
        std::ofstream(repo_ / "src" / "a.txt", std::ios::binary) << "one\n  two\nthree\n";
        std::ofstream(base_ / "outside.txt", std::ios::binary) << "x\n";
    }
    void TearDown() override { std::filesystem::remove_all(base_); }

    core::Window& focused() { return editor_.focused(); }

    std::filesystem::path base_, repo_;
    // Built before SetUp runs, so the editor starts before the files exist. state_ refers into it
    // and must stay declared after it.
    Editor editor_{startup_with("scratch"), {80, 24}};
    RunLoopState& state_ = *editor_.state;
};

TEST_F(OpenFiles, AnOpenFileIsShownAgainWithItsCursorUnlessALineIsNamed) {
    const auto path = repo_ / "src" / "a.txt";
    // Another spelling of the file: a link where the system makes them, else a second name
    // (which the recent files then list as a name of its own).
    const bool links = platform::test_support::symbolic_links_available().has_value();
    if (links) {
        ASSERT_TRUE(platform::test_support::make_symbolic_link(path, repo_ / "link"));
    } else {
        // A hard link is a full name of its own that no path resolution turns into the other, so
        // finding the same buffer through it takes more than comparing resolved paths.
        std::filesystem::create_hard_link(path, repo_ / "link");
    }
    const core::WindowId id = focused().id;
    ASSERT_TRUE(open_file_in_window(state_, state_, path, WindowPlacement::Focused, AtLine{2}));
    ASSERT_EQ(state_.buffers.size(), 2u);
    EXPECT_EQ(focused().id, id);
    EXPECT_EQ(focused().buffer_id, state_.buffers[1].id());
    EXPECT_EQ(focused().cursor.byte.value(), 6u);  // line 2 at its first non-blank

    // Another spelling, in a split: the same buffer, the cursor where it stands.
    ASSERT_TRUE(open_file_in_window(state_, state_, repo_ / "link", WindowPlacement::SplitVertical));
    EXPECT_EQ(state_.buffers.size(), 2u);
    EXPECT_EQ(core::leaf_count(state_.layout), 2u);
    EXPECT_NE(focused().id, id);
    EXPECT_EQ(focused().buffer_id, state_.buffers[1].id());
    EXPECT_EQ(focused().cursor.byte.value(), 6u);
    // Newest comes first. A symbolic link is listed under the path it resolves to, leaving one
    // entry, while a hard link adds a second.
    const std::vector<std::string> recent =
        links ? std::vector<std::string>{platform::path_text(path)}
              : std::vector<std::string>{platform::path_text(repo_ / "link"), platform::path_text(path)};
    EXPECT_EQ(state_.recent_files, recent);

    // Shown in the focused window already: only a named line moves it.
    ASSERT_TRUE(open_file_in_window(state_, state_, repo_ / "src" / ".." / "src" / "a.txt"));
    EXPECT_EQ(focused().cursor.byte.value(), 6u);
    ASSERT_TRUE(open_file_in_window(state_, state_, path, WindowPlacement::Focused, AtLine{3}));
    EXPECT_EQ(focused().cursor.byte.value(), 10u);
    EXPECT_EQ(core::layout_leaves(state_.layout)[0]->cursor.byte.value(), 6u);  // the other window's own

    // Left for another buffer and opened again: back where it was left.
    show_buffer_in_window(state_, state_, 0, WindowPlacement::Focused);
    EXPECT_EQ(focused().buffer_id, state_.buffers[0].id());
    // Takes the file out of the first window too, so no window shows it any more. The open that
    // follows must then use the remembered place, and 10 rather than 6 shows it is the one the
    // focused window left.
    core::layout_leaves(state_.layout)[0]->buffer_id = state_.buffers[0].id();
    ASSERT_TRUE(open_file_in_window(state_, state_, path));
    EXPECT_EQ(focused().buffer_id, state_.buffers[1].id());
    EXPECT_EQ(focused().cursor.byte.value(), 10u);

    // A missing path is refused here, not opened as a new file, and both the buffers and the
    // focused window stay as they were.
    EXPECT_FALSE(open_file_in_window(state_, state_, repo_ / "missing.txt"));
    EXPECT_EQ(state_.buffers.size(), 2u);
    EXPECT_EQ(focused().buffer_id, state_.buffers[1].id());
}

TEST_F(OpenFiles, RepositoryFilesMustResolveInsideTheRoot) {
    // A sibling directory whose name only starts like the root is outside it.
    std::filesystem::create_directories(base_ / "repo2");
    EXPECT_FALSE(path_is_within(base_ / "repo2" / "f", base_ / "repo"));
    EXPECT_TRUE(path_is_within(base_ / "repo" / "f", base_ / "repo"));

    // From here on the test needs symbolic links and may be skipped, so the plain path checks come
    // first.
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(repo_ / "src" / "a.txt", repo_ / "inside-link"));
    ASSERT_TRUE(platform::test_support::make_symbolic_link(base_ / "outside.txt", repo_ / "outside-link"));
    EXPECT_TRUE(open_repository_file_in_window(state_, state_, repo_ / "inside-link", repo_, WindowPlacement::Focused));
    EXPECT_EQ(fmt_buffer_text(*buffer_shown(state_, focused())), "one\n  two\nthree\n");

    const std::size_t buffers = state_.buffers.size();
    // The link itself lies inside the repository, and only its target is outside. The refusal
    // therefore depends on resolving the path before comparing it with the root.
    auto refused =
        open_repository_file_in_window(state_, state_, repo_ / "outside-link", repo_, WindowPlacement::Focused);
    ASSERT_FALSE(refused);
    // Both paths are expected in normalized form, since the temporary directory may itself be
    // reached through a link.
    EXPECT_EQ(refused.error(), "resolved path " + platform::path_text(core::normalized_buffer_path(base_ / "outside.txt")) +
                                   " escapes repository root " + platform::path_text(core::normalized_buffer_path(repo_)));
    EXPECT_EQ(state_.buffers.size(), buffers);
}

TEST_F(OpenFiles, RepositoryFilesReuseOpenBuffersPreferringUnsavedEdits) {
    const auto path = repo_ / "src" / "a.txt";
    // Two copies, as a session from before one buffer per file could leave them.
    core::push_buffer(state_.buffers, *core::load_buffer_from_path(path));
    core::push_buffer(state_.buffers, *core::load_buffer_from_path(path));
    // The edit goes into the later copy, so a search that simply took the first match would return
    // index 1 and fail.
    state_.buffers[2].replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "edited ");
    ASSERT_TRUE(open_repository_file_in_window(state_, state_, path, repo_, WindowPlacement::SplitHorizontal));
    EXPECT_EQ(state_.buffers.size(), 3u);
    EXPECT_EQ(focused().buffer_id, state_.buffers[2].id());
    EXPECT_EQ(state_.focused_leaf, 1u);

    // The focused placement shows the same buffer in the focused window.
    state_.focused_leaf = 0;
    ASSERT_TRUE(open_repository_file_in_window(state_, state_, path, repo_, WindowPlacement::Focused));
    EXPECT_EQ(state_.focused_leaf, 0u);
    EXPECT_EQ(core::leaf_count(state_.layout), 2u);
    EXPECT_EQ(focused().buffer_id, state_.buffers[2].id());
    EXPECT_EQ(state_.buffers.size(), 3u);
}

TEST(RecentFiles, NewestFirstWithoutDuplicatesAndBounded) {
    std::vector<std::string> recent;
    // Sixty names against a limit of 50 leave /f59 down to /f10. Pushing /f30 again moves it to
    // the front instead of adding a copy, so the size stays 50 and /f59 becomes second.
    for (int k = 0; k < 60; ++k) push_recent_file(recent, "/f" + std::to_string(k));
    push_recent_file(recent, "/f30");
    ASSERT_EQ(recent.size(), 50u);
    EXPECT_EQ(recent[0], "/f30");
    EXPECT_EQ(recent[1], "/f59");
    EXPECT_EQ(std::count(recent.begin(), recent.end(), "/f30"), 1);
}

}  // namespace
}  // namespace nembra::app

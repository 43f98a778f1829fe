// The Git hunk view as the run loop opens and drives it: a file outside any repository never
// enters the view, and a question that comes between Space and the next key ends the leader.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/buffer_open.hpp"
#include "core/tests/git_command.hpp"
#include "platform/testing/environment.hpp"

namespace nembra::app {
namespace {

std::unique_ptr<Editor> editor_on_file(const std::filesystem::path& file, const std::filesystem::path& root) {
    auto buffer = core::open_or_create_buffer(file);
    EXPECT_TRUE(buffer.has_value());
    RunLoopStartup startup;
    startup.buffer = std::move(*buffer);
    startup.launch_directory = startup.start_directory = startup.root = root;
    return std::make_unique<Editor>(std::move(startup));
}

TEST(GitHunkViewInEditor, OutsideARepositoryTheErrorIsAStatusInNormalMode) {
    testing::TempDir state_home;
    platform::test_support::set_environment_variable("XDG_STATE_HOME", state_home.path().string());
    testing::TempDir dir;
    auto e = editor_on_file(dir.write("f.txt", "one\ntwo\n"), dir.path());
    e->ex("hunks");
    EXPECT_EQ(e->state->mode, Mode::Normal);
    EXPECT_FALSE(e->state->surfaces.git_hunks.has_value());
    EXPECT_EQ(e->state->status_message, "Git hunk view unavailable: file is not inside a Git repository");
}

TEST(GitHunkViewInEditor, AQuestionBetweenSpaceAndTheNextKeyEndsTheLeader) {
    NEMBRA_REQUIRE_GIT();
    testing::TempDir state_home;
    platform::test_support::set_environment_variable("XDG_STATE_HOME", state_home.path().string());
    testing::GitRepo repo;
    const auto file = repo.write("f.txt", "one\ntwo\n");
    repo.commit_all();
    auto e = editor_on_file(file, repo.path());
    e->ex("hunks");
    ASSERT_EQ(e->state->mode, Mode::GitHunks);

    e->keys("<Space>");
    e->state->overwrite_config_prompt = repo.path() / "config.toml";
    e->turn();
    e->type("n");  // the question goes
    ASSERT_FALSE(e->state->overwrite_config_prompt.has_value());
    e->type("p");
    EXPECT_EQ(e->state->mode, Mode::GitHunks) << "the p after the question opened the palette";

    // Without a question the leader still works.
    e->keys("<Space>p");
    EXPECT_EQ(e->state->mode, Mode::Palette);
}

}  // namespace
}  // namespace nembra::app

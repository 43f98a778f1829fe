// Hunk staging and discarding when the machine misbehaves: a full disk while the index or the
// file is written, and a staging and discarding process killed at random moments. Whatever
// happens, the index stays valid and the file holds its whole old or whole new bytes.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "core/src/git/hunk_discard.hpp"
#include "core/src/git/hunk_stage.hpp"
#include "core/src/git/lock_file.hpp"
#include "core/src/save_backup.hpp"
#include "core/tests/git/hunk_test_support.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/run_helper.hpp"
#include "platform/testing/child_processes.hpp"
#include "platform/testing/mounts.hpp"

namespace nembra::core {
namespace {

using testing_hunks::numbered;
using testing_hunks::slurp;

// A small tmpfs mounted over a temporary directory, for as long as the test runs.
class SmallDisk {
public:
    explicit SmallDisk(const char* size) {
        mounted_ = platform::test_support::mount_memory_file_system(dir_.path(), size).has_value();
    }
    ~SmallDisk() {
        if (mounted_) platform::test_support::detach_mount(dir_.path());
    }
    bool mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return dir_.path(); }

    // Fills every free byte with one file.
    void fill() const {
        std::ofstream out(dir_.path() / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
        }
        out.clear();
        while (out.put('f') && out.flush()) {
        }
    }
    void make_room() const { std::filesystem::remove(dir_.path() / "filler"); }

private:
    testing::TempDir dir_;
    bool mounted_ = false;
};

std::string git_in(const std::filesystem::path& dir, std::vector<std::string> args, std::string input = {}) {
    auto r = testing::run_git(dir, args, std::move(input));
    EXPECT_EQ(r.exit_code, 0) << args.front() << ": " << r.error_output;
    return r.output;
}

void write_file(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(GitHunkFaults, AFullDiskWhileWritingTheIndexOrTheFileLosesNothing) {
    NEMBRA_REQUIRE_GIT();
    SmallDisk disk("size=1m,nr_inodes=4096");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root); skipped";
    const auto repo = disk.path() / "repo";
    std::filesystem::create_directory(repo);
    git_in(repo, {"init", "-q", "-b", "main", "--template="});
    const auto file = repo / "f.txt";
    // The staged result is committed once first, so that its blob exists already and the
    // index is the first thing that needs new space.
    const std::string base = numbered(40), staged = numbered(40, {{5, "five\n"}});
    write_file(file, staged);
    git_in(repo, {"add", "f.txt"});
    git_in(repo, {"commit", "-qm", "staged"});
    write_file(file, base);
    git_in(repo, {"commit", "-qam", "base"});
    write_file(file, staged);

    auto view = load_git_hunk_view(file, staged);
    ASSERT_TRUE(view) << view.error().text();
    ASSERT_EQ(view->hunks.size(), 1u);
    const std::string index_before = slurp(repo / ".git" / "index");
    disk.fill();
    auto result = stage_git_hunk({*view, view->hunks[0].id}, make_hunk_transaction());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, GitHunkStageError::Kind::IndexWrite) << result.error().text();
    EXPECT_NE(result.error().text().find("No space left on device"), std::string::npos) << result.error().text();
    EXPECT_EQ(slurp(repo / ".git" / "index"), index_before);
    EXPECT_FALSE(std::filesystem::exists(repo / ".git" / "index.lock"));
    EXPECT_EQ(testing::run_git(repo, {"fsck", "--no-progress"}).exit_code, 0);

    // Discarding a hunk that makes the file grow past its last page: the write of the new file
    // fails, and the file was never touched.
    disk.make_room();
    std::string big;
    while (big.size() < 4300) big += "some text that fills the page\n";
    write_file(file, big);
    git_in(repo, {"commit", "-qam", "big"});
    std::string shrunk = big.substr(0, big.size() - 400);
    write_file(file, shrunk);
    view = load_git_hunk_view(file, shrunk);
    ASSERT_TRUE(view) << view.error().text();
    ASSERT_EQ(view->hunks.size(), 1u);
    disk.fill();
    auto discarded = discard_git_hunk({*view, view->hunks[0].id}, make_hunk_transaction());
    disk.make_room();
    ASSERT_FALSE(discarded);
    EXPECT_EQ(discarded.error().kind, GitHunkDiscardError::Kind::Write) << discarded.error().text();
    EXPECT_NE(discarded.error().text().find("replacement write failed: No space left on device"), std::string::npos)
        << discarded.error().text();
    EXPECT_EQ(slurp(file), shrunk);
    EXPECT_FALSE(std::filesystem::exists(repo / "f.txt.lock"));
    EXPECT_FALSE(std::filesystem::exists(repo / ".git" / "index.lock"));
}

// The child half of the kill tests: stages the first hunk, then discards the last one; or,
// given a step, only discards and kills itself at that step of the write.
TEST(GitHunkKillChild, DISABLED_StageThenDiscard) {
    const char* dir = std::getenv("NEMBRA_HUNK_KILL_REPO");
    ASSERT_NE(dir, nullptr);
    const char* step = std::getenv("NEMBRA_HUNK_KILL_STEP");
    // A kill campaign keeps the records where the editor it starts next finds them.
    if (const char* journal = std::getenv("NEMBRA_KILL_JOURNAL")) set_save_backup_journal(std::filesystem::path(journal));
    const auto file = std::filesystem::path(dir) / "f.txt";
    auto view = load_git_hunk_view(file, slurp(file));
    ASSERT_TRUE(view) << view.error().text();
    if (!step) {
        ASSERT_TRUE(stage_git_hunk({*view, view->hunks.front().id}, make_hunk_transaction()));
        view = load_git_hunk_view(file, slurp(file));
        ASSERT_TRUE(view) << view.error().text();
    }
    HunkDiscardHooks hooks;
    hooks.at_step = [&](std::string_view at) {
        if (step && at == step) platform::test_support::kill_this_process();
    };
    ASSERT_TRUE(discard_git_hunk({*view, view->hunks.back().id}, make_hunk_transaction(), &hooks));
}

// The worktree and the Git directory hold only what the repository itself has: no lock, no
// owner name, no temporary.
void expect_no_leftovers(const testing::GitRepo& repo) {
    for (const auto& dir : {repo.path(), repo.path() / ".git"})
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string name = platform::path_text(e.path().filename());
            EXPECT_FALSE(name.ends_with(".lock") || name.find("nembra") != std::string::npos) << e.path();
        }
}

platform::ChildSpec kill_child_spec(const testing::GitRepo& repo) {
    std::error_code ec;
    platform::ChildSpec spec;
    spec.program = std::filesystem::read_symlink("/proc/self/exe", ec);
    spec.args = {"--gtest_filter=GitHunkKillChild.DISABLED_StageThenDiscard", "--gtest_also_run_disabled_tests"};
    spec.stdin_mode = platform::ChildStdio::Null;
    spec.stdout_mode = platform::ChildStdio::Null;
    spec.stderr_mode = platform::ChildStdio::Null;
    spec.environment_changes = {{"NEMBRA_HUNK_KILL_REPO", repo.path().string()}};
    return spec;
}

TEST(GitHunkFaults, KilledBetweenTheDiscardsStepsTheFileIsWholeAndTheLocksAreCleared) {
    NEMBRA_REQUIRE_GIT();
    testing::GitRepo repo;
    const std::string base = numbered(30), edited = numbered(30, {{20, "twenty\n"}});
    const auto file = repo.write("f.txt", base);
    repo.commit_all();
    for (const char* step : {"temporary written", "attributes copied", "exchanged"}) {
        SCOPED_TRACE(step);
        repo.write("f.txt", edited);
        auto spec = kill_child_spec(repo);
        spec.environment_changes.push_back({"NEMBRA_HUNK_KILL_STEP", step});
        auto child = platform::spawn_child(spec);
        ASSERT_TRUE(child);
        EXPECT_EQ(child->wait(), 128 + platform::test_support::signal_number(platform::test_support::Signal::Kill))
            << "the discard never reached the step";

        const std::string now = slurp(file);
        EXPECT_TRUE(now == edited || now == base) << now;
        // The next discard clears the locks the killed one held, and leaves nothing behind.
        repo.write("f.txt", edited);
        auto view = load_git_hunk_view(file, edited);
        ASSERT_TRUE(view) << view.error().text();
        auto done = discard_git_hunk({*view, view->hunks.back().id}, make_hunk_transaction());
        ASSERT_TRUE(done) << done.error().text();
        EXPECT_EQ(slurp(file), base);
        EXPECT_EQ(repo.git({"status", "--porcelain"}), "");
        expect_no_leftovers(repo);
    }
}

TEST(GitHunkFaults, KilledAtRandomMomentsTheIndexAndTheFileAreWholeOldOrWholeNew) {
    NEMBRA_REQUIRE_GIT();
    testing::GitRepo repo;
    const std::string base = numbered(60);
    const std::string edited = numbered(60, {{4, "four\n"}, {50, "fifty\n"}});
    const std::string staged = numbered(60, {{4, "four\n"}});
    const std::string discarded = numbered(60, {{4, "four\n"}});
    const auto file = repo.write("f.txt", base);
    repo.commit_all();

    platform::ChildSpec spec = kill_child_spec(repo);

    // The locks a killed run held are cleared as our next take clears them (Git itself would
    // refuse to run while they are there); nothing removes them by name.
    auto reset = [&] {
        GitLockFile::clear_abandoned(repo / ".git" / "index.lock");
        repo.git({"reset", "-q"});
        repo.write("f.txt", edited);
    };
    // One undisturbed run tells how long the whole job takes.
    reset();
    auto started = std::chrono::steady_clock::now();
    {
        auto child = platform::spawn_child(spec);
        ASSERT_TRUE(child);
        ASSERT_EQ(child->wait(), 0);
    }
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    ASSERT_EQ(repo.git({"show", ":f.txt"}), staged);
    ASSERT_EQ(slurp(file), discarded);

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, whole.count());
    int index_new = 0, file_new = 0;
    for (int run = 0; run < 24; ++run) {
        reset();
        auto child = platform::spawn_child(spec);
        ASSERT_TRUE(child);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        child->kill_group();
        child->wait();
        SCOPED_TRACE(::testing::Message() << "seed " << seed << ", run " << run);
        EXPECT_EQ(testing::run_git(repo.path(), {"fsck", "--no-progress"}).exit_code, 0);
        const std::string indexed = repo.git({"show", ":f.txt"});
        EXPECT_TRUE(indexed == base || indexed == staged) << indexed;
        const std::string now = slurp(file);
        EXPECT_TRUE(now == edited || now == discarded) << now;
        index_new += indexed == staged;
        file_new += now == discarded;
    }
    // One run to the end after the last kill: it clears what that kill left, and leaves nothing.
    reset();
    {
        auto child = platform::spawn_child(spec);
        ASSERT_TRUE(child);
        EXPECT_EQ(child->wait(), 0);
    }
    expect_no_leftovers(repo);
    RecordProperty("index_new", index_new);
    RecordProperty("file_new", file_new);
}

}  // namespace
}  // namespace nembra::core

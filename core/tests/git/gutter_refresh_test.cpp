/*
 * Tests when the gutter marks of open buffers are recomputed and which result ends up shown. The
 * tests pass in made-up clock times, so pauses and recheck intervals pass without waiting, while
 * the diffs themselves finish in real time. Each request gets the next serial, which stays pending
 * until a later scheduling turn takes its result; marks are therefore read only after drain has
 * run such turns.
 */
#include "core/src/git/gutter_refresh.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "core/tests/git_command.hpp"

namespace nembra::core {
namespace {

using namespace std::chrono_literals;
using Clock = GitGutterRefresh::Clock;
using K = GitGutterKind;
using M = GitGutterMark;

// Turns of the run loop at a fixed clock until the buffer's result has been taken.
void drain(GitGutterRefresh& refresh, std::span<const Buffer> buffers, Clock::time_point now, BufferId id) {
    // 1000 turns of 5 ms give the 5 s named in the failure message.
    for (int i = 0; i < 1000; ++i) {
        // This call both takes finished results and starts requests that are due. Because now
        // stands still, no pause or recheck interval can run out here, and draining does not start
        // a further request for a buffer just requested.
        refresh.schedule_git_hunk_refresh_all(buffers, now);
        const auto* e = refresh.entry(id);
        // A missing entry ends the wait as well, since no result can arrive for it.
        if (e == nullptr || !e->pending_serial) return;
        std::this_thread::sleep_for(5ms);
    }
    ADD_FAILURE() << "no result within 5 s";
}

// Buffer, disk and HEAD all start with the same three lines, so any mark in a test comes from that
// test's own changes.
struct Fixture {
    testing::GitRepo repo;
    std::vector<Buffer> buffers;
    Fixture() {
        auto file = repo.write("f.txt", "a\nb\nc\n");
        repo.commit_all();
        buffers.emplace_back("a\nb\nc\n");
        buffers.back().path = file;
    }
    Buffer& buffer() { return buffers.front(); }
    BufferId id() { return buffer().id(); }
};

TEST(GitGutterRefresh, WaitsForAPauseInEditingThenRefreshesOncePerVersion) {
    NEMBRA_REQUIRE_GIT();
    Fixture f;
    GitGutterRefresh refresh;
    const auto t0 = Clock::now();
    refresh.schedule_git_hunk_refresh_all(f.buffers, t0);
    EXPECT_EQ(refresh.entry(f.id())->last_serial, 0u) << "first seen: the pause starts now";
    // Typing: a new version every turn keeps moving the start of the pause.
    for (int turn = 1; turn <= 10; ++turn) {
        // Ten insertions at byte 0 leave the first line as ten x and an a, which is why a single
        // modified line is expected below.
        f.buffer().replace_text_range(ByteOffset{0}, ByteOffset{0}, "x");
        refresh.schedule_git_hunk_refresh_all(f.buffers, t0 + turn * 100ms);
    }
    EXPECT_EQ(refresh.entry(f.id())->last_serial, 0u);
    const auto typed = t0 + 1000ms;
    // The last edit was seen at t0 + 1000 ms. A pause of 399 ms is one short, and at 400 ms the
    // first request goes out.
    refresh.schedule_git_hunk_refresh_all(f.buffers, typed + 399ms);
    EXPECT_EQ(refresh.entry(f.id())->last_serial, 0u);
    refresh.schedule_git_hunk_refresh_all(f.buffers, typed + 400ms);
    EXPECT_EQ(refresh.entry(f.id())->last_serial, 1u);
    drain(refresh, f.buffers, typed + 400ms, f.id());
    EXPECT_EQ(refresh.marks(f.id()), (std::vector<M>{{0, 1, K::GutterModified}}));
    // The same version is never diffed again: later requests only recheck HEAD's blob.
    refresh.schedule_git_hunk_refresh_all(f.buffers, typed + 1300ms);
    EXPECT_EQ(refresh.entry(f.id())->last_serial, 1u) << "HEAD is rechecked a second after the last request";
    refresh.schedule_git_hunk_refresh_all(f.buffers, typed + 1400ms);
    EXPECT_EQ(refresh.entry(f.id())->last_serial, 2u);
    drain(refresh, f.buffers, typed + 1400ms, f.id());
    EXPECT_EQ(refresh.marks(f.id()), (std::vector<M>{{0, 1, K::GutterModified}}));
    // An unknown buffer id yields an empty list, so callers need no check before asking.
    EXPECT_EQ(refresh.marks(BufferId{12345}), std::vector<M>{});
}

TEST(GitGutterRefresh, ACommitOfTheSavedTextClearsTheMarksWithoutAnEdit) {
    NEMBRA_REQUIRE_GIT();
    Fixture f;
    GitGutterRefresh refresh;
    auto now = Clock::now();
    f.buffer().replace_text_range(ByteOffset{0}, ByteOffset{0}, "new\n");
    // The disk gets the same text as the buffer because commit -a takes the file on disk. After
    // the commit HEAD equals the buffer, though the buffer's version has not moved.
    f.repo.write("f.txt", "new\na\nb\nc\n");
    // Asking for one buffer directly starts a request at once, without the pause that the call for
    // all buffers waits for.
    refresh.schedule_git_hunk_refresh(f.buffer(), now);
    drain(refresh, f.buffers, now, f.id());
    EXPECT_EQ(refresh.marks(f.id()), (std::vector<M>{{0, 1, K::GutterAdded}}));
    // Rechecks while HEAD stays put keep the marks.
    now += 2s;
    refresh.schedule_git_hunk_refresh_all(f.buffers, now);
    drain(refresh, f.buffers, now, f.id());
    EXPECT_EQ(refresh.marks(f.id()), (std::vector<M>{{0, 1, K::GutterAdded}}));
    f.repo.git({"commit", "-q", "-a", "-m", "second"});
    // Two seconds exceed the recheck interval of one second; with a smaller step the new commit
    // would not be looked at in this turn.
    now += 2s;
    refresh.schedule_git_hunk_refresh_all(f.buffers, now);
    drain(refresh, f.buffers, now, f.id());
    EXPECT_EQ(refresh.marks(f.id()), std::vector<M>{});
}

TEST(GitGutterRefresh, OnlyTheNewestRequestOfABufferIsShown) {
    NEMBRA_REQUIRE_GIT();
    Fixture f;
    GitGutterRefresh refresh;
    const auto now = Clock::now();
    f.buffer().replace_text_range(f.buffer().end_byte(), f.buffer().end_byte(), "d\n");
    refresh.schedule_git_hunk_refresh(f.buffer(), now);
    f.buffer().replace_text_range(ByteOffset{0}, ByteOffset{2}, "");
    refresh.schedule_git_hunk_refresh(f.buffer(), now);
    EXPECT_EQ(refresh.entry(f.id())->pending_serial, 2u);
    drain(refresh, f.buffers, now, f.id());
    EXPECT_EQ(refresh.marks(f.id()), (std::vector<M>{{0, 1, K::GutterDeleted}, {2, 1, K::GutterAdded}}));
}

TEST(GitGutterRefresh, ScratchBuffersAndFilesOutsideRepositoriesHaveNoMarks) {
    NEMBRA_REQUIRE_GIT();
    testing::TempDir outside;
    std::mutex mutex;
    std::vector<std::filesystem::path> noted;
    GitGutterRefresh refresh([&](const std::filesystem::path& p) {
        // The lock lets the callback run on a thread other than the test's, so the read at the end
        // takes it too.
        std::lock_guard lock(mutex);
        noted.push_back(p);
    });
    std::vector<Buffer> buffers;
    buffers.emplace_back("scratch\n");
    buffers.emplace_back("loose\n");
    buffers.back().path = outside.write("loose.txt", "loose\n");
    const auto now = Clock::now();
    for (const auto& b : buffers) refresh.schedule_git_hunk_refresh(b, now);
    EXPECT_EQ(refresh.entry(buffers[0].id())->last_serial, 0u) << "no worker for a scratch buffer";
    // The version is recorded as requested even though no work was started, so the scratch buffer
    // does not look overdue.
    EXPECT_EQ(refresh.entry(buffers[0].id())->requested_version, buffers[0].version());
    drain(refresh, buffers, now, buffers[1].id());
    EXPECT_EQ(refresh.marks(buffers[0].id()), std::vector<M>{});
    EXPECT_EQ(refresh.marks(buffers[1].id()), std::vector<M>{});
    std::lock_guard lock(mutex);
    // The callback saw the loose file's path exactly once and nothing for the scratch buffer.
    EXPECT_EQ(noted, std::vector<std::filesystem::path>{outside / "loose.txt"});
}

TEST(GitGutterRefresh, ClosedBuffersLoseTheirEntry) {
    NEMBRA_REQUIRE_GIT();
    Fixture f;
    GitGutterRefresh refresh;
    const auto now = Clock::now();
    refresh.schedule_git_hunk_refresh(f.buffer(), now);
    drain(refresh, f.buffers, now, f.id());
    ASSERT_NE(refresh.entry(f.id()), nullptr);
    // Closed as another buffer opens, the list as long as before.
    std::vector<Buffer> swapped;
    swapped.emplace_back("other\n");
    // Both lists hold one buffer, so entries have to be matched by buffer id; comparing lengths
    // would miss the closed one.
    refresh.schedule_git_hunk_refresh_all(swapped, now);
    EXPECT_EQ(refresh.entry(f.id()), nullptr);
    EXPECT_NE(refresh.entry(swapped.front().id()), nullptr);
    refresh.schedule_git_hunk_refresh_all({}, now);
    EXPECT_EQ(refresh.entry(swapped.front().id()), nullptr);
}

}  // namespace
}  // namespace nembra::core

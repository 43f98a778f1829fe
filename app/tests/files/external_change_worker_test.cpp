// Single inspections as the worker performs them, the snapshot equality rule, and shutdown.

#include "app/src/files/external_change_worker.hpp"

#include <gtest/gtest.h>

#include "app/src/files/external_changes.hpp"
#include "core/src/buffer_open.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/testing/symbolic_links.hpp"

namespace nembra::app {
namespace {

using testing::read_file;
using testing::TempDir;
using Kind = WatchOutcome::Kind;

// No counter is passed. The flag full makes the inspection report the file even when it matches
// the expectation, as the first two checks below show.
WatchRequest request(std::filesystem::path path, WatchExpectation expectation, bool full = false) {
    return WatchRequest{std::move(path), std::move(expectation), full, core::BufferId{1}, 1, nullptr};
}

TEST(ExternalChangeWorker, InspectionOutcomes) {
    TempDir dir;
    auto file = dir.write("f", "text");
    // The state is taken once and used as the expectation throughout, also after the file has been
    // replaced.
    DiskFileState state = *read_disk_state(file);
    std::filesystem::create_directory(dir / "sub");
    // Where no links can be made, the rest still runs.
    const bool links = platform::test_support::symbolic_links_available().has_value();
    if (links) {
        ASSERT_TRUE(platform::test_support::make_symbolic_link("f", dir / "link"));
    }

    // The same request gives Unchanged without full and Present with it.
    EXPECT_EQ(inspect_watch_request(request(file, ExpectState{state})).kind, Kind::Unchanged);
    EXPECT_EQ(inspect_watch_request(request(file, ExpectState{state}, true)).kind, Kind::Present);

    // Same bytes in a new file: a new identity, never Unchanged.
    auto tmp = dir.write("tmp", "text");
    // The move puts another file under the old name. The digest stays equal while the identity
    // differs, so a check of the contents alone would miss the replacement.
    ASSERT_TRUE(platform::move_replace_durable(tmp, file));
    auto replaced = inspect_watch_request(request(file, ExpectState{state}));
    ASSERT_EQ(replaced.kind, Kind::Present);
    EXPECT_EQ(replaced.snapshot.state()->digest, state.digest);
    EXPECT_NE(*replaced.snapshot.state()->identity, *state.identity);

    // "txet" has the same length as the file's "text" but other bytes, and the kind is still
    // ContentsChecked. The kind alone therefore does not say that the contents match; the outcome
    // carries the expected digest and length to compare with.
    auto contents = inspect_watch_request(request(file, ExpectContents{std::make_shared<const std::string>("txet")}));
    ASSERT_EQ(contents.kind, Kind::ContentsChecked);
    EXPECT_EQ(contents.expected_digest, core::blake3_digest("txet"));
    EXPECT_EQ(contents.expected_length, 4u);

    // The link points to a regular file and is refused all the same, so the inspection does not
    // follow it. Both cases give the same message and error kind.
    for (auto path : {dir / "sub", dir / "link"}) {
        if (!links && path.filename() == "link") continue;
        auto outcome = inspect_watch_request(request(path, ExpectState{state}));
        EXPECT_EQ(outcome.kind, Kind::Unreadable) << path;
        EXPECT_EQ(outcome.message, "only non-symlink regular disk files are supported") << path;
        EXPECT_EQ(outcome.error_kind, platform::IoErrorKind::Unsupported) << path;
    }
    // For the same absent path the answer depends on the expectation: Missing is news to someone
    // who expected a file, StillMissing is not. A file that appears where none was expected is
    // Present.
    EXPECT_EQ(inspect_watch_request(request(dir / "none", ExpectState{state})).kind, Kind::Missing);
    EXPECT_EQ(inspect_watch_request(request(dir / "none", ExpectMissing{dir / "none"})).kind, Kind::StillMissing);
    EXPECT_EQ(inspect_watch_request(request(file, ExpectMissing{file})).kind, Kind::Present);

    // The parent now resolves elsewhere.
    if (!links) return;
    std::filesystem::create_directory(dir / "real");
    ASSERT_TRUE(platform::test_support::make_symbolic_link("real", dir / "alias", true));
    // Nothing exists at alias/n, but its parent leads to real, so the name now stands for another
    // place. It is reported as unreadable and not as StillMissing, because a file created there
    // would land in a different directory.
    auto moved = inspect_watch_request(request(dir / "alias/n", ExpectMissing{dir / "alias/n"}));
    EXPECT_EQ(moved.kind, Kind::Unreadable);
    EXPECT_EQ(moved.error_kind, platform::IoErrorKind::Interrupted);
    EXPECT_EQ(moved.message, fmt::format("missing path resolved to {} instead of {}", (dir / "real/n").string(),
                                         (dir / "alias/n").string()));
}

TEST(ExternalChangeWorker, SnapshotEquality) {
    TempDir dir;
    auto file = dir.write("f", "text");
    DiskFileState state = *read_disk_state(file);
    DiskFileState copy = state;
    // A separate object with equal values: snapshots must compare what the identity pointer leads
    // to, not the pointer itself.
    copy.identity = std::make_shared<const core::WorktreeFileIdentity>(*state.identity);
    DiskFileState no_identity = state;
    no_identity.identity.reset();
    DiskFileState dated = state;
    // Only the modification time differs, and that alone makes the snapshots unequal.
    dated.modified_ns = 5;
    EXPECT_EQ(DiskSnapshot::present(state), DiskSnapshot::present(copy));
    EXPECT_FALSE(DiskSnapshot::present(state) == DiskSnapshot::present(no_identity));
    EXPECT_FALSE(DiskSnapshot::present(state) == DiskSnapshot::present(dated));
    EXPECT_FALSE(DiskSnapshot::missing(file) == DiskSnapshot::present(state));
    // Path and message are the same, so the error kind takes part in the comparison as well.
    EXPECT_FALSE(DiskSnapshot::unreadable(file, "a", platform::IoErrorKind::Other) ==
                 DiskSnapshot::unreadable(file, "a", platform::IoErrorKind::BrokenPipe));
}

TEST(ExternalChangeWorker, ShutdownFinishesQueuedSaves) {
    TempDir dir;
    auto file = dir.write("f", "before\n");
    auto buffer = *core::open_or_create_buffer(file);
    {
        // The inner block ends the watcher's life before the file is read. The buffer is declared
        // outside it and outlives the watcher, which is handed a pointer to it.
        ExternalChangeWatcher watcher(std::chrono::milliseconds(0));
        const core::Buffer* list[] = {&buffer};
        // An opened file has its baseline from the open; the save can go at once.
        watcher.process_external_change_events(list);
        // A true result means only that the write was accepted. Nothing here waits for it, so the
        // check after the block passes only if the watcher's destructor lets queued saves finish.
        ASSERT_TRUE(watcher.request_verified_write(buffer.id(), core::Rope("after\n")));
    }
    EXPECT_EQ(read_file(file), "after\n");
}

}  // namespace
}  // namespace nembra::app

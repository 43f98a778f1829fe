/*
 * Tests the two things that keep the install manifest whole when several writers meet: the lock,
 * which blocks until its holder lets go or the caller's flag is set, and the atomic write, which
 * replaces the manifest completely or leaves it alone. The update path is
 * read_manifest_for_update, a change, then write_manifest_atomically; a missing manifest reads as
 * an empty one, a malformed one as an error.
 */
#include "app/src/installs/manifest_lock.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "core/tests/temp_dir.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/small_files.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using nembra::testing::TempDir;

struct ManifestUpdate : ::testing::Test {
    TempDir data;
    TempDir cache;
    // The "fresh" directory does not exist yet, so the code under test has to create the root
    // itself.
    ManagedLspPaths paths = managed_lsp_paths_under(data.path() / "fresh", cache.path());
    InstallCancelFlag cancel = new_install_cancel_flag();

    static ManagedLspManifest one_record(std::string version) {
        ManagedLspManifest m;
        m.servers["test-server"] = {std::move(version), {"rust"}, "tools/test-server/bin/server", {}};
        return m;
    }
    std::vector<std::string> root_entries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(paths.root)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(ManifestUpdate, TheLockWaitsForItsHolderAndGivesWayToCancel) {
    // Declared outside the block so that the lock outlives the object it was moved from. The
    // destruction of the moved-from lock at the end of the block must not release it.
    std::optional<ManifestLock> held;
    {
        auto first = acquire_manifest_lock(paths, cancel);  // creates root and the lock file
        ASSERT_TRUE(first);
        held.emplace(std::move(*first));
    }
    std::atomic<bool> got{false};
    std::thread waiter([&] {
        auto second = acquire_manifest_lock(paths, new_install_cancel_flag());
        got = second.has_value();
    });
    // Gives the waiter time to reach the lock. A thread that starts late only makes the next check
    // pass more easily, so a slow machine causes no false failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(got);
    // Must come before the join: the waiter's own flag is never set, so it can only finish once
    // the lock is free.
    held.reset();
    waiter.join();
    EXPECT_TRUE(got);

    // Held to the end of the test, so the acquisition with the second flag can end only by
    // cancellation.
    auto again = acquire_manifest_lock(paths, cancel);
    ASSERT_TRUE(again);
    auto flag = new_install_cancel_flag();
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        flag->store(true);
    });
    auto refused = acquire_manifest_lock(paths, flag);
    canceller.join();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text(), "managed install was cancelled");
}

TEST_F(ManifestUpdate, ReadForUpdateAndAtomicWrite) {
    auto fresh = read_manifest_for_update(paths);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(*fresh, ManagedLspManifest{});

    // A temporary name left by a crashed writer of the same process id is skipped, not reused.
    fs::create_directories(paths.root);
    const fs::path stale = paths.root / (".manifest.toml.nembra-lsp-install-" +
                                         std::to_string(platform::current_process_id()) + "-0.tmp");
    { std::ofstream(stale) << "stale"; }
    ASSERT_TRUE(write_manifest_atomically(paths, one_record("1.0.0")));
    EXPECT_EQ(load_managed_manifest(paths).value().value(), one_record("1.0.0"));
    EXPECT_EQ(platform::read_small_file(stale, 100).value(), "stale");
    fs::remove(stale);
    // The planted file is gone by now, so a .tmp name found here would be one the writer left
    // behind.
    for (const auto& name : root_entries()) EXPECT_FALSE(name.ends_with(".tmp")) << name;

    // A failed replace leaves the old manifest byte for byte and no temporary file.
    const std::string before = platform::read_small_file(paths.manifest, 1 << 20).value();
    ManagedLspPaths blocked = paths;
    blocked.manifest = paths.root / "occupied";
    // A directory with something in it cannot be replaced by renaming a file over it, so the write
    // fails at its last step.
    fs::create_directories(blocked.manifest / "inside");
    auto failed = write_manifest_atomically(blocked, one_record("2.0.0"));
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().text().starts_with("filesystem error at " + blocked.manifest.string()));
    EXPECT_EQ(platform::read_small_file(paths.manifest, 1 << 20).value(), before);
    for (const auto& name : root_entries()) EXPECT_FALSE(name.ends_with(".tmp")) << name;

    // Invalid TOML is not rewritten.
    { std::ofstream(paths.manifest) << "schema_version = = 1\n"; }
    auto bad = read_manifest_for_update(paths);
    ASSERT_FALSE(bad);
    EXPECT_TRUE(bad.error().text().starts_with("could not persist managed install manifest: could not parse " +
                                               paths.manifest.string() + ": "))
        << bad.error().text();
}

}  // namespace
}  // namespace nembra::app

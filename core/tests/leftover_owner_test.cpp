// Whether a leftover's writer still lives is told by the lock the writer holds, never by the
// process id in its name: ids come back, so a dead writer's id may well answer again.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/src/open_nofollow.hpp"
#include "core/src/fs_ops/fs_leftovers.hpp"
#include "core/src/git/lock_file.hpp"
#include "core/src/save_backup.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/fs_sync.hpp"

namespace nembra::core {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// One kind of leftover, as the steps the test takes with it: make it, run the recovery meant for
// its kind, and ask whether it is gone. The text names the kind in failure messages.
struct Leftover {
    const char* what;
    // Makes the leftover, named with a live process id (ours), in `dir` and `journal`; returns the
    // entry its writer keeps locked.
    std::function<fs::path(const TempDir& dir, const TempDir& journal)> make;
    // Called twice on the same leftover, first while its entry is locked and then after the lock
    // is released.
    std::function<void(const TempDir& dir, const TempDir& journal)> settle;
    std::function<bool(const TempDir& dir, const TempDir& journal)> gone;
};

// This process is running, so its id answers as alive. Recovery that went by the id would keep the
// leftovers even after the lock is released, and the last check of the test would fail.
const std::string pid = std::to_string(platform::current_process_id());

std::vector<Leftover> leftovers() {
    // The lambdas below outlive this call, so they hold a copy of the name.
    const std::string staging = ".nembra-fs-op-" + pid + "-999";
    return {
        {"a file operation's staging directory",
         [=](const TempDir& dir, const TempDir&) {
             fs::create_directories(dir / staging);
             // The payload makes the directory non-empty, so settling it has to delete the
             // contents too.
             dir.write(staging + "/payload", "partial copy");
             return dir / staging;
         },
         [](const TempDir& dir, const TempDir&) { (void)recover_private_leftovers(dir.path()); },
         [=](const TempDir& dir, const TempDir&) { return !fs::exists(dir / staging); }},
        {"a file operation's record of where its staging directories are",
         [=](const TempDir& dir, const TempDir& journal) {
             fs::create_directories(dir / "deep" / staging);
             // The record names the parent of the staging directory and ends in a NUL byte. The
             // byte is added as a counted string because a plain "\0" literal would append
             // nothing.
             const std::string record = (dir / "deep").string() + std::string(1, '\0');
             journal.write(pid + "-999.fs-ops", record);
             return journal / (pid + "-999.fs-ops");
         },
         [](const TempDir&, const TempDir& journal) { (void)recover_recorded_private_leftovers(journal.path()); },
         [=](const TempDir& dir, const TempDir& journal) {
             // Both have to go: the record and the staging directory that it leads to.
             return fs::is_empty(journal.path()) && !fs::exists(dir / "deep" / staging);
         }},
        {"a save's journal record",
         [](const TempDir&, const TempDir& journal) { return journal.write(pid + "-999.record", "torn"); },
         [](const TempDir&, const TempDir& journal) { (void)recover_interrupted_saves(journal.path()); },
         [](const TempDir&, const TempDir& journal) { return fs::is_empty(journal.path()); }},
        {"a Git lock's owner name",
         [](const TempDir& dir, const TempDir&) {
             const auto owner = dir.write(".index.lock.nembra-lock-" + pid + "-999", "");
             // Both names now refer to one file. Recovery is given only index.lock, while the lock
             // is taken through the owner name, and an empty directory at the end means both names
             // were removed.
             fs::create_hard_link(owner, dir / "index.lock");
             return owner;
         },
         [](const TempDir& dir, const TempDir&) { (void)GitLockFile::clear_abandoned(dir / "index.lock"); },
         [](const TempDir& dir, const TempDir&) { return fs::is_empty(dir.path()); }},
        {"a temporary sibling",
         [](const TempDir& dir, const TempDir&) { return dir.write(".f.nembra-" + pid + "-999.tmp", "whole copy"); },
         [](const TempDir& dir, const TempDir&) { (void)platform::remove_stale_temporary_siblings(dir / "f"); },
         [](const TempDir& dir, const TempDir&) { return fs::is_empty(dir.path()); }},
    };
}

TEST(LeftoverOwners, ALiveLockHoldersLeftoverIsKeptAndADeadOnesSettledThoughItsPidAnswers) {
    for (const Leftover& leftover : leftovers()) {
        // New directories for each kind, so the emptiness checks see only what this kind left.
        TempDir dir, journal;
        const fs::path locked = leftover.make(dir, journal);
        {
            // The lock lasts as long as this open file. Leaving the block closes it and so plays
            // the writer's death, though the process goes on running.
            auto holder = platform::open_existing_nofollow(locked, platform::OpenAccess::Read, platform::LinkRule::FinalComponent);
            ASSERT_TRUE(holder) << leftover.what;
            ASSERT_TRUE(platform::try_lock_exclusive(holder->get())) << leftover.what;

            leftover.settle(dir, journal);
            EXPECT_TRUE(fs::exists(locked)) << leftover.what << ": its writer lives";
            EXPECT_FALSE(leftover.gone(dir, journal)) << leftover.what;
        }
        // The names and the live process id are the same as before. Only the lock has gone, so it
        // alone explains the different outcome.
        leftover.settle(dir, journal);
        EXPECT_TRUE(leftover.gone(dir, journal)) << leftover.what << ": its writer is gone";
    }
}

}  // namespace
}  // namespace nembra::core

// Faults injected into copies: each checks that nothing is lost, the source is intact byte for
// byte and the destination name shows nothing, the old entry or the whole copy.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

#include "core/src/fs_ops/fs_copy.hpp"
#include "core/src/fs_ops/fs_copy_exec.hpp"
#include "core/src/fs_ops/fs_entries.hpp"
#include "core/src/fs_ops/fs_leftovers.hpp"
#include "core/tests/fs_ops/fs_op_fixture.hpp"
#include "platform/src/dir_entries.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/open_nofollow.hpp"
#include "platform/testing/child_processes.hpp"
#include "platform/testing/file_modes.hpp"
#include "platform/testing/file_times.hpp"
#include "platform/testing/inode_flags.hpp"
#include "platform/testing/resource_limits.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"
#include "platform/testing/wine.hpp"

namespace nembra::core {
namespace {

using namespace testing;
namespace os = platform::test_support;

// Spreads the small files over seven directories, each with its own length and a letter for its
// content: number 8 becomes d1/f8, 108 bytes of "i". One large file joins them, so a copy has both
// many entries and a long write.
std::map<std::string, std::string> sample_files(std::size_t small, std::size_t large_bytes) {
    std::map<std::string, std::string> files;
    for (std::size_t i = 0; i < small; ++i)
        files["d" + std::to_string(i % 7) + "/f" + std::to_string(i)] = std::string(100 + i, static_cast<char>('a' + i % 26));
    std::string large(large_bytes, '\0');
    // The byte depends on its position, so a block that is missing, zeroed or moved shows up when
    // the trees are compared.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 2654435761u) >> 13);
    files["large.bin"] = std::move(large);
    return files;
}

// Runs a copy synchronously on a fresh context (no UI: a question is never asked because the
// standing answer is set, and events queue on an unbounded channel).
FsOpSummary copy_now(const std::vector<fs::path>& sources, const fs::path& destination,
                     StandingDecision standing = StandingDecision::None) {
    // With the default standing answer the destination must hold nothing of the same name, as
    // nobody is there to answer a question. Callers that expect a conflict pass a decision.
    DirectContext direct(FsOpKind::Copy);
    direct.context.standing_decision = standing;
    return run_copy_operation(direct.context, FsOpCopy{sources, destination, std::nullopt});
}

TEST(FsCopyFaults, DiskFullLeavesNothingUnderTheDestinationName) {
    TempDir dir;
    // The small files have at most 119 bytes and fit under the limit set below; the 300,000 bytes
    // of large.bin do not, so the copy fails after it may already have staged other entries.
    make_tree(dir / "src", sample_files(20, 300'000));
    fs::create_directory(dir / "dst");
    const auto source_before = tree_of(dir / "src");

    // The limit holds for a whole process, so the copy runs in a child and the test keeps its own
    // writes unlimited. The child reports through its exit code alone, and the parent then looks
    // at what was left on disk.
    auto end = os::run_child([&] {
        // Every write past 64 KiB fails with EFBIG, as a full disk fails with ENOSPC.
        (void)os::limit_file_size(64 * 1024);
        auto summary = copy_now({dir / "src"}, dir / "dst");
        // The overall status is not enough: the item must carry the system's error for a file
        // grown too large, or some unrelated failure would pass.
        bool refused = summary.status == FsOpOverallStatus::Failed &&
                       error_text(summary.items[0]).find("os error 27") != std::string::npos;
        return refused ? 0 : 1;
    });
    NEMBRA_ASSERT_OR_SKIP(end);
    ASSERT_TRUE(end->exited);
    EXPECT_EQ(end->exit_code, 0) << "the copy fails with the file-size error";
    EXPECT_TRUE(fs::is_empty(dir / "dst")) << "no partial copy and no staging directory";
    EXPECT_EQ(tree_of(dir / "src"), source_before);
}

TEST(FsCopyFaults, CancelledHalfWayRemovesTheStagedPart) {
    TempDir dir;
    // 64 MiB keep the second copy busy long enough for the cancellation to arrive while it runs.
    make_tree(dir / "src", {{"first", "committed before"}, {"second.bin", std::string(64 << 20, 'z')}});
    fs::create_directory(dir / "dst");
    const auto source_before = tree_of(dir / "src");
    // Cancelled once the first item is committed (its event is always sent), while the second
    // is being copied.
    auto run = run_fs_op(FsOpCopy{{dir / "src" / "first", dir / "src" / "second.bin"}, dir / "dst", std::nullopt}, {},
                         [&](const FsOpEvent& e, FsOpHandle& h) {
                             // The progress event that names the first item's destination comes
                             // when that item is in place, so the request can only hit the second.
                             auto* p = std::get_if<FsOpProgress>(&e);
                             if (p && p->destination == dir / "dst" / "first") cancel_fs_operation(h);
                         });
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(run.summary.cancelled);
    // One item is in place and one is not, hence Partial. The interrupted item counts as Unstarted
    // rather than Failed, because nothing of it remains at the destination.
    EXPECT_EQ(run.summary.status, FsOpOverallStatus::Partial);
    EXPECT_EQ(run.summary.items[0].status, FsOpItemStatus::Completed);
    EXPECT_EQ(run.summary.items[1].status, FsOpItemStatus::Unstarted);
    EXPECT_EQ(names_in(dir / "dst"), std::vector<std::string>{"first"});
    EXPECT_EQ(tree_of(dir / "src"), source_before);
}

// Two wide top-level directories, each with subdirectories of many small files, so that their
// entries are copied on several threads at once.
std::map<std::string, std::string> wide_files() {
    // Two tops, six directories and 30 files make 360 files, the bound the cancellation test
    // compares against. Sizes run from 500 to 1,573 bytes.
    std::map<std::string, std::string> files;
    for (const char* top : {"a", "z"})
        for (int d = 0; d < 6; ++d)
            for (int f = 0; f < 30; ++f)
                files[std::string(top) + "/s" + std::to_string(d) + "/f" + std::to_string(f)] =
                    std::string(500 + 37 * f, static_cast<char>('a' + d));
    return files;
}

TEST(FsCopyFaults, CancelledWhileSharedOutLeavesNothingAndReportsUnstarted) {
    TempDir dir;
    make_tree(dir / "src", wide_files());
    fs::create_directory(dir / "dst");
    const auto source_before = tree_of(dir / "src");
    DirectContext direct(FsOpKind::Copy);
    // The hook may be called from several copying threads at once, so the count has to be atomic.
    std::atomic<int> read{0};
    direct.context.after_source_read = [&](const fs::path&) {
        // The increment and its result are one step, so exactly one thread sees 100 and sets the
        // flag.
        if (++read == 100) direct.cancel->store(true);
    };
    auto summary = run_copy_operation(direct.context, FsOpCopy{{dir / "src"}, dir / "dst", std::nullopt});
    EXPECT_TRUE(summary.cancelled);
    ASSERT_EQ(summary.items.size(), 1u);
    EXPECT_EQ(summary.items[0].status, FsOpItemStatus::Unstarted);
    // Other threads may finish reading files they had begun, so the count can pass 100 and only
    // the upper bound is certain.
    EXPECT_LT(read.load(), 360) << "the copy stops short of the rest";
    EXPECT_TRUE(fs::is_empty(dir / "dst")) << "no partial copy and no staging directory";
    EXPECT_EQ(tree_of(dir / "src"), source_before);
}

// The later source in name order fails first, on another thread; the earlier one is told.
TEST(FsCopyFaults, OfTwoFailuresOnDifferentThreadsTheFirstInNameOrderIsTold) {
    TempDir dir;
    make_tree(dir / "src", wide_files());
    fs::create_directory(dir / "dst");
    // Under different top directories, so that they can be in work on different threads; "a" comes
    // before "z" in name order.
    const fs::path early = dir / "src" / "a" / "s4" / "f20", late = dir / "src" / "z" / "s1" / "f3";
    DirectContext direct(FsOpKind::Copy);
    std::atomic<int> changes{0};
    direct.context.after_source_read = [&](const fs::path& source) {
        if (source != early && source != late) return;
        // Holds the earlier file back so that the later one fails first in time. Reporting
        // whichever failure came first would then name the wrong path.
        if (source == early) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Cuts the file to 3 bytes after it was read, which the copy notices as a changed source.
        fs::resize_file(source, 3);
        ++changes;
    };
    auto summary = run_copy_operation(direct.context, FsOpCopy{{dir / "src"}, dir / "dst", std::nullopt});
    ASSERT_EQ(summary.items.size(), 1u);
    EXPECT_EQ(summary.items[0].status, FsOpItemStatus::Failed);
    ASSERT_EQ(summary.items[0].entries.size(), 1u);
    EXPECT_EQ(summary.items[0].entries[0].error->path, early);
    EXPECT_EQ(error_text(summary.items[0]), "the source changed during the copy");
    // A failure that ends the whole item is not passed off as a cancellation by the user.
    EXPECT_FALSE(summary.cancelled);
    EXPECT_TRUE(fs::is_empty(dir / "dst"));
}

// What a name shows: a file's bytes, or a tree.
std::map<std::string, std::string> shown_at(const fs::path& p) {
    // The status is taken without following links, so a link to a file is not mistaken for the
    // file. The empty key with a "file:" prefix keeps a plain file distinct from a tree, and a
    // name that does not exist has to come out as an empty map for the checks below.
    if (fs::is_regular_file(fs::symlink_status(p))) return {{"", "file:" + read_file(p)}};
    return tree_of(p);
}

TEST(FsCopyFaults, KilledAtRandomMomentsNeverShowsAPartialTree) {
    TempDir dir;
    make_tree(dir / "src" / "tree", sample_files(60, 1 << 20));
    // The replaced entry is a file, so the copy replaces it whole instead of merging into it.
    make_tree(dir / "dst-old", {{"tree", "the old entry"}});
    fs::create_directory(dir / "dst-new");
    const auto source_before = tree_of(dir / "src" / "tree");
    const auto old_before = shown_at(dir / "dst-old" / "tree");

    // ReplaceAll answers the conflict with the old file ahead of time; where the destination is
    // empty it has no effect. The copy runs in a child because only a separate process can be
    // killed in the middle.
    const auto run_child = [&](const fs::path& destination) {
        return os::start_child([&dir, destination] {
            copy_now({dir / "src" / "tree"}, destination, StandingDecision::ReplaceAll);
            return 0;
        });
    };
    // How long one whole copy takes here, so that the kills fall inside it.
    auto start = std::chrono::steady_clock::now();
    // The measured time includes starting the child, as the delays before each kill do.
    auto timed = run_child(dir / "dst-new");
    NEMBRA_ASSERT_OR_SKIP(timed);
    (void)timed->wait();
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    // Compared inside ASSERT_TRUE, so a mismatch does not print a megabyte of file content.
    ASSERT_TRUE(shown_at(dir / "dst-new" / "tree") == source_before);
    fs::remove_all(dir / "dst-new" / "tree");

    // A fixed seed gives the same sequence of draws on each run, though the moments still shift
    // with the measured time.
    std::mt19937 random(12345);
    // The range reaches a fifth past the measured time, so some kills may come after the copy is
    // done: if it took 50 ms, the delays run from 0 to 60 ms.
    std::uniform_int_distribution<long> moment(0, whole.count() * 6 / 5);
    for (int run = 0; run < 20; ++run) {
        // Odd runs copy over the old entry and even runs into an empty directory, because the
        // permitted outcomes differ.
        const bool replacing = run % 2 == 1;
        const fs::path destination = replacing ? dir / "dst-old" : dir / "dst-new";
        auto child = run_child(destination);
        ASSERT_TRUE(child);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        (void)child->kill_and_wait();

        // The old entry and the copy swap names in one step: the name never stands empty.
        const auto shown = shown_at(destination / "tree");
        const bool whole_copy = shown == source_before;
        if (replacing) {
            EXPECT_TRUE(whole_copy || shown == old_before)
                << "run " << run << ": the old entry or the whole copy, " << shown.size() << " entries shown";
        } else {
            EXPECT_TRUE(whole_copy || shown.empty()) << "run " << run << ": " << shown.size() << " entries shown";
        }
        EXPECT_TRUE(tree_of(dir / "src" / "tree") == source_before) << "run " << run;

        // The next start settles the directory: the partial copy or the replaced entry goes.
        EXPECT_EQ(recover_private_leftovers(destination), std::vector<std::string>{}) << "run " << run;
        // Recovery may not leave anything private behind, whether the child died while staging or
        // after the swap.
        EXPECT_FALSE(has_private_leftovers(destination)) << "run " << run;
        EXPECT_EQ(shown_at(destination / "tree"), shown) << "run " << run;
        // Puts both destinations back to their starting state; otherwise a finished copy would
        // make later runs pass without doing anything.
        fs::remove_all(destination / "tree");
        if (replacing) make_tree(destination, {{"tree", "the old entry"}});
    }
}

// Plans a copy of `source` into `destination`, then lets the test change the disk, then runs it.
CopyItemTally plan_change_execute(const fs::path& source, const fs::path& destination,
                                  const std::function<void()>& change) {
    // Runs the two halves of a copy by hand, as the full operation offers no point between them.
    // The source must exist, because the located entry is used without a check.
    DirectContext direct(FsOpKind::Copy);
    std::uint64_t planned = 0;
    auto located = locate_entry(source);
    auto plan = plan_copy_entry(located->path, destination / source.filename(), *capture_ancestor_chain(located->path),
                                direct.context, planned);
    EXPECT_TRUE(plan) << fmt_fs_op_error(plan.error());
    // The destination's parent is looked up before the change as well, so execution works entirely
    // from what was known at planning time.
    auto parent = probe_planned_entry(destination);
    change();
    return execute_copy_item(direct.context, *plan, **parent);
}

TEST(FsCopyFaults, SourcesChangedBetweenPlanAndExecuteAreRefused) {
    // The source tree contains a link in each case, so without links none of them can be set up.
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::symbolic_links_available());
    // The messages tell which check caught the change: a regular file that turned into a link is
    // refused when it is opened, a link is compared with its planned target, and other entries are
    // compared by identity and type.
    struct Case {
        const char* what;
        std::function<void(const fs::path& src)> change;
        const char* message;
    } cases[] = {
        {"a file replaced by a link",
         [](const fs::path& src) {
             fs::remove(src / "sub" / "f");
             EXPECT_TRUE(os::make_symbolic_link("/etc/passwd", src / "sub" / "f"));
         },
         "the source became a reparse point before it was opened"},
        {"a link given another target",
         [](const fs::path& src) {
             fs::remove(src / "link");
             EXPECT_TRUE(os::make_symbolic_link("/etc/passwd", src / "link"));
         },
         "the source link target changed after planning"},
        {"a parent replaced by a link to itself",
         [](const fs::path& src) {
             // The link leads to the very same files, so following it would copy the right bytes.
             // The change is refused all the same, because the planned directory is no longer what
             // stands under that name.
             fs::rename(src / "sub", src / "sub-real");
             EXPECT_TRUE(os::make_symbolic_link(src / "sub-real", src / "sub", true));
         },
         "the source identity or type changed after planning"},
        {"a file that vanished", [](const fs::path& src) { fs::remove(src / "sub" / "f"); }, "No such file or directory (os error 2)"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        make_tree(dir / "src", {{"a", "1"}, {"sub/f", "secret"}, {"z", "3"}});
        ASSERT_TRUE(os::make_symbolic_link("a", dir / "src" / "link"));
        fs::create_directory(dir / "dst");
        auto tally = plan_change_execute(dir / "src", dir / "dst", [&] { c.change(dir / "src"); });
        const auto source_after_change = tree_of(dir / "src");
        // Only the changed entry is reported, although the tree holds others, and the destination
        // stays empty because one failed entry fails the whole copy.
        ASSERT_EQ(tally.entries_failed, 1u) << c.what;
        ASSERT_EQ(tally.entries.size(), 1u);
        EXPECT_EQ(tally.entries[0].error->message, c.message) << c.what;
        EXPECT_TRUE(fs::is_empty(dir / "dst")) << c.what;
        EXPECT_EQ(tree_of(dir / "src"), source_after_change) << c.what;
    }
}

TEST(FsCopyFaults, SourceWrittenWhileReadFailsItsItemOnly) {
    std::optional<platform::IoError> refused;  // a rename over the open source, where the system makes none
    std::string skipped;
    // Writes into the existing file in place, so its identity stays the same and only its content,
    // times and perhaps its size change.
    const auto rewrite = [](const fs::path& f, std::uint64_t at, const std::string& bytes) {
        auto fd = platform::open_existing_nofollow(f, platform::OpenAccess::ReadWrite, platform::LinkRule::FinalComponent);
        ASSERT_TRUE(fd);
        ASSERT_TRUE(platform::write_all_at(fd->get(), bytes, at));
    };
    // Each case gets past some simple check. Eight bytes written at the start leave the size at
    // 400,000, so comparing sizes finds nothing; the four appended at 400,000 leave the bytes
    // already read as they were. A replacement leaves the open file's bytes alone but puts another
    // file under the name.
    struct Case {
        const char* what;
        std::function<void(const fs::path& f)> change;
    } cases[] = {
        {"its head rewritten, same size", [&](const fs::path& f) { rewrite(f, 0, "NEW HEAD"); }},
        {"appended to", [&](const fs::path& f) { rewrite(f, 400'000, "tail"); }},
        {"truncated", [](const fs::path& f) { fs::resize_file(f, 1000); }},
        {"replaced under its name",
         [&](const fs::path& f) {
             std::ofstream(f.string() + ".new") << "other file";
             // Where the system refuses the rename the source has not changed, so the error is
             // kept and the case is skipped further down instead of failing.
             if (auto moved = platform::move_replace_durable(f.string() + ".new", f); !moved) refused = moved.error();
         }},
        {"removed", [](const fs::path& f) { fs::remove(f); }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        make_tree(dir / "src", {{"a", "1"}, {"sub/f", std::string(400'000, 'o')}});
        // A second source that nobody touches shows that the failure stays with its own item.
        make_tree(dir.path(), {{"other", "untouched"}});
        fs::create_directory(dir / "dst");
        const fs::path changed = dir / "src" / "sub" / "f";
        // An old time, so that a write now shows even where time stamps are coarse.
        ASSERT_TRUE(os::set_file_times(changed, 1'000'000));

        DirectContext direct(FsOpKind::Copy);
        int changes = 0;
        // The hook runs for other sources as well, so only the chosen file triggers the change.
        // The count checked later proves that it did happen, and just once.
        direct.context.after_source_read = [&](const fs::path& source) {
            if (source != changed) return;
            ++changes;
            c.change(source);
        };
        if (c.what == std::string_view("removed") && os::running_under_wine()) {
            skipped += "removed: Wine keeps a removed name until its last handle closes; ";
            continue;
        }
        auto summary = run_copy_operation(direct.context, FsOpCopy{{dir / "src", dir / "other"}, dir / "dst", std::nullopt});
        // The change did not take place in this round, so the checks below would not apply. The
        // error is cleared so that it does not skip the next case too.
        if (refused) {
            skipped += std::string(c.what) + ": this system renames nothing over a file held open (" + refused->message + "); ";
            refused.reset();
            continue;
        }
        ASSERT_EQ(changes, 1) << c.what;
        ASSERT_EQ(summary.items.size(), 2u);
        EXPECT_EQ(summary.items[0].status, FsOpItemStatus::Failed) << c.what;
        EXPECT_EQ(error_text(summary.items[0]), "the source changed during the copy") << c.what;
        ASSERT_EQ(summary.items[0].entries.size(), 1u) << c.what;
        EXPECT_EQ(summary.items[0].entries[0].error->path, changed) << c.what;
        // The other item succeeds, but one failed item is enough to keep the whole operation from
        // counting as complete.
        EXPECT_NE(summary.status, FsOpOverallStatus::Complete) << c.what;
        EXPECT_EQ(summary.items[1].status, FsOpItemStatus::Completed) << c.what;
        EXPECT_EQ(names_in(dir / "dst"), std::vector<std::string>{"other"}) << c.what << ": no partial copy is left";
    }
    // Skipping waits until the end, so one case that cannot be made here does not keep the others
    // from running.
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

TEST(FsCopyFaults, ReadOnlyDestinationFailsCleanly) {
    TempDir dir;
    make_tree(dir / "src", {{"f", "data"}});
    fs::create_directory(dir / "dst");
    // Opened while the directory is still writable; the same descriptor later undoes whichever
    // protection was set.
    auto fd = platform::open_directory_nofollow(dir / "dst");
    ASSERT_TRUE(fd);
    // Root writes through permission bits; the immutable flag stops it too.
    int flags = 0;
    bool immutable = false;
    if (os::process_is_privileged()) {
        auto got = os::inode_flags(fd->get());
        if (!got) GTEST_SKIP() << "no inode flags here";
        // The old flags are kept so that exactly these can be put back, without clearing others
        // the directory may have had.
        flags = *got;
        if (!os::set_inode_flags(fd->get(), flags | os::immutable_inode_flag()))
            GTEST_SKIP() << "cannot mark the directory immutable";
        immutable = true;
    } else {
        (void)platform::set_mode_of_fd(fd->get(), 0555);
        // Windows' read-only attribute on a directory keeps nothing out.
        if (std::ofstream(dir / "dst" / "probe")) {
            fs::remove(dir / "dst" / "probe");
            (void)platform::set_mode_of_fd(fd->get(), 0755);
            GTEST_SKIP() << "a directory without write permission takes new entries here";
        }
    }
    auto summary = copy_now({dir / "src" / "f"}, dir / "dst");
    // The protection is lifted before any result is checked, so a failing check cannot leave
    // behind a directory that the cleanup is unable to remove.
    if (immutable) (void)os::set_inode_flags(fd->get(), flags);
    (void)platform::set_mode_of_fd(fd->get(), 0755);
    fd->reset();

    EXPECT_EQ(summary.status, FsOpOverallStatus::Failed);
    // The item must name the refused permission as its cause, rather than a general failure.
    EXPECT_EQ(summary.items[0].entries[0].error->kind, FsOpErrorKind::PermissionDenied)
        << error_text(summary.items[0]);
    EXPECT_TRUE(fs::is_empty(dir / "dst"));
    EXPECT_EQ(read_file(dir / "src" / "f"), "data");
}

}  // namespace
}  // namespace nembra::core

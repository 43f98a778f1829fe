/*
 * Exercises the copy operation from outside: tests build a source tree in a temporary directory,
 * run a copy request, then compare the destination with the source along with the returned
 * summary, events and questions. Most checks go through the full run; planning, progress
 * throttling and collision questions are also called directly, the planner and questions with a
 * hand-made context. Two generators supply content that repeats for a given seed, so a misplaced
 * part or lost mode shows up as a difference. Refusal tests depend on planning finishing before
 * anything is written, which is why they expect an untouched destination.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "core/src/fs_ops/fs_copy.hpp"
#include "core/src/fs_ops/fs_entries.hpp"
#include "core/tests/fs_ops/fs_op_fixture.hpp"
#include "platform/src/file_create.hpp"
#include "platform/testing/fifos.hpp"
#include "platform/testing/file_modes.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

using namespace testing;
namespace os = platform::test_support;

// Returns the permission bits of an entry, or 0 when they cannot be read.
unsigned mode_of(const fs::path& p) {
    return os::entry_permission_bits(p).value_or(0);
}

TEST(FsCopy, CopiesATreeWithLinksAsLinksAndKeepsModeBits) {
    TempDir dir;
    make_tree(dir / "src", {{"a.txt", "alpha"}, {"sub/b.bin", std::string(700'000, 'b')}, {"empty", ""}});
    // The link text has to survive unchanged: in the copy, "../a.txt" then resolves to the copied
    // a.txt rather than to the source. The dangling link below has no target at all, so a copy
    // that tried to follow it could not pass.
    NEMBRA_ASSERT_OR_SKIP(os::make_symbolic_link("../a.txt", dir / "src" / "sub" / "rel-link"));
    NEMBRA_ASSERT_OR_SKIP(os::make_symbolic_link("/nonexistent/target", dir / "src" / "dangling"));
    // Set only after the content is written. 0444 has no owner write bit, so the copy must fill
    // its own a.txt before the file ends up read-only.
    NEMBRA_ASSERT_OR_SKIP(os::set_permission_bits(dir / "src" / "a.txt", 0444));
    (void)os::set_permission_bits(dir / "src" / "sub", 0750);
    fs::create_directory(dir / "dst");

    auto run = run_fs_op(FsOpCopy{{dir / "src"}, dir / "dst", std::nullopt});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.summary.status, FsOpOverallStatus::Complete) << error_text(run.summary.items[0]);
    EXPECT_EQ(tree_of(dir / "dst" / "src"), tree_of(dir / "src"));
    EXPECT_EQ(run.summary.bytes, 5u + 700'000u);
    EXPECT_EQ(run.summary.items[0].entries_completed, 7u);
    // The expected modes are the source bits with the process umask taken off. With a umask of
    // 022, 0444 stays 0444 and 0750 stays 0750; with 077 they become 0400 and 0700.
    const unsigned mask = platform::process_umask();
    EXPECT_EQ(mode_of(dir / "dst" / "src" / "a.txt"), 0444u & ~mask);
    EXPECT_EQ(mode_of(dir / "dst" / "src" / "sub"), 0750u & ~mask);
    EXPECT_EQ(mode_of(dir / "dst" / "src"), mode_of(dir / "src") & ~mask);
    EXPECT_FALSE(has_private_leftovers(dir.path()));

    // Planning counts entries with no totals yet; copying then counts against the totals. The
    // first event of each phase is sent at once, later ones at most once per interval.
    std::uint64_t last_planned = 0, last_bytes = 0;
    // Records a phase only when it changes, so the list also shows order: a return to Planning
    // after Copying would add a third element and fail the comparison below.
    std::vector<FsOpPhase> phases;
    for (const auto& e : run.events) {
        auto* p = std::get_if<FsOpProgress>(&e);
        if (!p) continue;
        if (phases.empty() || phases.back() != p->phase) phases.push_back(p->phase);
        if (p->phase == FsOpPhase::Planning) {
            // While planning, the number of entries is still being found, so neither a total nor a
            // destination may be present, and the running count may not go backwards.
            EXPECT_FALSE(p->entries_total);
            EXPECT_FALSE(p->destination);
            EXPECT_GE(p->entries_done, last_planned);
            last_planned = p->entries_done;
        } else {
            EXPECT_EQ(p->phase, FsOpPhase::Copying);
            EXPECT_EQ(p->entries_total, 7u);
            EXPECT_EQ(p->bytes_total, 700'005u);
            EXPECT_GE(p->bytes_done, last_bytes);
            last_bytes = p->bytes_done;
        }
    }
    EXPECT_EQ(phases, (std::vector<FsOpPhase>{FsOpPhase::Planning, FsOpPhase::Copying}));
    // The last progress report sits just before the final event. std::get throws if that position
    // holds another kind of event, so the test also pins the order of the last two.
    const auto& last = std::get<FsOpProgress>(run.events[run.events.size() - 2]);
    EXPECT_EQ(last.destination, dir / "dst" / "src") << "the event after a clean commit names the destination";
    EXPECT_EQ(last.entries_done, 7u);
}

// Bytes that differ from one offset to the next, so that a part copied to the wrong place shows.
std::string varied_bytes(std::size_t n, unsigned seed) {
    std::string s(n, '\0');
    // The added 1 keeps seed 0 from starting the generator at zero. The same length and seed give
    // the same string, so content can be rebuilt without being stored.
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& c : s) {
        x = x * 1664525u + 1013904223u;
        // Takes the top byte, because the low bits of a generator modulo 2^32 repeat after very
        // short cycles: the lowest bit merely alternates. A repeating pattern could hide a part
        // written at the wrong offset.
        c = static_cast<char>(x >> 24);
    }
    return s;
}

// Copies `dir`/src into a new `dir`/dst, which it must reach complete and equal.
OpRun copy_src_whole(const TempDir& dir) {
    // Create the destination first: it is the directory that receives src, so the result is
    // dst/src and not dst itself.
    fs::create_directory(dir / "dst");
    auto run = run_fs_op(FsOpCopy{{dir / "src"}, dir / "dst", std::nullopt});
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.summary.status, FsOpOverallStatus::Complete)
        << (run.summary.items.empty() ? "" : error_text(run.summary.items[0]));
    // Compares inside EXPECT_TRUE, so a mismatch reports only false. EXPECT_EQ would print both
    // trees, which run to many megabytes in some callers.
    EXPECT_TRUE(tree_of(dir / "dst" / "src") == tree_of(dir / "src"));
    return run;
}

// A large file goes in parts side by side, small files of a directory side by side: every byte
// lands where it was, and the last report counts them all.
TEST(FsCopy, ManySmallFilesAndALargeOneArriveWhole) {
    TempDir dir;
    std::map<std::string, std::string> files;
    // Sizes run from 100 bytes at f = 0 to 100 + 997 * 29 = 29'013 at f = 29. As f stays below
    // 100, d * 100 + f gives each of the 120 small files its own seed, so two files swapped within
    // a directory would differ in content as well as length.
    for (int d = 0; d < 4; ++d)
        for (int f = 0; f < 30; ++f)
            files["d" + std::to_string(d) + "/f" + std::to_string(f)] = varied_bytes(100 + 997 * f, d * 100 + f);
    // The extra 12'345 bytes keep the size off a whole MiB, so the end of the file is covered too.
    // It shares d1 with thirty small files, which puts both ways of copying in one directory.
    files["d1/large.bin"] = varied_bytes((std::size_t{17} << 20) + 12345, 7);
    std::uint64_t bytes = 0;
    for (const auto& [name, content] : files) bytes += content.size();
    make_tree(dir / "src", files);
    auto run = copy_src_whole(dir);
    EXPECT_EQ(run.summary.bytes, bytes);
    EXPECT_FALSE(has_private_leftovers(dir / "dst"));
    const auto& last = std::get<FsOpProgress>(run.events[run.events.size() - 2]);
    EXPECT_EQ(last.bytes_done, bytes);
}

// Between two kinds of file system the kernel copies nothing itself: the bytes go through the
// buffer instead, and the copy is the same.
TEST(FsCopy, CopiesAcrossFileSystemsThroughTheBuffer) {
    std::error_code ec;
    if (!fs::is_directory("/dev/shm", ec)) GTEST_SKIP() << "no /dev/shm";
    TempDir dir;
    // This tree lies outside the TempDir, so nothing removes it automatically. The process id in
    // the name keeps test processes running at the same time from sharing it.
    const fs::path source = fs::path("/dev/shm") / ("nembra-copy-" + std::to_string(platform::current_process_id()));
    // Large enough to be copied in parts side by side.
    make_tree(source, {{"big.bin", varied_bytes((std::size_t{16} << 20) + 600'000, 3) + "end"}, {"small", "s"}});
    fs::create_directory(dir / "dst");
    auto run = run_fs_op(FsOpCopy{{source}, dir / "dst", std::nullopt});
    // Both trees are read before the source is removed, and the removal comes before the first
    // ASSERT. An ASSERT returns from the test on failure, so asserting earlier would leave more
    // than 16 MiB in /dev/shm.
    const auto copied = tree_of(dir / "dst" / source.filename()), original = tree_of(source);
    fs::remove_all(source, ec);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.summary.status, FsOpOverallStatus::Complete) << error_text(run.summary.items[0]);
    EXPECT_TRUE(copied == original);
    // 600'004 is the 600'000 varied bytes beyond 16 MiB, the 3 bytes of "end" and the single byte
    // of "small".
    EXPECT_EQ(run.summary.bytes, (std::uint64_t{16} << 20) + 600'004u);
}

TEST(FsOpProgressThrottle, FirstOfAPhaseAtOnceThenOncePerInterval) {
    using namespace std::chrono_literals;
    // Times are passed to the throttle as arguments, so the test moves the clock by adding offsets
    // and needs no sleeping.
    const auto t0 = std::chrono::steady_clock::time_point{} + 1h;
    const auto interval = fs_op_progress_interval;
    // One throttle serves all the steps, and each result depends on what was sent before, so the
    // steps cannot be reordered. The last one shows this: the previous send was at interval + 1ms,
    // which makes 3 * interval nearly two intervals later and therefore due.
    ProgressThrottle throttle;
    struct Step {
        FsOpPhase phase;
        std::chrono::steady_clock::duration at;
        bool due;
    } steps[] = {
        {FsOpPhase::Planning, 0ms, true},           // the first event
        {FsOpPhase::Planning, 1ms, false},          // too soon
        {FsOpPhase::Planning, interval - 1ms, false},
        {FsOpPhase::Planning, interval, true},      // one interval after the last sent
        {FsOpPhase::Copying, interval + 1ms, true}, // a new phase at once
        {FsOpPhase::Copying, interval + 2ms, false},
        {FsOpPhase::Copying, 3 * interval, true},
    };
    for (const auto& step : steps)
        EXPECT_EQ(throttle.due(step.phase, t0 + step.at), step.due)
            << static_cast<int>(step.phase) << " at " << std::chrono::duration_cast<std::chrono::milliseconds>(step.at).count();
}

TEST(FsCopy, CustomNameAndSpecialFiles) {
    TempDir dir;
    make_tree(dir.path(), {{"f", "data"}});
    // Source and destination directory are the same here. The custom name "g" is what makes the
    // target a different path from the source.
    auto run = run_fs_op(FsOpCopy{{dir / "f"}, dir.path(), std::string("g")});
    EXPECT_EQ(run.summary.status, FsOpOverallStatus::Complete);
    EXPECT_EQ(read_file(dir / "g"), "data");

    make_tree(dir / "withfifo", {{"ok", "1"}});
    NEMBRA_ASSERT_OR_SKIP(os::make_fifo(dir / "withfifo" / "pipe"));
    fs::create_directory(dir / "out");
    auto refused = run_fs_op(FsOpCopy{{dir / "withfifo"}, dir / "out", std::nullopt});
    EXPECT_EQ(refused.summary.status, FsOpOverallStatus::Failed);
    EXPECT_EQ(error_text(refused.summary.items[0]), "copying this special file type is not supported");
    EXPECT_EQ(refused.summary.items[0].entries[0].error->kind, FsOpErrorKind::UnsupportedReparsePoint);
    // The ordinary file "ok" beside the pipe is not copied either: one unsupported entry refuses
    // its whole source before the destination is touched.
    EXPECT_TRUE(fs::is_empty(dir / "out"));
}

// A wide tree is planned side by side: the plan holds every entry in name order with its totals
// and the count reaches all of them; of two special files the first in name order is told.
TEST(FsCopy, AWideTreeIsPlannedWholeInNameOrder) {
    TempDir dir;
    std::map<std::string, std::string> files;
    std::uint64_t bytes = 0;
    for (int d = 0; d < 8; ++d)
        for (int f = 0; f < 20; ++f) {
            // Lengths run from 0 for d0/f0 to 159 for d7/f19, so they add up to 12'720 bytes and
            // the leaf brings the total to 12'724. A file missed or counted twice changes the sum,
            // except for the empty one, which the entry count covers.
            std::string text(static_cast<std::size_t>(d * 20 + f), 'x');
            bytes += text.size();
            files["d" + std::to_string(d) + "/f" + std::to_string(f)] = text;
        }
    files["deep/1/2/3/4/5/leaf\nline"] = "leaf";
    bytes += 4;
    make_tree(dir / "t", files);
    NEMBRA_ASSERT_OR_SKIP(os::make_symbolic_link("../d0/f1", dir / "t" / "d7" / "link"));
    // Adds up to 177: the root, eight directories with twenty files each (8 * 21), the link, and
    // the seven entries from "deep" down to the leaf.
    const std::uint64_t total = 1 + 8 * 21 + 1 + 7;

    // Plans without running the copy. "out" is never created, so the plan must come from the
    // source alone. The caller passes a fresh context each time, because entries_done adds up
    // inside it.
    const auto plan_of = [&](DirectContext& direct, std::uint64_t& planned) {
        return plan_copy_entry(dir / "t", dir / "out" / "t", *capture_ancestor_chain(dir / "t"), direct.context,
                               planned);
    };
    DirectContext direct(FsOpKind::Copy);
    std::uint64_t planned = 0;
    auto plan = plan_of(direct, planned);
    ASSERT_TRUE(plan) << plan.error().message;
    EXPECT_EQ(plan->entries, total);
    EXPECT_EQ(plan->bytes, bytes);
    EXPECT_EQ(planned, total);
    EXPECT_EQ(direct.context.entries_done, total);
    std::vector<std::string> seen;
    // Visits a node before its children and keeps the stored child order, so `seen` reveals the
    // order of the plan itself. Sorting here would defeat the check.
    const std::function<void(const FsPlanNode&)> walk = [&](const FsPlanNode& node) {
        // For the root, lexically_relative returns "." rather than an empty path, which is why the
        // root's destination is handled separately below.
        const fs::path within = node.source.lexically_relative(dir / "t");
        seen.push_back(within.string());
        EXPECT_EQ(node.destination, within == "." ? dir / "out" / "t" : dir / "out" / "t" / within);
        if (auto* link = std::get_if<LinkNode>(&node.kind)) {
            EXPECT_EQ(link->target, "../d0/f1");
        }
        if (auto* d = std::get_if<DirectoryNode>(&node.kind)) {
            for (const auto& c : d->children) walk(c);
        }
    };
    walk(*plan);
    std::vector<std::string> expected{"."};
    for (int d = 0; d < 8; ++d) {
        const std::string name = "d" + std::to_string(d);
        expected.push_back(name);
        std::vector<std::string> inner;
        for (int f = 0; f < 20; ++f) inner.push_back(name + "/f" + std::to_string(f));
        if (d == 7) inner.push_back(name + "/link");
        // Name order is byte order, not numeric: f1 is followed by f10 to f19 and only then by f2.
        // "link" sorts after all the f names, and "deep" after d7 because '7' is less than 'e'.
        std::sort(inner.begin(), inner.end());
        expected.insert(expected.end(), inner.begin(), inner.end());
    }
    for (const char* p : {"deep", "deep/1", "deep/1/2", "deep/1/2/3", "deep/1/2/3/4", "deep/1/2/3/4/5",
                          "deep/1/2/3/4/5/leaf\nline"})
        expected.push_back(p);
    EXPECT_EQ(seen, expected);

    // The pipe in d6 is created before the one in d2, so reporting the first one created, or
    // whichever is found first, would not be enough: the error must name d2/pipe.
    for (const char* pipe : {"d6/pipe", "d2/pipe"}) NEMBRA_ASSERT_OR_SKIP(os::make_fifo(dir / "t" / pipe));
    DirectContext refused(FsOpKind::Copy);
    std::uint64_t none = 0;
    auto failed = plan_of(refused, none);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, FsOpErrorKind::UnsupportedReparsePoint);
    EXPECT_EQ(failed.error().path, dir / "t" / "d2" / "pipe");
    // A refusal is an error of the source, not a cancellation, so stopping the remaining planning
    // must not leave the context marked as cancelled.
    EXPECT_FALSE(refused.context.cancelled);
}

// A tree of random shape: directories at random places, one top-level child holding most of
// the tree (so that its subtree is shared out in turn), a chain 40 deep, files from empty to
// more than one segment long with random permission bits, links, and a name with a line break.
void grow_random_tree(const fs::path& root, unsigned seed) {
    // The output of mt19937 is fixed by the standard and `pick` reduces it with a plain remainder,
    // so a seed yields the same tree with any standard library. A library distribution may differ
    // between implementations. Adding or reordering a pick changes everything generated after it.
    std::mt19937 rng(seed);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    std::vector<fs::path> dirs{root}, big;
    fs::path deep = root / "deep";
    for (int i = 0; i < 40; ++i) deep /= "c" + std::to_string(i);
    fs::create_directories(deep);
    dirs.push_back(deep);
    for (int i = 0; i < 16; ++i) {
        // The t directories spread over at most six s directories. The index i keeps each t path
        // distinct, though several can share a parent.
        big.push_back(root / "big" / ("s" + std::to_string(pick(6))) / ("t" + std::to_string(i)));
        fs::create_directories(big.back());
    }
    for (int i = 0; i < 20; ++i) {
        // Picks from the list it is extending, so a new directory may land in the root, at the
        // bottom of the chain or inside an earlier n directory. This is where the irregular depth
        // comes from.
        dirs.push_back(dirs[pick(dirs.size())] / ("n" + std::to_string(i)));
        fs::create_directories(dirs.back());
    }
    const std::size_t sizes[] = {0, 1, 77, 4096, 9000, 65'537, 300'001};
    const unsigned modes[] = {0644, 0600, 0755, 0444, 0640};
    std::vector<fs::path> files;
    for (int i = 0; i < 500; ++i) {
        // pick(3) is nonzero for two values out of three, so about two thirds of the 500 files go
        // below "big" and the rest spread over the other directories.
        const fs::path& in = pick(3) ? big[pick(big.size())] : dirs[pick(dirs.size())];
        files.push_back(in / (i == 7 ? std::string("line\nbreak") : "f" + std::to_string(i)));
        // File 11 is fixed at 9 MiB + 4'321 bytes, so each seed has a file of that size whatever
        // the random picks give. File 7 likewise carries the name with the line break.
        const std::size_t size = i == 11 ? (std::size_t{9} << 20) + 4321 : sizes[pick(std::size(sizes))];
        make_tree(files.back().parent_path(), {{files.back().filename().string(), varied_bytes(size, seed + i)}});
        (void)os::set_permission_bits(files.back(), modes[pick(std::size(modes))]);
    }
    for (int i = 0; i < 20; ++i) {
        const fs::path& in = dirs[pick(dirs.size())];
        // Every fourth link points to an absolute path under /nowhere. The others lead to a
        // generated file, written relative to the directory holding the link, as a relative target
        // is resolved from there.
        EXPECT_TRUE(os::make_symbolic_link(
            i % 4 ? fs::relative(files[pick(files.size())], in) : fs::path("/nowhere/" + std::to_string(i)),
            in / ("l" + std::to_string(i))));
    }
    const unsigned dir_modes[] = {0755, 0750, 0700, 0711};
    // Done last, once the tree is filled. Each mode keeps all three owner bits, so the owner can
    // still list the directories and add entries to them later. Starting at 1 leaves the root's
    // mode alone.
    for (std::size_t i = 1; i < dirs.size(); i += 3) (void)os::set_permission_bits(dirs[i], dir_modes[pick(std::size(dir_modes))]);
}

// Every entry's permission bits below `root`, links left out.
std::map<std::string, unsigned> modes_of(const fs::path& root) {
    std::map<std::string, unsigned> out;
    // The iterator does not descend through links to directories, and the root itself is not among
    // its results.
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (!e.is_symlink()) out[fs::relative(e.path(), root).string()] = mode_of(e.path());
    return out;
}

// A tree of random shape arrives whole, byte for byte and mode for mode; with special files in
// it, the first of them in name order is told and nothing is copied.
TEST(FsCopy, RandomTreesArriveWholeAndTheirFirstRefusalInNameOrderIsTold) {
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::symbolic_links_available());
    const unsigned mask = platform::process_umask();
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        TempDir dir;
        grow_random_tree(dir / "src", seed);
        copy_src_whole(dir);
        // Expected modes are taken from the source after the copy and reduced by the umask, the
        // same rule as for the small tree above.
        auto expected = modes_of(dir / "src");
        for (auto& [name, mode] : expected) mode &= ~mask;
        EXPECT_EQ(modes_of(dir / "dst" / "src"), expected);
        EXPECT_FALSE(has_private_leftovers(dir.path()));

        std::vector<fs::path> places;
        // is_directory follows links, so links have to be excluded separately to keep only real
        // directories.
        for (const auto& e : fs::recursive_directory_iterator(dir / "src"))
            if (e.is_directory() && !e.is_symlink()) places.push_back(e.path());
        std::mt19937 rng(seed);
        std::vector<fs::path> pipes;
        // The pipes go in only after the clean copy has been checked, since a single one makes the
        // source refusable. The index in the name prevents clashes when two land in the same
        // directory. Directory iteration order is unspecified, so their places may vary between
        // file systems even for one seed.
        for (int i = 0; i < 3; ++i) {
            pipes.push_back(places[rng() % places.size()] / ("pipe" + std::to_string(i)));
            NEMBRA_ASSERT_OR_SKIP(os::make_fifo(pipes.back()));

        }
        fs::create_directory(dir / "dst2");
        auto refused = run_fs_op(FsOpCopy{{dir / "src"}, dir / "dst2", std::nullopt});
        ASSERT_TRUE(refused.finished);
        EXPECT_EQ(refused.summary.status, FsOpOverallStatus::Failed);
        ASSERT_FALSE(refused.summary.items[0].entries.empty());
        // Component by component, each in byte order: the order a tree is planned in.
        EXPECT_EQ(refused.summary.items[0].entries[0].error->path, *std::ranges::min_element(pipes));
        EXPECT_TRUE(fs::is_empty(dir / "dst2"));
    }
}

TEST(FsCopy, RefusalsCopyNothing) {
    TempDir dir;
    make_tree(dir / "one", {{"same", "1"}, {"inner/x", "2"}});
    make_tree(dir / "two", {{"same", "3"}});
    fs::create_directory(dir / "dst");
    // The link leads back to an ancestor of its own directory. Planning that followed it would
    // never reach the end of the tree.
    NEMBRA_ASSERT_OR_SKIP(os::make_symbolic_link(dir / "one", dir / "one" / "inner" / "loop", true));
    // `messages` and `statuses` run in parallel, one element per expected item of the summary. A
    // request without sources still yields one item, to carry its error. An empty message stands
    // for an item without an error, such as the unstarted source after a missing one.
    struct Case {
        FsOpCopy request;
        std::vector<const char*> messages;
        std::vector<FsOpItemStatus> statuses;
    } cases[] = {
        {{{}, dir / "dst", std::nullopt}, {"copy requires at least one source"}, {FsOpItemStatus::Failed}},
        {{{dir / "one", dir / "two"}, dir / "dst", std::string("n")},
         {"a custom copy name requires exactly one source", "a custom copy name requires exactly one source"},
         {FsOpItemStatus::Failed, FsOpItemStatus::Failed}},
        {{{dir / "one"}, dir / "dst", std::string("bad?")},
         {"the name contains characters Windows does not permit"},
         {FsOpItemStatus::Failed}},
        {{{dir / "one" / "same"}, dir / "one", std::nullopt},
         {"source and destination are the same path"},
         {FsOpItemStatus::Failed}},
        {{{dir / "one"}, dir / "one" / "inner", std::nullopt},
         {"cannot copy a directory into itself or one of its descendants"},
         {FsOpItemStatus::Failed}},
        {{{dir / "missing", dir / "two"}, dir / "dst", std::nullopt},
         {"the source does not exist", ""},
         {FsOpItemStatus::Failed, FsOpItemStatus::Unstarted}},
        {{{dir / "one" / "same", dir / "two" / "same"}, dir / "dst", std::nullopt},
         {"multiple sources map to the same destination",
          "multiple source names alias the same destination on this filesystem"},
         {FsOpItemStatus::Failed, FsOpItemStatus::Failed}},
        {{{dir / "one"}, dir / "one" / "same", std::nullopt},
         {"expected a real directory, not a file, link, or reparse point"},
         {FsOpItemStatus::Failed}},
    };
    // Taken once and compared after each case. The cases share one tree, which works only because
    // none of them may change it; the successful copy of the link therefore comes after the loop.
    const auto before = tree_of(dir.path());
    for (const auto& c : cases) {
        auto run = run_fs_op(c.request);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.summary.status, FsOpOverallStatus::Failed);
        // Must be an ASSERT: the loop below indexes the items by the expected count.
        ASSERT_EQ(run.summary.items.size(), c.statuses.size());
        for (std::size_t i = 0; i < c.statuses.size(); ++i) {
            EXPECT_EQ(run.summary.items[i].status, c.statuses[i]) << c.messages[i];
            EXPECT_EQ(error_text(run.summary.items[i]), c.messages[i]);
        }
        EXPECT_EQ(tree_of(dir.path()), before) << c.messages[0];
    }
    // A link to a directory inside its own tree is copied as a link, not refused.
    auto link = run_fs_op(FsOpCopy{{dir / "one" / "inner" / "loop"}, dir / "one" / "inner", std::string("loop2")});
    EXPECT_EQ(link.summary.status, FsOpOverallStatus::Complete);
    EXPECT_TRUE(fs::is_symlink(dir / "one" / "inner" / "loop2"));
}

TEST(FsCopy, CollisionsMergeAskAndStandingAnswers) {
    // `first` answers the first question and any later one gets Skip. Replace thus gives two
    // questions, with x replaced and y kept, while ReplaceAll settles y without a second question.
    struct Case {
        CollisionDecision first;
        std::size_t questions;
        std::map<std::string, std::string> x_y;  // what dst/d/x and dst/d/y end up holding
        FsOpItemStatus status;
    } cases[] = {
        {CollisionDecision::ReplaceAll, 1, {{"x", "file:new x"}, {"y", "file:new y"}}, FsOpItemStatus::Completed},
        {CollisionDecision::SkipAll, 1, {{"x", "file:old x"}, {"y", "file:old y"}}, FsOpItemStatus::Skipped},
        {CollisionDecision::Skip, 2, {{"x", "file:old x"}, {"y", "file:old y"}}, FsOpItemStatus::Skipped},
        {CollisionDecision::Replace, 2, {{"x", "file:new x"}, {"y", "file:old y"}}, FsOpItemStatus::Partial},
    };
    for (const auto& c : cases) {
        TempDir dir;
        make_tree(dir / "src" / "d", {{"x", "new x"}, {"y", "new y"}, {"z", "new z"}});
        make_tree(dir / "dst" / "d", {{"x", "old x"}, {"y", "old y"}});
        int asked = 0;
        auto run = run_fs_op(FsOpCopy{{dir / "src" / "d"}, dir / "dst", std::nullopt}, [&](const auto&) {
            return ++asked == 1 ? c.first : CollisionDecision::Skip;
        });
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.questions.size(), c.questions);
        // The two d directories merge without a question, so the first one asked concerns x, the
        // first colliding name inside them.
        EXPECT_EQ(run.questions[0].destination, dir / "dst" / "d" / "x");
        EXPECT_FALSE(run.questions[0].kinds_differ);
        // substr(5) drops the "file:" prefix of the expected values, as read_file returns the bare
        // content.
        EXPECT_EQ(read_file(dir / "dst" / "d" / "x"), c.x_y.at("x").substr(5));
        EXPECT_EQ(read_file(dir / "dst" / "d" / "y"), c.x_y.at("y").substr(5));
        EXPECT_EQ(read_file(dir / "dst" / "d" / "z"), "new z") << "a free name inside a merge is copied";
        // Skipping both x and y still leaves the item Partial, because z had a free name and was
        // copied.
        EXPECT_EQ(run.summary.items[0].status, c.status == FsOpItemStatus::Skipped ? FsOpItemStatus::Partial : c.status);
        EXPECT_FALSE(has_private_leftovers(dir.path()));
    }

    TempDir dir;  // kinds that differ
    make_tree(dir / "src", {{"d/inner", "1"}, {"f", "2"}});
    make_tree(dir / "dst", {{"d", "a file named d"}, {"f/sub", "a directory named f"}});
    // No answer function is given here, and both collisions end up skipped. Skipping d leaves out
    // its content as well, so d/inner raises no question and the skipped count stays at 2.
    auto run = run_fs_op(FsOpCopy{{dir / "src" / "d", dir / "src" / "f"}, dir / "dst", std::nullopt});
    ASSERT_EQ(run.questions.size(), 2u);
    EXPECT_TRUE(run.questions[0].kinds_differ);
    EXPECT_EQ(run.questions[0].source_kind, FsEntryKind::Directory);
    EXPECT_EQ(run.questions[0].destination_kind, FsEntryKind::File);
    EXPECT_EQ(run.questions[1].source_kind, FsEntryKind::File);
    EXPECT_EQ(run.questions[1].destination_kind, FsEntryKind::Directory);
    EXPECT_EQ(run.summary.status, FsOpOverallStatus::Complete);  // both skipped
    EXPECT_EQ(run.summary.skipped, 2u);
}

TEST(FsCollisionQuestion, LateAnswersAreIgnoredAndALostUiCancels) {
    DirectContext direct(FsOpKind::Copy);
    PlannedEntry occupying{{}, {1, 2, 3}, FsEntryKind::File};
    // Plays the user interface on a second thread, since ask_collision_decision waits on this one
    // until an answer arrives. The answer with id 0 is sent first: if ids were not compared,
    // Replace would be taken instead of SkipAll.
    std::thread ui([&] {
        auto first = direct.events.second.recv();
        auto* q = std::get_if<FsOpCollisionQuestion>(&*first);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->question_id, 1u);
        direct.decisions.first.send({0, CollisionDecision::Replace});  // an earlier question's answer
        direct.decisions.first.send({1, CollisionDecision::SkipAll});
    });
    auto answer = ask_collision_decision(direct.context, "/s", "/d", FsEntryKind::File, occupying);
    ui.join();
    EXPECT_EQ(answer.kind, CollisionAnswer::Kind::Skip);
    EXPECT_EQ(direct.context.standing_decision, StandingDecision::SkipAll);
    // No thread is left to answer now, so this call can return only by using the standing decision
    // stored by the previous one.
    auto again = ask_collision_decision(direct.context, "/s", "/d", FsEntryKind::File, occupying);
    EXPECT_EQ(again.kind, CollisionAnswer::Kind::Skip);
    EXPECT_EQ(direct.context.next_question_id, 2u) << "a standing answer sends no question";

    // Moving the sender into a local of the inner block destroys it at the closing brace, which
    // closes the channel. This context has no standing decision, so the question has to rely on
    // that channel and must end as cancelled instead of waiting forever.
    DirectContext lost(FsOpKind::Copy);
    { auto gone = std::move(lost.decisions.first); }
    auto cancelled = ask_collision_decision(lost.context, "/s", "/d", FsEntryKind::File, occupying);
    EXPECT_EQ(cancelled.kind, CollisionAnswer::Kind::Cancelled);
    // Both the shared flag and the context's own mark must be set, so that the rest of the
    // operation stops too and not just this question.
    EXPECT_TRUE(lost.cancel->load());
    EXPECT_TRUE(lost.context.cancelled);
}

}  // namespace
}  // namespace nembra::core

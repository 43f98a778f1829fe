#include <gtest/gtest.h>

#include <atomic>

#include "core/src/background_waker.hpp"
#include "core/src/fs_ops/fs_delete.hpp"
#include "core/src/fs_ops/fs_entries.hpp"
#include "core/src/fs_ops/fs_leftovers.hpp"
#include "core/tests/fs_ops/fs_op_fixture.hpp"
#include "platform/testing/fifos.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

using namespace testing;

// A tree with a link to a directory that stays, and a loose file beside it.
void make_victim_and_kept(const TempDir& dir) {
    make_tree(dir / "victim", {{"b/x", "1"}, {"a", "2"}, {"B", "3"}});
    make_tree(dir / "kept", {{"inner", "keep me"}});
    EXPECT_TRUE(platform::test_support::make_symbolic_link(dir / "kept", dir / "victim" / "link-to-kept", true));
    make_tree(dir.path(), {{"loose", "4"}});
}

TEST(FsDelete, DeletesTreesBottomUpAndLinksAsLinks) {
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::symbolic_links_available());
    TempDir dir;
    make_victim_and_kept(dir);

    auto run = run_fs_op(FsOpDelete{{dir / "victim", dir / "loose"}});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.summary.status, FsOpOverallStatus::Complete);
    ASSERT_EQ(run.summary.items.size(), 2u);
    EXPECT_EQ(run.summary.items[0].entries_total, 6u);
    EXPECT_EQ(run.summary.items[0].entries_completed, 6u);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"kept"});
    EXPECT_EQ(read_file(dir / "kept" / "inner"), "keep me");

    const auto& last = std::get<FsOpProgress>(run.events[run.events.size() - 2]);
    EXPECT_EQ(last.entries_total, 7u);
    EXPECT_FALSE(last.destination);
}

TEST(FsDelete, ChildrenGoInByteOrderAndDirectoriesAfterTheirContents) {
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::symbolic_links_available());
    TempDir dir;
    make_victim_and_kept(dir);
    // Each entry's report shows the order.
    auto run = run_fs_op_unthrottled(FsOpDelete{{dir / "victim", dir / "loose"}}, {});
    ASSERT_TRUE(run.finished);
    std::vector<std::string> deleted;
    for (const auto& e : run.events)
        if (auto* p = std::get_if<FsOpProgress>(&e); p && p->phase == FsOpPhase::Deleting)
            deleted.push_back(fs::relative(*p->source, dir.path()).string());
    EXPECT_EQ(deleted, (std::vector<std::string>{"victim/B", "victim/a", "victim/b/x", "victim/b",
                                                 "victim/link-to-kept", "victim", "loose"}));
}

// A large tree is reported a few times a second, not once per entry in each pass, and every
// event delivered wakes the run loop.
TEST(FsDelete, ProgressIsThrottledAndWakesTheLoop) {
    TempDir dir;
    std::map<std::string, std::string> files;
    for (int i = 0; i < 400; ++i) files["d" + std::to_string(i % 8) + "/f" + std::to_string(i)] = "x";
    make_tree(dir / "t", files);
    auto waker = platform::Wakeup::create();
    ASSERT_TRUE(waker.has_value());
    set_background_waker(*waker);
    (void)(*waker)->drain();

    auto run = run_fs_op(FsOpDelete{{dir / "t"}});
    const bool woken = (*waker)->drain();
    set_background_waker(nullptr);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.summary.status, FsOpOverallStatus::Complete);
    EXPECT_FALSE(fs::exists(dir / "t"));
    std::size_t planning = 0, deleting = 0;
    for (const auto& e : run.events)
        if (auto* p = std::get_if<FsOpProgress>(&e)) ++(p->phase == FsOpPhase::Planning ? planning : deleting);
    // 409 entries each way; one report at the start of a pass and then at most one per interval.
    EXPECT_LT(planning, 100u);
    EXPECT_LT(deleting, 100u);
    EXPECT_GE(deleting, 1u);
    EXPECT_TRUE(woken);
}

TEST(FsDelete, ValidationRefusesTheWholeRequest) {
    TempDir dir;
    make_tree(dir / "d", {{"f", "1"}});
    make_tree(dir.path(), {{"g", "2"}});
    struct Case {
        std::vector<fs::path> paths;
        std::vector<FsOpItemStatus> statuses;
        std::vector<const char*> messages;  // "" where no error
    } cases[] = {
        {{dir / "d", dir / "d" / "f"},
         {FsOpItemStatus::Failed, FsOpItemStatus::Failed},
         {"delete sources overlap", "delete sources overlap"}},
        {{dir / "g", dir / "g"}, {FsOpItemStatus::Failed, FsOpItemStatus::Failed}, {"delete sources overlap", "delete sources overlap"}},
        {{dir / "g", dir / "missing", dir / "d"},
         {FsOpItemStatus::Unstarted, FsOpItemStatus::Failed, FsOpItemStatus::Unstarted},
         {"", "the delete source does not exist", ""}},
        {{}, {FsOpItemStatus::Failed}, {"delete requires at least one path"}},
    };
    for (const auto& c : cases) {
        auto run = run_fs_op(FsOpDelete{c.paths});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.summary.status, FsOpOverallStatus::Failed);
        ASSERT_EQ(run.summary.items.size(), c.statuses.size());
        for (std::size_t i = 0; i < c.statuses.size(); ++i) {
            EXPECT_EQ(run.summary.items[i].status, c.statuses[i]) << i;
            EXPECT_EQ(error_text(run.summary.items[i]), c.messages[i]) << i;
        }
    }
    auto overlap = run_fs_op(FsOpDelete{{dir / "d", dir / "d" / "f"}});
    EXPECT_EQ(overlap.summary.items[0].entries[0].error->other_path, dir / "d" / "f");
    EXPECT_EQ(overlap.summary.items[1].entries[0].error->other_path, dir / "d");
    auto none = run_fs_op(FsOpDelete{{}});
    EXPECT_FALSE(none.summary.items[0].entries[0].error->path);
    EXPECT_EQ(tree_of(dir.path()), (std::map<std::string, std::string>{{"d", "dir"}, {"d/f", "file:1"}, {"g", "file:2"}}));
}

// What is left of the tree goes back under its name; where that name was taken meanwhile it
// is kept privately, and the next start names it rather than removing it.
TEST(FsDelete, AnEntrySwappedAfterPlanningIsKept) {
    for (const bool name_taken : {false, true}) {
        TempDir dir;
        make_tree(dir / "t", {{"a", "1"}, {"b", "2"}});
        DirectContext direct(FsOpKind::Delete);
        auto plan = plan_delete(dir / "t", *capture_ancestor_chain(dir / "t"), direct.context);
        ASSERT_TRUE(plan);
        fs::remove(dir / "t" / "a");
        make_tree(dir / "t", {{"a", "replacement"}});
        direct.context.faults.after_step = [&](std::string_view step) {
            if (name_taken && step == "entry hidden") make_tree(dir / "t", {{"new", "mine"}});
        };

        auto tally = execute_delete(direct.context, *plan);
        EXPECT_EQ(tally.entries_completed, 1u);  // b
        EXPECT_EQ(tally.entries_failed, 2u);     // a, then t is not empty
        ASSERT_EQ(tally.entries.size(), name_taken ? 3u : 2u);
        EXPECT_EQ(tally.entries[0].error->message, "the delete source identity or type changed after planning");
        EXPECT_EQ(tally.entries[0].path, dir / "t" / "a");
        EXPECT_EQ(tally.entries[1].path, dir / "t");
        if (!name_taken) {
            EXPECT_EQ(tree_of(dir / "t"), (std::map<std::string, std::string>{{"a", "file:replacement"}}));
            EXPECT_FALSE(has_private_leftovers(dir.path()));
            continue;
        }
        EXPECT_EQ(tally.entries[2].error->kind, FsOpErrorKind::RollbackFailed);
        EXPECT_EQ(tally.forced_status, FsOpItemStatus::Partial);
        EXPECT_EQ(tree_of(dir / "t"), (std::map<std::string, std::string>{{"new", "file:mine"}}));
        auto notices = recover_private_leftovers(dir.path());
        ASSERT_EQ(notices.size(), 1u);
        const fs::path kept = tally.entries[2].error->other_path.value_or(fs::path{});
        EXPECT_NE(notices[0].find(kept.string()), std::string::npos) << notices[0];
        EXPECT_EQ(read_file(kept / "a"), "replacement");
    }
}

// The tree leaves its name before its first entry goes: a folder put under the name meanwhile
// is not the tree, and is left alone while the tree goes whole.
TEST(FsDelete, AFolderMadeUnderTheNameMidwayIsLeftAlone) {
    TempDir dir;
    make_tree(dir / "t", {{"a", "1"}, {"sub/x", "2"}, {"z", "3"}});
    DirectContext direct(FsOpKind::Delete);
    auto plan = plan_delete(dir / "t", *capture_ancestor_chain(dir / "t"), direct.context);
    ASSERT_TRUE(plan);
    bool made = false;
    direct.context.faults.after_step = [&](std::string_view step) {
        if (step != "entry removed" || made) return;
        made = true;
        EXPECT_FALSE(fs::exists(dir / "t"));
        make_tree(dir / "t", {{"new", "mine"}});
    };

    auto tally = execute_delete(direct.context, *plan);
    EXPECT_EQ(tally.entries_completed, 5u);
    EXPECT_EQ(tally.entries_failed, 0u);
    EXPECT_EQ(tree_of(dir / "t"), (std::map<std::string, std::string>{{"new", "file:mine"}}));
    EXPECT_FALSE(has_private_leftovers(dir.path()));
}

TEST(FsDelete, CancellationKeepsWhatIsLeftAndCountsItUnstarted) {
    TempDir dir;
    std::map<std::string, std::string> files;
    for (int i = 0; i < 20; ++i) files["sub/f" + std::to_string(100 + i)] = "x";
    make_tree(dir / "t", files);

    DirectContext planning(FsOpKind::Delete);
    planning.cancel->store(true);
    auto cancelled_plan = plan_delete(dir / "t", *capture_ancestor_chain(dir / "t"), planning.context);
    ASSERT_FALSE(cancelled_plan);
    EXPECT_EQ(cancelled_plan.error().message, "delete planning cancelled");

    // Cancel once the fifth entry is reported as being deleted. A channel of one event keeps the
    // worker within a step of what the test has read, so it cannot finish first.
    int deleting = 0;
    auto run = run_fs_op_unthrottled(
        FsOpDelete{{dir / "t"}},
        [&](const FsOpEvent& e, const FsOpCancelFlag& cancel) {
            if (auto* p = std::get_if<FsOpProgress>(&e); p && p->phase == FsOpPhase::Deleting && ++deleting == 5)
                cancel->store(true);
        },
        1);
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(run.summary.cancelled);
    const auto& item = run.summary.items[0];
    EXPECT_EQ(item.entries_total, 22u);
    EXPECT_EQ(item.entries_completed + item.entries_unstarted, 22u);
    EXPECT_GE(item.entries_completed, 4u);
    EXPECT_EQ(item.status, FsOpItemStatus::Partial);
    EXPECT_TRUE(fs::is_directory(dir / "t" / "sub")) << "parents of cancelled subtrees stay";
    EXPECT_EQ(names_in(dir / "t" / "sub").size(), 22u - item.entries_completed - 2);
    EXPECT_FALSE(has_private_leftovers(dir.path()));
}

// A tree large enough to be deleted side by side: 6 directories of 30 files, a deep chain, a
// link out of the tree, a fifo and a name with a line break. Returns the total of its entries.
std::uint64_t make_wide_tree(const fs::path& root, const fs::path& outside) {
    std::map<std::string, std::string> files;
    for (int d = 0; d < 6; ++d)
        for (int f = 0; f < 30; ++f) files["d" + std::to_string(d) + "/f" + std::to_string(100 + f)] = "x";
    files["deep/1/2/3/4/5/6/7/leaf"] = "leaf";
    files["line\nbreak"] = "n";
    make_tree(root, files);
    make_tree(outside, {{"kept", "keep me"}});
    // Where either cannot be made the fixture skips.
    (void)platform::test_support::make_symbolic_link(outside, root / "d3" / "out", true);
    (void)platform::test_support::make_fifo(root / "d4" / "pipe");

    return 1 + 6 * 31 + 9 + 1 + 2;
}

// The wide tree planned for deletion.
struct WideDelete : ::testing::Test {
    TempDir dir;
    const std::uint64_t total = make_wide_tree(dir / "t", dir / "outside");
    void SetUp() override {
        NEMBRA_ASSERT_OR_SKIP(platform::test_support::symbolic_links_available());
        ASSERT_TRUE(fs::is_symlink(dir / "t" / "d3" / "out"));
        if (!fs::exists(fs::symlink_status(dir / "t" / "d4" / "pipe"))) GTEST_SKIP() << "this system makes no FIFOs";
    }
    DirectContext direct{FsOpKind::Delete};
    std::expected<FsPlanNode, FsOpError> plan = plan_delete(dir / "t", *capture_ancestor_chain(dir / "t"), direct.context);
};

// Failures on different workers are told in name order, each failed entry's directories fail as
// not empty, the rest goes whatever runs beside it, and nothing is followed out of the tree.
TEST_F(WideDelete, GoesWholeAndTellsItsFailuresInNameOrder) {
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->entries, total);
    for (const char* swapped : {"d5/f129", "d1/f100", "deep/1/2/3/4/5/6/7/leaf"}) {
        fs::remove(dir / "t" / swapped);
        make_tree(dir / "t", {{swapped, "replacement"}});
    }
    direct.context.entries_done = 0;  // as the worker does between the passes

    auto tally = execute_delete(direct.context, *plan);
    const std::vector<std::string> failed{"d1/f100", "d1", "d5/f129", "d5",
                                          "deep/1/2/3/4/5/6/7/leaf", "deep/1/2/3/4/5/6/7", "deep/1/2/3/4/5/6",
                                          "deep/1/2/3/4/5", "deep/1/2/3/4", "deep/1/2/3", "deep/1/2", "deep/1",
                                          "deep", ""};
    std::vector<std::string> told;
    for (const auto& e : tally.entries) told.push_back(fs::relative(e.path, dir / "t").lexically_normal().string());
    for (auto& t : told)
        if (t == ".") t.clear();
    EXPECT_EQ(told, failed);
    EXPECT_EQ(tally.entries_failed, failed.size());
    EXPECT_EQ(tally.entries_completed, total - failed.size());
    EXPECT_EQ(tally.entries_total, total);
    EXPECT_EQ(direct.context.entries_done, total - failed.size());
    EXPECT_FALSE(direct.context.cancelled);
    EXPECT_EQ(tree_of(dir / "t"), (std::map<std::string, std::string>{
                                      {"d1", "dir"}, {"d1/f100", "file:replacement"}, {"d5", "dir"},
                                      {"d5/f129", "file:replacement"}, {"deep", "dir"}, {"deep/1", "dir"},
                                      {"deep/1/2", "dir"}, {"deep/1/2/3", "dir"}, {"deep/1/2/3/4", "dir"},
                                      {"deep/1/2/3/4/5", "dir"}, {"deep/1/2/3/4/5/6", "dir"},
                                      {"deep/1/2/3/4/5/6/7", "dir"},
                                      {"deep/1/2/3/4/5/6/7/leaf", "file:replacement"}}));
    EXPECT_EQ(tree_of(dir / "outside"), (std::map<std::string, std::string>{{"kept", "file:keep me"}}));
    EXPECT_FALSE(has_private_leftovers(dir.path()));
}

// Cancelled while its entries go side by side: what was deleted stays deleted, everything else
// is counted unstarted and still there, and no private directory is left.
TEST_F(WideDelete, CancelledMidwayKeepsTheRest) {
    ASSERT_TRUE(plan);
    std::atomic<int> removed = 0;
    direct.context.faults.after_step = [&](std::string_view step) {
        if (step == "entry removed" && ++removed == 20) direct.cancel->store(true);
    };

    auto tally = execute_delete(direct.context, *plan);
    EXPECT_TRUE(direct.context.cancelled);
    EXPECT_EQ(tally.entries_failed, 0u);
    EXPECT_EQ(tally.entries_completed, static_cast<std::uint64_t>(removed.load()));
    EXPECT_GE(tally.entries_completed, 20u);
    EXPECT_LT(tally.entries_completed, total - 10);
    EXPECT_EQ(tally.entries_total, total);
    EXPECT_EQ(tally.entries_completed + tally.entries_unstarted, total);
    std::uint64_t left = 0;  // the fifo may be left: counted, not read
    for (auto it = fs::recursive_directory_iterator(dir / "t"); it != fs::recursive_directory_iterator(); ++it) ++left;
    EXPECT_EQ(left + tally.entries_completed, total - 1);
    EXPECT_EQ(tree_of(dir / "outside"), (std::map<std::string, std::string>{{"kept", "file:keep me"}}));
    EXPECT_FALSE(has_private_leftovers(dir.path()));
}

}  // namespace
}  // namespace nembra::core

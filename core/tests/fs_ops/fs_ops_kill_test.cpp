// File operations killed between any two of their steps: the names the user sees hold the whole
// old or the whole new entries, and once the directory has been settled (as the next start and
// the next operation there do) nothing private is left and nothing was lost.

#include <gtest/gtest.h>

#include "core/src/fs_ops/fs_leftovers.hpp"
#include "core/src/save_backup.hpp"
#include "platform/src/dir_entries.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/testing/child_processes.hpp"
#include "platform/testing/unsupported.hpp"
#include "core/tests/fs_ops/fs_op_fixture.hpp"

namespace nembra::core {
namespace {

using namespace testing;
namespace os = platform::test_support;

// What the user sees in a directory: every entry but our private ones.
std::map<std::string, std::string> shown(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& [name, what] : tree_of(dir))
        if (!name.starts_with(".nembra-") && name.find("/.nembra-") == std::string::npos) out[name] = what;
    return out;
}

// Runs `request` in a child that kills itself after the `occurrence`-th `step`; whether it died there.
bool killed_at(const FsOpRequest& request, const std::string& step, int occurrence, bool refuse_exchange) {
    auto end = os::run_child([&] {
        DirectContext direct(fs_op_request_kind(request));
        direct.context.standing_decision = StandingDecision::ReplaceAll;
        direct.context.faults.refuse_exchange = refuse_exchange;
        int seen = 0;
        direct.context.faults.after_step = [&](std::string_view at) {
            if (at == step && ++seen == occurrence) os::kill_this_process();
        };
        (void)execute_fs_operation(direct.context, request);
        return 0;
    });
    return end && end->signalled();
}

struct Path {
    const char* what;
    bool refuse_exchange;
    std::vector<std::string> steps;
    // The directory before, the request, the directory after it.
    std::map<std::string, std::string> before;
    std::function<FsOpRequest(const fs::path& dir)> request;
    std::map<std::string, std::string> after;
    // The name the operation writes, which must never stand empty (where the file system swaps).
    std::string destination;
};

const std::map<std::string, std::string> kTree{{"a", "file:A"}, {"t", "dir"}, {"t/x", "file:X"}, {"t/y", "file:Y"}};

std::vector<Path> paths() {
    const auto rename_a = [](const fs::path& dir) -> FsOpRequest { return FsOpRename{dir / "a", "b"}; };
    const auto copy_in = [](const fs::path& dir) -> FsOpRequest {
        return FsOpCopy{{dir / "in" / "t"}, dir, std::nullopt};
    };
    std::map<std::string, std::string> with_b{{"a", "file:A"}, {"b", "dir"}, {"b/old", "file:OLD"}};
    std::map<std::string, std::string> copy_before{{"in", "dir"}, {"in/t", "dir"}, {"in/t/new", "file:NEW"}};
    std::map<std::string, std::string> copy_over = copy_before;
    copy_over["t"] = "file:OLD";  // a file: a directory copied onto a directory merges into it
    std::map<std::string, std::string> copied = copy_before;
    copied["t"] = "dir";
    copied["t/new"] = "file:NEW";
    return {
        {"rename", false, {"recorded", "source hidden", "renamed"}, {{"a", "file:A"}}, rename_a, {{"b", "file:A"}}, ""},
        {"rename over a directory",
         false,
         {"recorded", "source hidden", "exchanged", "replaced entry removed"},
         with_b,
         rename_a,
         {{"b", "file:A"}},
         "b"},
        {"rename over a directory, no swap",
         true,
         {"recorded", "source hidden", "destination hidden", "renamed"},
         with_b,
         rename_a,
         {{"b", "file:A"}},
         ""},
        {"delete", false, {"entry hidden", "entry removed"}, kTree, [](const fs::path& dir) -> FsOpRequest {
             return FsOpDelete{{dir / "t"}};
         }, {{"a", "file:A"}}, "t"},
        {"copy", false, {"staged", "committed"}, copy_before, copy_in, copied, ""},
        {"copy over a file", false, {"staged", "exchanged", "replaced entry removed"}, copy_over, copy_in, copied,
         "t"},
        {"copy over a file, no swap",
         true,
         {"staged", "destination hidden", "committed"},
         copy_over,
         copy_in,
         copied,
         ""},
    };
}

void make(const fs::path& dir, const std::map<std::string, std::string>& entries) {
    for (const auto& [name, what] : entries) {
        if (what == "dir")
            fs::create_directories(dir / name);
        else
            make_tree(dir, {{name, what.substr(5)}});
    }
}

std::map<std::string, std::string> under(const std::map<std::string, std::string>& tree, const std::string& name) {
    std::map<std::string, std::string> out;
    for (const auto& [path, what] : tree)
        if (path == name || path.starts_with(name + "/")) out[path] = what;
    return out;
}

TEST(FsOpsKilled, BetweenEveryTwoStepsTheNamesAreWholeAndSettlingLeavesNothing) {
    NEMBRA_ASSERT_OR_SKIP(os::can_start_children());
    for (const Path& path : paths()) {
        for (const std::string& step : path.steps) {
            const std::string context = std::string(path.what) + ", killed after " + step;
            TempDir dir;
            make(dir.path(), path.before);
            ASSERT_TRUE(killed_at(path.request(dir.path()), step, 1, path.refuse_exchange)) << context;
            const auto now = shown(dir.path());
            if (!path.destination.empty()) {
                const auto at = under(now, path.destination);
                EXPECT_TRUE(at == under(path.before, path.destination) || at == under(path.after, path.destination))
                    << context << ": the destination name is never empty or partial";
            }

            EXPECT_EQ(recover_private_leftovers(dir.path()), std::vector<std::string>{}) << context;
            const auto settled = shown(dir.path());
            EXPECT_TRUE(settled == path.before || settled == path.after) << context;
            EXPECT_FALSE(has_private_leftovers(dir.path())) << context;
        }
    }
}

// However far a delete of a tree got, the tree is whole under its name or gone from it.
TEST(FsOpsKilled, ADeleteLeavesTheTreeWholeOrGone) {
    NEMBRA_ASSERT_OR_SKIP(os::can_start_children());
    const std::map<std::string, std::string> before{{"keep", "file:K"},  {"t", "dir"},          {"t/x", "file:X"},
                                                    {"t/y", "file:Y"},   {"t/sub", "dir"},      {"t/sub/z", "file:Z"},
                                                    {"t/sub/w", "file:W"}, {"t/sub/deep", "dir"}, {"t/sub/deep/v", "file:V"}};
    const std::map<std::string, std::string> gone{{"keep", "file:K"}};
    for (const auto& [step, occurrence] : std::vector<std::pair<const char*, int>>{
             {"entry hidden", 1}, {"entry removed", 1}, {"entry removed", 3}, {"entry removed", 7}}) {
        const std::string context = std::string(step) + " #" + std::to_string(occurrence);
        TempDir dir;
        make(dir.path(), before);
        ASSERT_TRUE(killed_at(FsOpDelete{{dir / "t"}}, step, occurrence, false)) << context;
        const auto now = shown(dir.path());
        EXPECT_TRUE(now == before || now == gone) << context;
        EXPECT_EQ(recover_private_leftovers(dir.path()), std::vector<std::string>{}) << context;
        EXPECT_EQ(shown(dir.path()), gone) << context;
        EXPECT_FALSE(has_private_leftovers(dir.path())) << context;
    }
}

// Private entries deep inside a tree (a copy merged into a folder, a delete down in a subfolder)
// are settled by the next start from the operation's record, wherever they are; the record goes.
TEST(FsOpsKilled, ALeftoverInsideASubfolderIsSettledByTheNextStart) {
    NEMBRA_ASSERT_OR_SKIP(os::can_start_children());
    struct Case {
        const char* what;
        const char* step;
        std::map<std::string, std::string> before;
        std::function<FsOpRequest(const fs::path&)> request;
        std::map<std::string, std::string> after;
    };
    const std::vector<Case> cases{
        {"a copy merged into a folder",
         "staged",
         {{"in", "dir"}, {"in/t", "dir"}, {"in/t/new", "file:NEW"}, {"t", "dir"}, {"t/old", "file:OLD"}},
         [](const fs::path& dir) -> FsOpRequest { return FsOpCopy{{dir / "in" / "t"}, dir, std::nullopt}; },
         {{"in", "dir"}, {"in/t", "dir"}, {"in/t/new", "file:NEW"}, {"t", "dir"}, {"t/old", "file:OLD"}}},
        {"a delete in a subfolder",
         "entry removed",
         {{"a", "dir"}, {"a/b", "dir"}, {"a/b/t", "dir"}, {"a/b/t/x", "file:X"}, {"a/b/t/y", "file:Y"}},
         [](const fs::path& dir) -> FsOpRequest { return FsOpDelete{{dir / "a" / "b" / "t"}}; },
         {{"a", "dir"}, {"a/b", "dir"}}},
    };
    for (const Case& c : cases) {
        TempDir dir, journal;
        make(dir.path(), c.before);
        set_save_backup_journal(journal.path());
        const bool killed = killed_at(c.request(dir.path()), c.step, 1, false);
        set_save_backup_journal(std::nullopt);
        ASSERT_TRUE(killed) << c.what;
        ASSERT_TRUE(has_private_leftovers(dir.path())) << c.what;
        // Where the next start begins finds nothing: the leftover is further down.
        EXPECT_EQ(recover_private_leftovers(dir.path()), std::vector<std::string>{}) << c.what;
        ASSERT_TRUE(has_private_leftovers(dir.path())) << c.what;

        EXPECT_EQ(recover_recorded_private_leftovers(journal.path()), std::vector<std::string>{}) << c.what;
        EXPECT_FALSE(has_private_leftovers(dir.path())) << c.what;
        EXPECT_EQ(shown(dir.path()), c.after) << c.what;
        EXPECT_TRUE(fs::is_empty(journal.path())) << c.what;
    }
}

TEST(FsOpsLeftovers, OnlyOurOwnOfGoneProcessesAreTouched) {
    TempDir dir;
    make(dir.path(), {{"a", "file:A"}});
    // A live process's rename in progress, names that only look like ours, and a hidden source
    // whose name is taken again meanwhile.
    const auto gone_pid = os::ended_process_id();
    NEMBRA_ASSERT_OR_SKIP(gone_pid);
    const long gone = *gone_pid;
    ASSERT_TRUE(killed_at(FsOpRename{dir / "a", "b"}, "source hidden", 1, false));
    make(dir.path(), {{"a", "file:NEW A"}});
    // Live: its writer holds it locked (here, this process).
    const std::string live = ".nembra-fs-op-" + std::to_string(os::parent_process_id()) + "-1";
    fs::create_directories(dir / live / "payload");
    auto held = platform::open_directory_nofollow(dir / live);
    ASSERT_TRUE(held);
    ASSERT_TRUE(platform::try_lock_exclusive(held->get()));
    fs::create_directories(dir / (".nembra-fs-op-" + std::to_string(gone) + "-x"));
    make(dir.path(), {{".nembra-rename-" + std::to_string(gone) + "-3", "file:ORPHAN"}});

    auto notices = recover_private_leftovers(dir.path());
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0].find("because " + (dir / "a").string() + " is taken"), std::string::npos) << notices[0];
    EXPECT_NE(notices[1].find("its name before is not known"), std::string::npos) << notices[1];
    EXPECT_EQ(shown(dir.path()), (std::map<std::string, std::string>{{"a", "file:NEW A"}}));
    EXPECT_TRUE(fs::exists(dir / live / "payload"));
    EXPECT_TRUE(fs::exists(dir / (".nembra-fs-op-" + std::to_string(gone) + "-x")));
    // Named again until the user frees the name; then the original goes back.
    EXPECT_EQ(recover_private_leftovers(dir.path()), notices);
    fs::rename(dir / "a", dir / "a2");
    EXPECT_EQ(recover_private_leftovers(dir.path()).size(), 1u);
    EXPECT_EQ(read_file(dir / "a"), "A");
}

}  // namespace
}  // namespace nembra::core

namespace nembra::core {
namespace {

// The operation a kill campaign (tests/kill/kill-campaign) kills: NEMBRA_KILL_OP is delete
// (WORK/tree), copy (WORK/src/tree into WORK/dst) or replace (the same, over a WORK/dst/tree),
// its records kept in NEMBRA_KILL_JOURNAL as the editor keeps them; NEMBRA_KILL_STEP and
// NEMBRA_KILL_AT kill it after that step's n-th time.
TEST(FsOpKillChild, DISABLED_Run) {
    const char* op = std::getenv("NEMBRA_KILL_OP");
    const char* work = std::getenv("NEMBRA_KILL_WORK");
    ASSERT_TRUE(op && work);
    if (const char* journal = std::getenv("NEMBRA_KILL_JOURNAL")) set_save_backup_journal(fs::path(journal));
    const fs::path dir(work);
    const FsOpRequest request = std::string_view(op) == "delete"
                                    ? FsOpRequest(FsOpDelete{{dir / "tree"}})
                                    : FsOpRequest(FsOpCopy{{dir / "src" / "tree"}, dir / "dst", std::nullopt});
    DirectContext direct(fs_op_request_kind(request));
    direct.context.standing_decision = StandingDecision::ReplaceAll;
    const char* step = std::getenv("NEMBRA_KILL_STEP");
    const int at = std::getenv("NEMBRA_KILL_AT") ? std::atoi(std::getenv("NEMBRA_KILL_AT")) : 1;
    int seen = 0;
    direct.context.faults.after_step = [&](std::string_view now) {
        if (step && now == step && ++seen == at) os::kill_this_process();

    };
    // The campaign's clock for kills at random moments starts here.
    if (const char* ready = std::getenv("NEMBRA_KILL_READY")) std::ofstream{ready};
    auto summary = execute_fs_operation(direct.context, request);
    for (const auto& item : summary.items) EXPECT_EQ(item.status, FsOpItemStatus::Completed);
}

}  // namespace
}  // namespace nembra::core

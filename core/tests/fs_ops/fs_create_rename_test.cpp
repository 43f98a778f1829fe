/*
 * Runs the create and rename operations on real files in temporary directories and compares the
 * reported outcome with what is left on disk. The tests built on run_fs_op look at a whole
 * operation: its events, the collision questions it asked and its final summary. PlannedRename
 * instead splits a rename in two, so that a test can plan it, alter the directory, and only then
 * call execute_rename.
 */
#include <gtest/gtest.h>

#include "core/src/fs_ops/fs_entries.hpp"
#include "core/src/fs_ops/fs_rename.hpp"
#include "core/tests/fs_ops/fs_op_fixture.hpp"
#include "platform/testing/file_modes.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

using namespace testing;

// Keeps the phases in arrival order and drops other events. An empty result means the operation
// stopped before it reported any progress.
std::vector<FsOpPhase> progress_phases(const OpRun& run) {
    std::vector<FsOpPhase> out;
    for (const auto& e : run.events)
        if (auto* p = std::get_if<FsOpProgress>(&e)) out.push_back(p->phase);
    return out;
}

TEST(FsCreate, CreatesFilesAndDirectoriesAndRefusesWithoutTouchingTheDisk) {
    TempDir dir;
    make_tree(dir.path(), {{"taken", "keep"}, {"file", "x"}});
    // The link's target does not exist. A check that followed links would find the name free, so
    // the row expecting a refusal proves that the link itself occupies it.
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link("nowhere", dir / "link"));
    // The target is a real directory, so the dirlink row would be accepted if the parent were
    // checked through the link.
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(dir.path(), dir / "dirlink", true));

    // A colon is refused in two ways: a:b has a single letter before it, like a drive prefix, and
    // fails the one-component rule, while ab:c fails on the forbidden character.
    struct Case {
        fs::path parent;
        std::string name;
        std::uint8_t kind;
        const char* refusal;  // nullptr: created
        bool error_has_path;
    } cases[] = {
        {dir.path(), "new.txt", 0, nullptr, false},
        {dir.path(), "newdir", 1, nullptr, false},
        {dir.path(), "taken", 0, "the destination already exists", true},
        {dir.path(), "link", 1, "the destination already exists", true},
        {dir.path(), "CON", 0, "the name is reserved by Windows", false},
        {dir.path(), "a:b", 0, "the name must be one non-empty path component other than '.' or '..'", false},
        {dir.path(), "ab:c", 0, "the name contains characters Windows does not permit", false},
        {dir / "file", "x", 0, "expected a real directory, not a file, link, or reparse point", true},
        {dir / "dirlink", "x", 0, "expected a real directory, not a file, link, or reparse point", true},
    };
    for (const auto& c : cases) {
        // Taken anew for each row, because the rows share one directory: when the taken row runs,
        // new.txt and newdir are already there.
        auto before = tree_of(dir.path());
        auto run = run_fs_op(FsOpCreate{c.parent, c.name, c.kind});
        ASSERT_TRUE(run.finished);
        ASSERT_EQ(run.summary.items.size(), 1u);
        const auto& item = run.summary.items[0];
        EXPECT_EQ(item.destination, c.parent / c.name);
        EXPECT_FALSE(item.source);
        if (!c.refusal) {
            EXPECT_EQ(run.summary.status, FsOpOverallStatus::Complete) << c.name;
            EXPECT_EQ(progress_phases(run), std::vector<FsOpPhase>{FsOpPhase::Creating});
            EXPECT_EQ(c.kind ? fs::is_directory(c.parent / c.name) : fs::is_regular_file(c.parent / c.name), true);
            continue;
        }
        EXPECT_EQ(run.summary.status, FsOpOverallStatus::Failed) << c.name;
        ASSERT_EQ(item.entries.size(), 1u);
        ASSERT_TRUE(item.entries[0].error);
        EXPECT_EQ(item.entries[0].error->message, c.refusal) << c.name;
        EXPECT_EQ(item.entries[0].error->path.has_value(), c.error_has_path) << c.name;
        EXPECT_TRUE(progress_phases(run).empty());
        EXPECT_EQ(tree_of(dir.path()), before) << c.name;
    }
    EXPECT_EQ(read_file(dir / "taken"), "keep");
    const auto mode = platform::test_support::permission_bits(dir / "newdir");
    NEMBRA_ASSERT_OR_SKIP(mode);
    // With a umask of 022 this expects 0777 & ~022 = 0755, the mode an ordinary mkdir gives, not
    // an owner-only 0700.
    EXPECT_EQ(*mode & 0777, 0777u & ~platform::process_umask()) << "a created directory is not private";

}

TEST(FsCreate, CancelledBeforeStartingIsUnstarted) {
    TempDir dir;
    auto run = run_fs_op(FsOpCreate{dir.path(), "x", 0}, {}, [](const FsOpEvent& e, FsOpHandle& h) {
        if (std::holds_alternative<FsOpStarted>(e)) cancel_fs_operation(h);
    });
    // The flag may arrive before or after the progress report: either way nothing is created
    // once it is seen, or the one entry was created before it.
    ASSERT_TRUE(run.finished);
    if (run.summary.status == FsOpOverallStatus::Cancelled) {
        EXPECT_EQ(run.summary.items[0].status, FsOpItemStatus::Unstarted);
        EXPECT_FALSE(fs::exists(dir / "x"));
    }
    // Here the flag is raised before the call, so the result no longer depends on timing and can
    // be asserted without a condition.
    DirectContext direct(FsOpKind::Create);
    direct.cancel->store(true);
    auto summary = execute_fs_operation(direct.context, FsOpCreate{dir.path(), "y", 0});
    EXPECT_EQ(summary.status, FsOpOverallStatus::Cancelled);
    EXPECT_EQ(summary.items[0].status, FsOpItemStatus::Unstarted);
    EXPECT_FALSE(fs::exists(dir / "y"));
}

TEST(FsRename, RenamesAndAsksAboutAnOccupiedName) {
    TempDir dir;
    make_tree(dir.path(), {{"a", "A"}, {"b", "B"}, {"c", "C"}});
    struct Case {
        CollisionDecision answer;
        FsOpOverallStatus overall;
        FsOpItemStatus item;
        std::map<std::string, std::string> after;
    } cases[] = {
        {CollisionDecision::Skip, FsOpOverallStatus::Complete, FsOpItemStatus::Skipped,
         {{"a", "file:A"}, {"b", "file:B"}}},
        {CollisionDecision::Cancel, FsOpOverallStatus::Cancelled, FsOpItemStatus::Unstarted,
         {{"a", "file:A"}, {"b", "file:B"}}},
        {CollisionDecision::Replace, FsOpOverallStatus::Complete, FsOpItemStatus::Completed, {{"b", "file:A"}}},
    };
    // Each answer gets its own directory, since Replace uses up a and would leave nothing for
    // another row to rename.
    for (const auto& c : cases) {
        TempDir d;
        make_tree(d.path(), {{"a", "A"}, {"b", "B"}});
        auto run = run_fs_op(FsOpRename{d / "a", "b"}, [&](const auto&) { return c.answer; });
        ASSERT_TRUE(run.finished);
        ASSERT_EQ(run.questions.size(), 1u);
        EXPECT_EQ(run.questions[0].source, d / "a");
        EXPECT_EQ(run.questions[0].destination, d / "b");
        EXPECT_FALSE(run.questions[0].kinds_differ);
        EXPECT_EQ(run.summary.status, c.overall);
        EXPECT_EQ(run.summary.items[0].status, c.item);
        // tree_of gives file:content per name, so for Replace the single entry b = file:A shows
        // both that a is gone and that b holds its content.
        EXPECT_EQ(tree_of(d.path()), c.after);
    }

    auto plain = run_fs_op(FsOpRename{dir / "c", "d"});
    EXPECT_EQ(plain.summary.status, FsOpOverallStatus::Complete);
    EXPECT_TRUE(plain.questions.empty());
    EXPECT_EQ(progress_phases(plain), std::vector<FsOpPhase>{FsOpPhase::Renaming});
    EXPECT_EQ(read_file(dir / "d"), "C");
    EXPECT_FALSE(has_private_leftovers(dir.path()));

    // A case-only change is no collision and no "same path".
    auto cased = run_fs_op(FsOpRename{dir / "d", "D"});
    // Where the file system ignores case, looking up D finds d itself; completing shows that this
    // hit was not taken for an occupied name.
    EXPECT_EQ(cased.summary.status, FsOpOverallStatus::Complete);
    EXPECT_EQ(read_file(dir / "D"), "C");
}

TEST(FsRename, Refusals) {
    TempDir dir;
    make_tree(dir.path(), {{"a.txt", "A"}});
    struct Case {
        FsOpRename request;
        const char* message;
        FsOpErrorKind kind;
    } cases[] = {
        {{dir / "a.txt", "a.txt"}, "source and destination are the same path", FsOpErrorKind::SamePath},
        {{dir / "gone", "x"}, "the source does not exist", FsOpErrorKind::NotFound},
        {{dir / "a.txt", "x|y"}, "the name contains characters Windows does not permit", FsOpErrorKind::InvalidInput},
        {{"/", "x"}, "the source has no parent directory", FsOpErrorKind::InvalidInput},
    };
    for (const auto& c : cases) {
        auto run = run_fs_op(c.request);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.summary.status, FsOpOverallStatus::Failed);
        ASSERT_TRUE(run.summary.items[0].entries[0].error);
        EXPECT_EQ(run.summary.items[0].entries[0].error->message, c.message);
        EXPECT_EQ(run.summary.items[0].entries[0].error->kind, c.kind);
    }
    EXPECT_EQ(tree_of(dir.path()), (std::map<std::string, std::string>{{"a.txt", "file:A"}}));
}

// The steps run with their inputs planned first and the disk changed before the act.
struct PlannedRename {
    std::optional<OpenDirectory> dir;
    PlannedEntry source;
    std::optional<PlannedEntry> target;

    // The parent is probed first and then opened against that probe, so the handle belongs to the
    // directory that was planned. The parent and the source must exist, as their probes are
    // dereferenced directly.
    PlannedRename(const fs::path& parent, const std::string& from, const std::string& to) {
        auto planned_parent = probe_planned_entry(parent);
        auto opened = open_confirmed_parent(parent, **planned_parent);
        dir = std::move(*opened);
        source = **probe_planned_entry(parent / from);
        // The probe has two layers: the outer one fails on an error, the inner one is empty for a
        // missing name. Either leaves target unset.
        if (auto t = probe_planned_entry(parent / to); t && *t) target = **t;
    }
};

// The blocks share one directory and must stay in order: the second leaves a holding other, the
// third leaves b as another b, and the last one works on exactly those.
TEST(FsRename, ChangesBetweenCheckAndActMoveEverythingBack) {
    TempDir dir;
    make_tree(dir.path(), {{"a", "A"}, {"b", "B"}});

    {  // The target name appears after planning: the final move refuses, the source returns.
        PlannedRename plan(dir.path(), "a", "new");
        make_tree(dir.path(), {{"new", "intruder"}});
        // The target is passed as nullopt, meaning the name was free when planned, so finding it
        // occupied must fail rather than replace.
        auto r = execute_rename({*plan.dir, "a", "new", dir / "new", plan.source, std::nullopt});
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, FsOpErrorKind::AlreadyExists);
        EXPECT_EQ(read_file(dir / "a"), "A");
        EXPECT_EQ(read_file(dir / "new"), "intruder");
        // Removed so that the last block can compare the whole tree with b alone.
        fs::remove(dir / "new");
    }
    {  // The source is another file by the time it moves: nothing moves.
        PlannedRename plan(dir.path(), "a", "x");
        // Deleting and recreating gives the same name with a new identity, which is what the step
        // compares against the plan.
        fs::remove(dir / "a");
        make_tree(dir.path(), {{"a", "other"}});
        auto r = execute_rename({*plan.dir, "a", "x", dir / "x", plan.source, std::nullopt});
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message, "the rename source handle did not match the planned identity");
        EXPECT_EQ(read_file(dir / "a"), "other");
        EXPECT_FALSE(fs::exists(dir / "x"));
    }
    {  // The confirmed destination is replaced by another entry before the move.
        PlannedRename plan(dir.path(), "a", "b");
        ASSERT_TRUE(plan.target);
        fs::remove(dir / "b");
        make_tree(dir.path(), {{"b", "another b"}});
        auto r = execute_rename({*plan.dir, "a", "b", dir / "b", plan.source, plan.target});
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message, "the confirmed rename destination changed");
        EXPECT_EQ(read_file(dir / "a"), "other");
        EXPECT_EQ(read_file(dir / "b"), "another b");
    }
    {  // Replacing swaps the two names; the replaced entry is removed afterwards.
        PlannedRename plan(dir.path(), "a", "b");
        // The plan was made after b was last changed, so this time its identity matches and the
        // replacement goes through.
        auto r = execute_rename({*plan.dir, "a", "b", dir / "b", plan.source, plan.target});
        ASSERT_TRUE(r);
        EXPECT_FALSE(*r);
        EXPECT_EQ(tree_of(dir.path()), (std::map<std::string, std::string>{{"b", "file:other"}}));
    }
}

}  // namespace
}  // namespace nembra::core

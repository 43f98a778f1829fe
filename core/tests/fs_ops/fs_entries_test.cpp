/*
 * Tests the building blocks of the filesystem operations by calling each helper directly on plain
 * values or a small temporary tree. The first tests cover which names are accepted and how errors
 * and item outcomes turn into text and totals. The next ones resolve paths without following the
 * last link and check planned entries again after the disk has changed. The later tests work
 * through an OpenDirectory and look at listing, private names, and moves that must not replace
 * anything. An error is kept apart throughout from a result that is merely empty, such as a
 * missing entry or a cancelled listing.
 */
#include <gtest/gtest.h>

#include "core/src/fs_ops/fs_entries.hpp"
#include "core/src/fs_ops/fs_relative.hpp"
#include "core/tests/fs_ops/fs_op_fixture.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/path_text.hpp"
#include "platform/testing/file_modes.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

using namespace testing;

// Reserved names are matched without regard to case and on the part before the dot: con.txt is
// refused as con, while COM0 and CON .txt pass, the latter because the space makes its stem a
// different word. A single letter before a colon, as in C:x, breaks the one-component rule; ab:c
// breaks the character rule.
TEST(FsEntryName, RulesForNewNames) {
    const char* one = "the name must be one non-empty path component other than '.' or '..'";
    const char* chars = "the name contains characters Windows does not permit";
    const char* reserved = "the name is reserved by Windows";
    struct Case {
        std::string name;
        const char* refusal;  // nullptr: accepted
    } cases[] = {
        {"notes.txt", nullptr}, {"COM0", nullptr},     {"CONIN$", nullptr},   {"CON .txt", nullptr},
        {"ab:c", chars},         {"a|b", chars},        {"end.", chars},       {"end ", chars},
        {"tab\there", chars},   {"q?", chars},         {"", one},             {".", one},
        {"..", one},            {"a/b", one},          {"a\\b", one},         {"C:x", one},
        {"con.txt", reserved},  {"Aux", reserved},     {"lpt9.log", reserved}, {"nul", reserved},
        {"COM1", reserved},
    };
    for (const auto& c : cases) {
        auto r = validate_windows_entry_name(c.name);
        if (!c.refusal) {
            EXPECT_TRUE(r) << c.name;
            continue;
        }
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().message, c.refusal) << c.name;
        EXPECT_EQ(r.error().kind, FsOpErrorKind::InvalidInput);
        EXPECT_FALSE(r.error().path) << "name errors carry no path";
    }
}

TEST(FsOpErrorText, PathThenMessageOrMessageAlone) {
    EXPECT_EQ(fmt_fs_op_error(fs_op_error(FsOpErrorKind::Io, "broken", "/a/b")), "/a/b: broken");
    EXPECT_EQ(fmt_fs_op_error(fs_op_error_without_path(FsOpErrorKind::Io, "broken")), "broken");
    FsOpError only_other{"broken", std::nullopt, fs::path("/x"), FsOpErrorKind::Io};
    EXPECT_EQ(fmt_fs_op_error(only_other), "broken");
    // The byte 0xff is not valid UTF-8, so the text shows U+FFFD, the bytes EF BF BD, in its
    // place.
    EXPECT_EQ(fmt_fs_op_error(fs_op_error(FsOpErrorKind::Io, "m", platform::text_path("/a\xff"))), "/a\xEF\xBF\xBD: m");
}

TEST(FsOpSummaryStatus, FirstRuleThatApplies) {
    using S = FsOpItemStatus;
    using O = FsOpOverallStatus;
    // The cancelled flag decides mixed cases: Completed with Unstarted is Failed without it and
    // Partial with it. An empty list is Complete, or Cancelled when the flag is set. A Partial
    // item makes the whole Partial even beside a Completed one.
    struct Case {
        std::vector<S> items;
        bool cancelled;
        O expected;
    } cases[] = {
        {{S::Completed, S::Completed}, false, O::Complete},
        {{}, false, O::Complete},
        {{}, true, O::Cancelled},
        {{S::Completed, S::Unstarted}, false, O::Failed},
        {{S::Skipped, S::Failed}, false, O::Failed},
        {{S::Completed, S::Unstarted}, true, O::Partial},
        {{S::Unstarted, S::Unstarted}, true, O::Cancelled},
        {{S::Partial, S::Completed}, false, O::Partial},
        {{S::Skipped}, false, O::Complete},
    };
    for (const auto& c : cases) {
        std::vector<FsOpItemOutcome> items;
        for (S s : c.items) {
            FsOpItemOutcome item;
            item.status = s;
            item.bytes = 2;
            items.push_back(item);
        }
        auto summary = summarize_fs_op_outcomes(FsOpKind::Copy, c.cancelled, items);
        EXPECT_EQ(summary.status, c.expected);
        EXPECT_EQ(summary.bytes, 2 * c.items.size());
        EXPECT_EQ(summary.completed + summary.skipped + summary.failed + summary.partial + summary.unstarted,
                  c.items.size());
    }
}

// Of 5 entries one is the failure itself, which leaves 5 - 1 = 4 unstarted.
TEST(FsOpOutcome, FailedItemCountsTheRestUnstarted) {
    auto item = failed_item_outcome(std::nullopt, fs::path("/d/x"), 5, fs_op_error_without_path(FsOpErrorKind::Io, "e"));
    EXPECT_EQ(item.entries_total, 5u);
    EXPECT_EQ(item.entries_failed, 1u);
    EXPECT_EQ(item.entries_unstarted, 4u);
    ASSERT_EQ(item.entries.size(), 1u);
    EXPECT_EQ(item.entries[0].path, "/d/x");  // the destination stands in for a missing source
    // A total of 0 is raised to 1 so that the failure itself is counted, giving 1 failed and 0
    // unstarted.
    auto none = failed_item_outcome(std::nullopt, std::nullopt, 0, fs_op_error_without_path(FsOpErrorKind::Io, "e"));
    EXPECT_EQ(none.entries_total, 1u);
    EXPECT_EQ(none.entries_unstarted, 0u);
    EXPECT_EQ(none.entries[0].path, fs::path());
}

TEST(FsEntryResolve, CanonicalParentAndUnresolvedFinalName) {
    TempDir dir;
    make_tree(dir / "real", {{"f", "x"}});
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(dir / "real", dir / "via", true));
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link("f", dir / "real" / "link"));

    auto through = resolve_entry_path(dir / "via" / "link");
    ASSERT_TRUE(through);
    EXPECT_EQ(*through, dir / "real" / "link");  // the parent's link resolved, the final link kept

    auto located = locate_entry(dir / "via" / "link");
    ASSERT_TRUE(located);
    ASSERT_TRUE(located->entry);
    EXPECT_EQ(located->entry->kind, FsEntryKind::FileLink);
    EXPECT_EQ(located->name, "link");

    // With a trailing slash the standard path type reports an empty filename, so real is found
    // only if the slash is dropped first.
    auto trailing = resolve_entry_path((dir / "real").string() + "/");
    ASSERT_TRUE(trailing);
    EXPECT_EQ(*trailing, dir / "real");

    for (fs::path bad : {fs::path("/"), dir / "real" / ".."}) {
        auto r = resolve_entry_path(bad);
        ASSERT_FALSE(r) << bad;
        EXPECT_EQ(r.error().message, "the path has no final entry name");
    }
    // A missing entry is a successful lookup with an empty entry, which lets a caller tell a free
    // name from a failed probe.
    auto missing = locate_entry(dir / "real" / "nothing");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->entry);
}

TEST(FsEntryRecheck, ReportsWhatChangedAfterPlanning) {
    TempDir dir;
    make_tree(dir / "a" / "b", {{"f", "1"}});
    auto planned = probe_planned_entry(dir / "a" / "b" / "f");
    ASSERT_TRUE(planned && *planned);
    const PlannedEntry record = **planned;
    ASSERT_TRUE(recheck_planned_source(record, dir / "a" / "b" / "f", FsEntryKind::File));

    // The same name, a new file.
    fs::remove(dir / "a" / "b" / "f");
    // Name and kind are as before, so only the identity can give the change away.
    make_tree(dir / "a" / "b", {{"f", "2"}});
    auto r = recheck_planned_source(record, dir / "a" / "b" / "f", FsEntryKind::File);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "the source identity or type changed after planning");

    fs::remove(dir / "a" / "b" / "f");
    r = recheck_planned_source(record, dir / "a" / "b" / "f", FsEntryKind::File);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "the source disappeared after planning");

    // An ancestor swapped for another directory, then for a link to one.
    fs::rename(dir / "a" / "b", dir / "a" / "old");
    fs::create_directory(dir / "a" / "b");
    // The file f is missing here as well, yet the ancestor is what gets reported: ancestors are
    // checked before the entry, and the error names the one that changed.
    r = recheck_planned_source(record, dir / "a" / "b" / "f", FsEntryKind::File);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "a source ancestor changed after planning");
    EXPECT_EQ(r.error().path, dir / "a" / "b");
    fs::remove(dir / "a" / "b");
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(dir / "a" / "old", dir / "a" / "b", true));
    // The link leads to the very directory that was planned, but an ancestor reached through a
    // link is still refused.
    r = recheck_planned_source(record, dir / "a" / "b" / "f", FsEntryKind::File);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "a source ancestor is no longer a real directory");

    // The same broken ancestor seen from the destination side: one message and kind cover it,
    // while the path still points at the ancestor.
    auto confirmed = recheck_confirmed_destination(record, dir / "a" / "b" / "f");
    ASSERT_FALSE(confirmed);
    EXPECT_EQ(confirmed.error().message, "the confirmed destination changed before replacement");
    EXPECT_EQ(confirmed.error().kind, FsOpErrorKind::DestinationChanged);
    EXPECT_EQ(confirmed.error().path, dir / "a" / "b");
}

TEST(FsEntryDirectory, RealDirectoryRuleAndCancellableListing) {
    TempDir dir;
    make_tree(dir / "d", {{"x", ""}, {"y", ""}});
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(dir / "d", dir / "link", true));
    struct Case {
        fs::path path;
        const char* message;
    } cases[] = {
        {dir / "d", nullptr},
        {dir / "d" / "x", "expected a real directory, not a file, link, or reparse point"},
        {dir / "link", "expected a real directory, not a file, link, or reparse point"},
        {dir / "gone", "the directory does not exist"},
    };
    for (const auto& c : cases) {
        // A link to a real directory is refused like a file, so the check does not follow the
        // final name.
        auto r = require_real_directory(c.path);
        EXPECT_EQ(r.has_value(), c.message == nullptr) << c.path;
        if (!r) {
            EXPECT_EQ(r.error().message, c.message);
        }
    }

    auto fd = platform::open_directory_nofollow(dir / "d");
    ASSERT_TRUE(fd);
    OpenDirectory open{dir / "d", std::move(*fd), {}};
    auto names = enumerate_directory_names_to_end(open);
    ASSERT_TRUE(names);
    sort_names_bytewise(*names);
    EXPECT_EQ(*names, (std::vector<std::string>{"x", "y"}));
    FsOpCancelFlag cancel = std::make_shared<std::atomic<bool>>(true);
    auto cancelled = enumerate_directory_names(open, &cancel);
    // Three outcomes are kept apart: an error, an empty optional for a cancelled listing, and the
    // names. That is why the outer result must hold even though the flag is up.
    ASSERT_TRUE(cancelled);
    EXPECT_FALSE(*cancelled) << "a raised flag is the outcome cancelled, not an error";
}

TEST(FsEntryNames, ByteOrderPrefixFirst) {
    std::vector<std::string> names = {"b", "ab", "B", "a", "\xc3\xa9", "a.txt"};
    // Bytes must be compared as unsigned: 0xc3 then sorts after b (0x62), while as a signed char
    // it would be negative and come first. The dot (0x2e) puts a.txt before ab, and the shorter a
    // goes ahead of both.
    sort_names_bytewise(names);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "a.txt", "ab", "b", "\xc3\xa9"}));
}

TEST(FsPrivateNames, CounterOnlyGrowsAcrossRenamesAndStaging) {
    TempDir dir;
    auto fd = platform::open_directory_nofollow(dir.path());
    ASSERT_TRUE(fd);
    OpenDirectory open{dir.path(), std::move(*fd), {}};
    const std::uint64_t before = next_private_name_number();
    auto staging = allocate_staging_directory(open);
    ASSERT_TRUE(staging);
    const std::string pid = std::to_string(platform::current_process_id());
    const std::string name = staging->path.filename().string();
    ASSERT_TRUE(name.starts_with(".nembra-fs-op-" + pid + "-"));
    EXPECT_GT(std::stoull(name.substr(name.rfind('-') + 1)), before);
    const auto mode = platform::test_support::permission_bits(staging->path);
    NEMBRA_ASSERT_OR_SKIP(mode);
    // Staging directories are open to the owner alone, unlike created ones, which follow the
    // umask.
    EXPECT_EQ(*mode & 0777, 0700u);

    // The offset 16 + pid.size() skips everything before the number, so it depends on the exact
    // prefix of the rename name. Staging took at least before + 1, hence a number above that.
    EXPECT_GT(std::stoull(private_rename_name(next_private_name_number()).substr(16 + pid.size())), before + 1);

    // A taken name is skipped with the next number.
    const std::uint64_t next = next_private_name_number() + 1;
    // If the draw above returned 7, next is 8. Occupying 8 makes the allocation fail on it once
    // and settle on 9, which is next + 1; any other draw in between would upset this.
    fs::create_directory(dir / staging_directory_name(next));
    auto again = allocate_staging_directory(open);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->path.filename(), staging_directory_name(next + 1));
    ASSERT_TRUE(remove_private_container(open, *again));
    EXPECT_FALSE(fs::exists(again->path));
}

TEST(FsRelative, CreateNeverOpensAndMoveNeverReplaces) {
    TempDir dir;
    make_tree(dir.path(), {{"a", "A"}, {"b", "B"}});
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link("nowhere", dir / "dangling"));
    auto fd = platform::open_directory_nofollow(dir.path());
    ASSERT_TRUE(fd);
    OpenDirectory open{dir.path(), std::move(*fd), {}};

    for (const char* taken : {"a", "dangling"}) {
        auto created = create_relative_entry(open, taken, false, true);
        ASSERT_FALSE(created) << taken;
        EXPECT_EQ(created.error().kind, FsOpErrorKind::AlreadyExists);
    }
    EXPECT_FALSE(fs::exists(dir / "nowhere")) << "a dangling link's target is never created";

    // No expected identity is given, so the occupied name b is the sole reason to refuse.
    auto moved = rename_relative(open, "a", "b", std::nullopt);
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.error().kind, FsOpErrorKind::AlreadyExists);
    EXPECT_EQ(read_file(dir / "a"), "A");
    EXPECT_EQ(read_file(dir / "b"), "B");

    auto a_identity = read_path_identity(dir / "a");
    ASSERT_TRUE(a_identity);
    // The name c is free and the identity passed belongs to a, so the mismatch with b is what
    // stops the move.
    auto wrong = rename_relative(open, "b", "c", *a_identity);
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().message, "the rename source handle did not match the planned identity");
    EXPECT_TRUE(fs::exists(dir / "b"));
    EXPECT_FALSE(fs::exists(dir / "c"));

    // Removing a private tree deletes a link, never its target.
    fs::create_directory(dir / "tree");
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(dir / "b", dir / "tree" / "to-b"));
    ASSERT_TRUE(remove_private_tree(open, "tree", dir / "tree"));
    EXPECT_FALSE(fs::exists(dir / "tree"));
    EXPECT_EQ(read_file(dir / "b"), "B");
    EXPECT_TRUE(remove_private_tree(open, "tree", dir / "tree")) << "an entry already gone counts as removed";
}

}  // namespace
}  // namespace nembra::core

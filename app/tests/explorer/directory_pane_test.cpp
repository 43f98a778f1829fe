/*
 * Drives a DirectoryPane through listing, navigation, search, size measuring and reloads, mostly
 * on real temporary directories. Listings and sizes are produced in the background: a call starts
 * the work, and the pane changes when apply_pane_listing or apply_pane_sizes takes the result.
 * Tests therefore settle the pane before they read it, or poll by hand where a passing state such
 * as a notice must be seen. Two tests watch the background waker instead, and the last one works
 * on bare path maps.
 */
#include "app/src/explorer/directory_pane.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <span>

#include "app/tests/explorer/explorer_test_support.hpp"
#include "core/src/background_waker.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/poll.hpp"
#include "platform/testing/file_modes.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::app {
namespace {

using nembra::testing::TempDir;
using testing::entry_names;
using testing::put_cursor_on;
using testing::settle_pane;

// Uses dir as its own fallback and returns after the first listing has arrived, so callers can
// read entries and place the cursor at once.
DirectoryPane listed(const fs::path& dir) {
    DirectoryPane pane = new_directory_pane(dir, dir, std::nullopt, std::nullopt);
    settle_pane(pane);
    return pane;
}

TEST(DirectoryPane, ListsDirectoriesFirstByFoldedNameThenExactBytesWithFileSizes) {
    TempDir dir;
    if (fs::path::preferred_separator != '/') {
        // Windows' names are UTF-16 and case-insensitive: "A" is "a" there, and every name is Unicode.
        fs::create_directory(dir / "a");
        dir.write("b.txt", "12345");
        dir.write("Bz.txt", "1");
        dir.write(".hidden", "");
        std::ofstream(dir.path() / platform::text_path("odd\xC3\xBF")) << "xy";
        DirectoryPane pane = listed(dir.path());
        EXPECT_EQ(entry_names(pane), (std::vector<std::string>{"a", ".hidden", "b.txt", "Bz.txt", "odd\xC3\xBF"}));
        ASSERT_EQ(pane.entries.size(), 5u);
        EXPECT_TRUE(pane.entries[1].is_hidden);
        EXPECT_EQ(pane.entries[4].path, dir.path() / platform::text_path("odd\xC3\xBF"));
        // The total is 5 + 1 + 0 + 2 bytes. The directory adds nothing.
        EXPECT_EQ(pane.files_total, 8u);
        EXPECT_EQ(pane_entry_size(pane, 2), 5u);
        EXPECT_EQ(pane_entry_size(pane, 0), std::nullopt);
        EXPECT_EQ(pane.notice, std::nullopt);
        return;
    }
    fs::create_directory(dir / "a");
    fs::create_directory(dir / "A");
    dir.write("b.txt", "12345");
    dir.write("B.txt", "1");
    dir.write(".hidden", "");
    // A name that is not UTF-8 is shown with U+FFFD and keeps its bytes in the path.
    dir.write("odd\xff", "xy");
    DirectoryPane pane = listed(dir.path());
    // Directories come first. "A" and "a" fold to the same name, so their bytes decide, and 0x41
    // sorts before 0x61; "B.txt" precedes "b.txt" for the same reason.
    EXPECT_EQ(entry_names(pane), (std::vector<std::string>{"A", "a", ".hidden", "B.txt", "b.txt", "odd\uFFFD"}));
    EXPECT_TRUE(pane.entries[2].is_hidden);
    EXPECT_EQ(pane.entries[5].path, dir / "odd\xff");
    EXPECT_EQ(pane.files_total, 8u);
    EXPECT_EQ(pane_entry_size(pane, 4), 5u);
    // A directory has no size until it is measured, so the result is empty and not 0.
    EXPECT_EQ(pane_entry_size(pane, 0), std::nullopt);
    EXPECT_EQ(pane.notice, std::nullopt);
}

TEST(DirectoryPane, NavigationRemembersTheCursorPerDirectory) {
    TempDir dir;
    fs::create_directories(dir / "one" / "x");
    fs::create_directories(dir / "two");
    dir.write("one/y.txt", "");
    dir.write("one/z.txt", "");
    DirectoryPane pane = listed(dir.path());
    put_cursor_on(pane, "one");
    enter_cursor_directory(pane);
    settle_pane(pane);
    EXPECT_EQ(pane.directory, dir / "one");
    EXPECT_EQ(pane.cursor, 0u);  // no remembered cursor: the first entry
    put_cursor_on(pane, "z.txt");
    // Leaving stores z.txt as the cursor for one, which the second visit below gets back.
    go_to_parent_directory(pane);
    settle_pane(pane);
    ASSERT_NE(pane_cursor_entry(pane), nullptr);
    EXPECT_EQ(pane_cursor_entry(pane)->name, "one");  // the directory just left
    enter_cursor_directory(pane);
    settle_pane(pane);
    EXPECT_EQ(pane_cursor_entry(pane)->name, "z.txt");  // remembered there
}

TEST(DirectoryPane, ReloadAfterAMutationKeepsTheCursorEntryOrItsIndex) {
    TempDir dir;
    for (const char* n : {"b", "c", "d"}) dir.write(n, "");
    DirectoryPane pane = listed(dir.path());
    put_cursor_on(pane, "c");
    dir.write("a", "");  // added before the cursor entry
    reload_pane_after_mutation(pane, dir.path(), std::nullopt);
    // The flag is up while the reload is in flight and drops when its listing is applied.
    EXPECT_TRUE(pane.mutation_reload);
    settle_pane(pane);
    EXPECT_EQ(pane_cursor_entry(pane)->name, "c");
    EXPECT_FALSE(pane.mutation_reload);
    fs::remove(dir / "c");
    fs::remove(dir / "d");
    // With c and d gone, a and b remain. The cursor's entry no longer exists, so its old index 2
    // is kept as far as possible and held at the last index, 1.
    const std::size_t at = pane.cursor;  // 2 of a b c d
    reload_pane_after_mutation(pane, dir.path(), std::nullopt);
    settle_pane(pane);
    EXPECT_EQ(pane.cursor, std::min<std::size_t>(at, 1));
}

TEST(DirectoryPane, FailedListingsFallBackOrWalkUpAndSayWhy) {
    TempDir dir;
    fs::create_directories(dir / "kept" / "inner");
    DirectoryPane pane = new_directory_pane(dir / "gone", dir / "kept", std::nullopt, std::nullopt);
    apply_pane_listing(pane);
    // Polls instead of settling, because the notice is cleared once the fallback has loaded and
    // would be missed. The second condition ends the wait if loading stops without a notice.
    testing::turn_until([&] { return pane.notice.has_value() || !pane.load; }, [&] { apply_pane_listing(pane); });
    EXPECT_EQ(pane.notice, "Saved directory unavailable; loading fallback");
    settle_pane(pane);
    EXPECT_EQ(pane.directory, dir / "kept");
    EXPECT_EQ(pane.notice, std::nullopt);

    // A directory removed under the pane: the reload tries its parent and names it.
    put_cursor_on(pane, "inner");
    enter_cursor_directory(pane);
    settle_pane(pane);
    // This removes inner as well as its parent, so the reload needs two steps up: kept fails too,
    // and the listing ends at the temporary root.
    fs::remove_all(dir / "kept");
    reload_pane_after_mutation(pane, dir / "kept" / "inner", std::nullopt);
    testing::turn_until([&] { return pane.notice.has_value(); }, [&] { apply_pane_listing(pane); });
    EXPECT_EQ(pane.notice, "Directory unavailable after filesystem mutation; trying " + (dir / "kept").string());
    // The directory alone is not enough: the wait also needs load to be empty, which means no
    // further listing is pending.
    testing::turn_until([&] { return pane.directory == dir.path() && !pane.load; }, [&] { apply_pane_listing(pane); });
    EXPECT_EQ(pane.notice, std::nullopt);
}

TEST(DirectoryPane, AnUnreadableDirectoryKeepsWhatWasShown) {
    // File modes do not stop a privileged process, so the read would succeed and there would be no
    // failure to observe.
    if (platform::test_support::process_is_privileged()) GTEST_SKIP() << "root reads every directory";
    TempDir dir;
    fs::create_directory(dir / "locked");
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_unreadable(dir / "locked"));
    DirectoryPane pane = listed(dir.path());
    // locked is the sole entry, so the cursor is already on it.
    enter_cursor_directory(pane);
    settle_pane(pane);
    (void)platform::test_support::make_readable_again(dir / "locked", 0700);
    // A failed listing leaves the old directory and entries in place and just adds the notice. The
    // pane never shows a directory it could not read.
    EXPECT_EQ(pane.directory, dir.path());
    ASSERT_TRUE(pane.notice.has_value());
    EXPECT_TRUE(pane.notice->starts_with("Could not read directory: ")) << *pane.notice;
    EXPECT_EQ(entry_names(pane), std::vector<std::string>{"locked"});
}

TEST(DirectoryPane, SearchMatchesFoldedNamesAndWraps) {
    TempDir dir;
    for (const char* n : {"alpha.txt", "beta.md", "notes.TXT"}) dir.write(n, "");
    DirectoryPane pane = listed(dir.path());
    put_cursor_on(pane, "beta.md");
    // Makes beta.md the anchor. Reruns start from there and not from the last match, so a longer
    // query does not drift down the list.
    start_pane_search(pane);
    pane.search->query = "txt";
    // Both alpha.txt and notes.TXT match without regard to case. The one after the anchor wins.
    rerun_pane_search(pane);
    EXPECT_EQ(pane_cursor_entry(pane)->name, "notes.TXT");  // forward from the anchor
    pane.search->query = "zzz";
    rerun_pane_search(pane);
    EXPECT_EQ(pane_cursor_entry(pane)->name, "beta.md");  // back to the anchor
    // Ends the live search, so the repeats below work from last_search and the current cursor.
    pane.search.reset();
    pane.last_search = "TXT";
    put_cursor_on(pane, "notes.TXT");
    repeat_pane_search(pane, true);
    EXPECT_EQ(pane_cursor_entry(pane)->name, "alpha.txt");  // wrapped
    // Backward from the first entry wraps to the end, where the nearest match is notes.TXT.
    repeat_pane_search(pane, false);
    EXPECT_EQ(pane_cursor_entry(pane)->name, "notes.TXT");
}

TEST(DirectoryPane, DirectorySizesAndTheirRefusals) {
    TempDir dir;
    dir.write("file", "x");
    DirectoryPane pane = listed(dir.path());
    // The flag chooses the target: true measures the visible directories, false the one under the
    // cursor. The pane holds just a file, so both are refused.
    EXPECT_EQ(start_directory_sizes(pane, true), "Directory size not started: no visible directories");
    EXPECT_EQ(start_directory_sizes(pane, false), "Directory size not started: cursor is not a directory");
    fs::create_directories(dir / "d" / "e");
    dir.write("d/e/f", "1234");
    dir.write("d/g", "12");
    reload_pane_after_mutation(pane, dir.path(), std::nullopt);
    // The reload has not been applied, so the entries could still change under the measurement,
    // and it is refused.
    EXPECT_EQ(start_directory_sizes(pane, true), "Directory size not started: wait for directory loading to finish");
    settle_pane(pane);
    EXPECT_EQ(start_directory_sizes(pane, true), std::nullopt);
    settle_pane(pane);
    // The size covers the whole tree: 4 bytes in d/e/f plus 2 in d/g.
    EXPECT_EQ(pane_entry_size(pane, 0), 6u);

    // A result that arrives after the pane moved on to another listing is dropped.
    EXPECT_EQ(start_directory_sizes(pane, true), std::nullopt);
    // The reload starts before the measured size is applied. If the late result were accepted, the
    // new listing would show 6 instead of no size.
    reload_pane_after_mutation(pane, dir.path(), std::nullopt);
    settle_pane(pane);
    EXPECT_EQ(pane_entry_size(pane, 0), std::nullopt);
}

TEST(DirectoryPane, AMeasuredSizeWakesTheLoop) {
    TempDir dir;
    fs::create_directories(dir / "d");
    dir.write("d/f", "1234");
    DirectoryPane pane = listed(dir.path());
    auto waker = platform::Wakeup::create();
    ASSERT_TRUE(waker.has_value());
    // The waker must be in place before the measurement starts, and the drain that follows clears
    // earlier wakes, so the one seen below comes from this measurement.
    core::set_background_waker(*waker);
    (void)(*waker)->drain();
    ASSERT_EQ(start_directory_sizes(pane, true), std::nullopt);
    // The result is taken when the wake comes, not at the end of the loop's poll.
    platform::PollEntry ready{(*waker)->fd(), true};
    const bool woken =
        platform::poll_descriptors(std::span(&ready, 1), std::chrono::milliseconds(10'000)) && ready.readable;
    // Cleared before the assertion, because a failing ASSERT_TRUE returns at once and would leave
    // the global waker set for later tests.
    core::set_background_waker(nullptr);
    ASSERT_TRUE(woken);

    // Applied once, without settling, which shows that the result was already there when the wake
    // came.
    apply_pane_sizes(pane);
    EXPECT_EQ(pane_entry_size(pane, 0), 4u);
}

// The listing after a file operation is drawn when it arrives, not at the end of the loop's poll.
TEST(DirectoryPane, AReloadedListingWakesTheLoop) {
    TempDir dir;
    DirectoryPane pane = listed(dir.path());
    dir.write("new", "1");
    auto waker = platform::Wakeup::create();
    ASSERT_TRUE(waker.has_value());
    core::set_background_waker(*waker);
    (void)(*waker)->drain();
    // Started after the waker is set and drained, so a ready descriptor can be put down to this
    // listing.
    reload_pane_after_mutation(pane, dir.path(), std::nullopt);
    platform::PollEntry ready{(*waker)->fd(), true};
    const bool woken =
        platform::poll_descriptors(std::span(&ready, 1), std::chrono::milliseconds(10'000)) && ready.readable;
    core::set_background_waker(nullptr);
    ASSERT_TRUE(woken);

    settle_pane(pane);
    EXPECT_EQ(entry_names(pane), std::vector<std::string>{"new"});
}

TEST(DirectoryPane, RenamesRewriteSelectionsAndRememberedCursors) {
    // No listing is needed: the rename works on the stored paths, so these need not exist on disk.
    DirectoryPane pane;
    pane.selection["/r"] = {"/r/a", "/r/b"};
    pane.selection["/r/a"] = {"/r/a/x"};
    pane.last_cursor["/r/a"] = "/r/a/x";
    pane.last_cursor["/r"] = "/r/b";
    rebase_pane_after_rename(pane, "/r/a", "/r/c", true);
    // /r/a was selected in its parent and is now /r/c. The checks below show the same change to
    // the map keys and to the paths stored under them, while /r/b stays as it was.
    EXPECT_EQ(pane.selection["/r"], (std::set<fs::path>{"/r/b", "/r/c"}));
    EXPECT_EQ(pane.selection["/r/c"], (std::set<fs::path>{"/r/c/x"}));
    EXPECT_FALSE(pane.selection.contains("/r/a"));
    EXPECT_EQ(pane.last_cursor["/r/c"], "/r/c/x");
    EXPECT_EQ(pane.last_cursor["/r"], "/r/b");

    // Drops the directory itself from its parent's selection, along with the selection and cursor
    // remembered for it.
    forget_pane_paths_under(pane, "/r/c");
    EXPECT_EQ(pane.selection["/r"], (std::set<fs::path>{"/r/b"}));
    EXPECT_FALSE(pane.selection.contains("/r/c"));
    EXPECT_FALSE(pane.last_cursor.contains("/r/c"));
}

}  // namespace
}  // namespace nembra::app

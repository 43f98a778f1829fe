/*
 * Checks the file picker's search: which files a walk lists, how it ends, and how scopes choose
 * their root and entries. Opening a picker in a walking scope starts a worker, and draining moves
 * its results into the picker until the worker is gone. Scopes such as recent files and open
 * buffers fill the picker without a worker. Switching scope cancels a running walk, and nothing
 * from it may appear afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/src/picker/file_search.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/directory_list.hpp"
#include "platform/src/path_text.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Answers that no path lies in a repository, so switching scope does not depend on where the
// temporary directory happens to be.
const RepositoryRootLookup kNoRepository = [](const fs::path&) { return std::optional<fs::path>(); };

void drain_until_idle(FileSearch& s) {
    // A finished search has no worker, which is what ends the loop. After 5,000 turns it gives up,
    // and the caller's check of the status then fails instead of the test hanging.
    for (int turn = 0; s.worker && turn < 5000; ++turn) {
        drain_file_search_results(s);
        if (s.worker) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

Names labels(const FileSearch& s) {
    Names out;
    // Asks for the whole range, but gets only the entries that pass the current query.
    for (const FileEntry* e : picker_shown_entries(s.picker, 0, SIZE_MAX)) out.push_back(e->label);
    return out;
}

TEST(FileSearch, WalksFilesOnlyAndReportsDone) {
    testing::TempDir dir;
    for (int i = 0; i < 600; ++i) dir.write("f" + std::to_string(i), "x");  // more than two batches
    fs::create_directories(dir / "sub");
    dir.write("sub/.hidden", "x");
    dir.write(".gitignore", "*.log\n");
    dir.write("sub/skip.log", "x");
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link("f1", dir / "link"));
    fs::create_directories(dir / ".git");
    dir.write(".git/config", "x");
    FilePickerContext context{dir.path(), std::nullopt};
    FileSearch s = open_file_picker(false, FilePickerScope::LaunchDirectory, context, {}, {}, dir.path());
    EXPECT_EQ(s.status, SearchStatus(SearchSearching{}));
    drain_until_idle(s);
    EXPECT_EQ(s.status, SearchStatus(SearchDone{0}));
    Names got = labels(s);
    // The 600 files plus .gitignore and sub/.hidden. Hidden files are listed; the link, the
    // ignored log and what lies in .git are not.
    EXPECT_EQ(got.size(), 602u);
    EXPECT_NE(std::find(got.begin(), got.end(), "sub/.hidden"), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), "link"), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), "sub/skip.log"), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), ".git/config"), got.end());
    // Finding the root at position 0 is a prefix test: the label is relative to the root, but the
    // entry keeps the full path.
    EXPECT_EQ(picker_shown_entries(s.picker, 0, 1)[0]->path.native().rfind(dir.path().native(), 0), 0u);

    toggle_file_search_ignored(s);  // the ignored file comes back; the generation moved on
    EXPECT_EQ(s.generation, 2u);
    drain_until_idle(s);
    // Only sub/skip.log is added. Contents of .git and the link stay out even when ignored files
    // are shown.
    EXPECT_EQ(labels(s).size(), 603u);
}

TEST(FileSearch, AnUnreadableRootFails) {
    testing::TempDir dir;
    FileSearch s = open_file_picker(false, FilePickerScope::LaunchDirectory, {dir.path(), std::nullopt}, {}, {},
                                    dir / "gone");
    drain_until_idle(s);
    // The system's own words for a missing directory ("No such file or directory (os error 2)" on Linux).
    const auto missing = platform::open_directory(dir / "gone");
    // Opening the same missing directory here supplies the error text to expect, so the check does
    // not depend on the system.
    ASSERT_FALSE(missing);
    EXPECT_EQ(s.status, SearchStatus(SearchFailed{"cannot search " + platform::path_text(dir / "gone") + ": " +
                                                  missing.error().text()}));
    EXPECT_TRUE(labels(s).empty());
}

TEST(FileSearch, ScopesWithoutAWalkAndSwitchingAway) {
    testing::TempDir dir;
    dir.write("walked.txt", "x");
    FileEntry buffer{BufferId{2}, dir / "b.txt", "b.txt"};
    FilePickerContext context{dir.path(), std::nullopt};
    FileSearch s = open_file_picker(false, FilePickerScope::RecentFiles, context,
                                    {platform::path_text(dir / "r1.txt"), "/elsewhere/r2.txt"}, {buffer}, dir.path());
    // r1.txt drops out. The other file lies outside the root, so its label is the full path.
    picker_set_query(s.picker, "r2");  // the saved query filters the recent files
    EXPECT_EQ(labels(s), (Names{"/elsewhere/r2.txt"}));
    EXPECT_EQ(s.status, SearchStatus(SearchIdle{}));
    toggle_file_search_ignored(s);  // nothing to toggle here
    EXPECT_FALSE(s.show_ignored);

    // The scopes follow one another as recent files, open buffers, launch directory, and the steps
    // below go forward twice and then back once.
    switch_file_picker_scope(s, next_file_picker_scope(s.scope), kNoRepository);
    EXPECT_EQ(s.scope, FilePickerScope::OpenBuffers);
    EXPECT_EQ(labels(s), (Names{"b.txt"}));  // shown unfiltered until the query next changes
    switch_file_picker_scope(s, next_file_picker_scope(s.scope), kNoRepository);
    EXPECT_EQ(s.scope, FilePickerScope::LaunchDirectory);
    ASSERT_TRUE(s.worker.has_value());
    // Held weakly so the test does not keep the flag alive. It expires when the search and the
    // walking thread have both let go, which makes it a sign that the thread is done.
    std::weak_ptr<CancelFlag> walk = s.worker->cancel;
    switch_file_picker_scope(s, previous_file_picker_scope(s.scope), kNoRepository);  // right away
    EXPECT_EQ(s.scope, FilePickerScope::OpenBuffers);
    // Gives the abandoned walk time to deliver walked.txt, so that the drain below would show it
    // if old results were still accepted.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    drain_file_search_results(s);
    EXPECT_EQ(labels(s), (Names{"b.txt"}));  // nothing of the abandoned walk
    ASSERT_NE(picker_selected(s.picker), nullptr);
    EXPECT_EQ(picker_selected(s.picker)->buffer_id, BufferId{2});
    close_file_search(s);
    // The cancelled walk's thread ends on its own; wait for it so it is not still running at exit.
    for (int i = 0; i < 500 && !walk.expired(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(walk.expired());
}

TEST(FileSearch, SearchRoots) {
    testing::TempDir dir;
    fs::create_directories(dir / "repo/src");
    const fs::path launch = dir.path();
    // Stands in for the real lookup: paths under "repo" belong to that repository, others to none.
    auto repo = [&](const fs::path& p) {
        return p.native().starts_with((dir / "repo").native()) ? std::optional<fs::path>(dir / "repo") : std::nullopt;
    };
    const FilePickerContext none{launch, std::nullopt};
    const FilePickerContext nested{launch, dir / "repo/src/a.c"};
    // A bare name has no directory part, so there is no directory to search and the launch
    // directory is used, just as when no file is open.
    const FilePickerContext bare_name{launch, fs::path("a.c")};
    EXPECT_EQ(file_picker_search_root(FilePickerScope::RepositoryRoot, nested, repo), dir / "repo");
    EXPECT_EQ(file_picker_search_root(FilePickerScope::CurrentFileDirectory, nested, repo), dir / "repo/src");
    // Recent files need no walk, yet the scope still has a root: the directory of the current
    // file.
    EXPECT_EQ(file_picker_search_root(FilePickerScope::RecentFiles, nested, repo), dir / "repo/src");
    EXPECT_EQ(file_picker_search_root(FilePickerScope::LaunchDirectory, nested, repo), launch);
    EXPECT_EQ(file_picker_search_root(FilePickerScope::RepositoryRoot, none, repo), launch);
    EXPECT_EQ(file_picker_search_root(FilePickerScope::CurrentFileDirectory, none, repo), launch);
    EXPECT_EQ(file_picker_search_root(FilePickerScope::CurrentFileDirectory, bare_name, repo), launch);
    EXPECT_EQ(file_picker_search_root(FilePickerScope::RepositoryRoot, bare_name, repo), launch);
}

TEST(FileSearch, EntryLabels) {
    EXPECT_EQ(make_file_entry("/r/a/b.txt", "/r").label, "a/b.txt");
    EXPECT_EQ(make_file_entry("/r/a/b.txt", "/r/").label, "a/b.txt");
    // The root has to match whole path components: "/rx" begins with the letters of "/r" but does
    // not lie in it, so the full path is kept.
    EXPECT_EQ(make_file_entry("/rx/b.txt", "/r").label, "/rx/b.txt");
    EXPECT_EQ(make_file_entry("/a", "/").label, "a");
    EXPECT_EQ(make_file_entry("rel.txt", "/r").label, "rel.txt");
    // An entry made from a path alone belongs to no open buffer.
    EXPECT_FALSE(make_file_entry("/r/a", "/r").buffer_id);
}

}  // namespace
}  // namespace nembra::core

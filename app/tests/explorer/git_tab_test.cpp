/*
 * Tests the Git tab without a terminal: keys and draw calls go straight to its functions, and
 * results are read from its rows, selection, scroll position and drawn cells. The tree, key, find
 * and view tests plant a finished status in a tab and rebuild its tree, so they need no repository
 * or thread. The scan tests poll a worker's channel instead, where a generation number separates
 * the current scan's answer from an older one. Rows and status entries hold paths relative to the
 * repository root, while unsaved files and open requests hold absolute ones.
 */
#include "app/src/explorer/git_tab.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/src/explorer/git_tab_view.hpp"
#include "app/tests/ascii_profile.hpp"
#include "core/tests/git_command.hpp"

namespace nembra::app {
namespace {

using K = GitStatusKind;
using P = core::GitStatusPathKind;
using tui::KeyCode;
using tui::KeyEvent;
using namespace std::chrono_literals;

// The staged kind comes before the worktree kind, in the order of a row's two letters. The path
// kind is independent of both and decides whether the entry can be opened.
core::GitStatusEntry entry(const char* path, K index, K worktree, P kind = P::File) {
    return core::GitStatusEntry{path, index, worktree, std::nullopt, std::nullopt, kind};
}

// A loaded tab over a status as a scan of /repo would give it.
GitTab tab_of(std::vector<core::GitStatusEntry> entries, std::set<std::filesystem::path> unsaved = {}) {
    GitTab tab;
    tab.directory = "/repo";
    tab.repository_root = "/repo";
    tab.status = core::GitStatusScanned{"/repo", std::move(entries)};
    tab.unsaved_paths = std::move(unsaved);
    tab.loaded = true;
    // Has to come last: the rows are made from the root, status and unsaved paths set above.
    rebuild_git_tree(tab);
    return tab;
}

// Each row as its letters, unsaved mark, indentation and name.
std::vector<std::string> shown(const GitTab& tab) {
    std::vector<std::string> out;
    // For example src/deep/c.cpp, added in the worktree only, has depth 2: a blank, an A, a blank
    // for the unsaved mark, four spaces and then c.cpp.
    for (const GitTabRow& r : tab.rows)
        out.push_back(std::string{core::git_status_letter(r.index_kind), core::git_status_letter(r.worktree_kind),
                                  r.unsaved ? '+' : ' '} +
                      std::string(2 * r.depth, ' ') + r.name);
    return out;
}

// at() throws when the tree is empty or the selection lies past its end, so a bad index fails the
// test instead of reading out of bounds.
std::string selected(const GitTab& tab) { return tab.rows.at(tab.selection).path.string(); }

// page is the height of the list in rows. The result is a variant: monostate when the caller has
// nothing to do, GitTabOpen to open a file, or a string with the reason why it cannot be opened.
GitTabAction key(GitTab& tab, char32_t c, std::uint64_t page = 10) { return handle_git_tab_key(tab, KeyEvent::chr(c), page); }
GitTabAction key(GitTab& tab, KeyCode code, std::uint64_t page = 10) { return handle_git_tab_key(tab, KeyEvent::key(code), page); }

TEST(GitTabTree, FoldersSumUpWhatLiesBelowThemAndComeFirst) {
    // The worktree side is summed apart from the staged side: c.cpp is the one worktree change
    // below src, so its A climbs through deep to src. Of the unsaved paths, /elsewhere/x lies
    // outside the repository and /repo is the root itself, so neither gets a row.
    GitTab tab = tab_of({entry("README", K::Unchanged, K::Modified), entry("src/a.cpp", K::Added, K::Unchanged),
                         entry("src/b.cpp", K::Modified, K::Unchanged), entry("src/deep/c.cpp", K::Unchanged, K::Added),
                         entry("z/conflict", K::Unchanged, K::Unmerged), entry("z/more", K::Unchanged, K::Deleted)},
                        {"/repo/src/saved.cpp", "/repo/README", "/elsewhere/x", "/repo"});
    EXPECT_EQ(shown(tab), (std::vector<std::string>{
                              "MA+src",  // A then M on the staged side: modified; the added file below is unsaved
                              " A   deep",
                              " A     c.cpp",
                              "A    a.cpp",
                              "M    b.cpp",
                              "  +  saved.cpp",  // unchanged in Git, unsaved in the editor
                              " U z",            // a conflict below wins over everything
                              " U   conflict",
                              " D   more",
                              " M+README",
                          }));
}

TEST(GitTabKeys, MovesFoldsAndOpens) {
    GitTab tab = tab_of({entry("a/one", K::Modified, K::Unchanged), entry("a/two", K::Unchanged, K::Modified),
                         entry("link", K::Unchanged, K::Modified, P::Symlink),
                         entry("gone", K::Unchanged, K::Deleted, P::Missing),
                         entry("odd", K::Unchanged, K::Added, P::Unsafe), entry("top", K::Unchanged, K::Added)});
    // Folder a, its two files and four top-level entries make seven rows. The selection starts on
    // the first, so the h below acts on a and hides two rows.
    ASSERT_EQ(tab.rows.size(), 7u);
    key(tab, U'h');
    EXPECT_EQ(tab.rows.size(), 5u) << "the open folder folds and stays selected";
    EXPECT_EQ(selected(tab), "a");
    // std::get is the real check here: it throws if the action holds anything else, while two
    // monostates always compare equal.
    EXPECT_EQ(std::get<std::monostate>(key(tab, KeyCode::Enter)), std::monostate{});
    EXPECT_EQ(tab.rows.size(), 7u) << "Enter on a folder unfolds it";
    key(tab, U'j');
    key(tab, U'j');
    EXPECT_EQ(selected(tab), "a/two");
    // The row's path a/two comes back joined to the repository root. Opening leaves the selection
    // where it was, so l can act on the same row next.
    EXPECT_EQ(std::get<GitTabOpen>(key(tab, U'v')), (GitTabOpen{"/repo/a/two", GitOpenSplit::Vertical}));
    EXPECT_EQ(std::get<GitTabOpen>(key(tab, U'l')), (GitTabOpen{"/repo/a/two", GitOpenSplit::CurrentWindow}));
    key(tab, U'h');
    EXPECT_EQ(selected(tab), "a") << "h on a file goes to its folder";

    // The path kind blocks the opening, not the status letters: link is modified in the worktree
    // just like a/two, which opens.
    const std::vector<std::pair<std::string, std::string>> cannot = {
        {"gone", "Cannot open deleted path gone"},
        {"link", "Cannot open symlink link"},
        {"odd", "Cannot open unsupported path odd"},
    };
    for (const auto& [path, text] : cannot) {
        // The selection is a row index, so the path is looked up among the rows; this keeps the
        // loop independent of the order in which the tree sorts them.
        tab.selection = static_cast<std::uint64_t>(std::ranges::find(tab.rows, std::filesystem::path(path), &GitTabRow::path) - tab.rows.begin());
        EXPECT_EQ(std::get<std::string>(key(tab, KeyCode::Enter)), text);
    }
    key(tab, U'G');
    EXPECT_EQ(selected(tab), "top");
    key(tab, U'h');
    EXPECT_EQ(selected(tab), "top") << "h at the top level does nothing";
    // Taken as a plain k, this would move the selection up from top, the last row.
    EXPECT_EQ(std::get<std::monostate>(handle_git_tab_key(tab, KeyEvent::chr(U'k', tui::modifier::Control), 10)),
              std::monostate{});
    EXPECT_EQ(selected(tab), "top") << "a key with Control is not the tab's";
    key(tab, U'g');
    EXPECT_EQ(tab.selection, 0u);
}

TEST(GitTabKeys, PagesScrollToKeepTheSelectionInView) {
    std::vector<core::GitStatusEntry> entries;
    // Numbers from 100 to 119 have equal width, so sorting by name keeps them in counting order
    // and row i is entry i.
    for (int i = 0; i < 20; ++i) entries.push_back(entry(("f" + std::to_string(100 + i)).c_str(), K::Unchanged, K::Added));
    GitTab tab = tab_of(entries);
    // With five rows in view, selection 5 needs the top at 5 - 4 = 1; likewise End puts it at 19 -
    // 4 = 15. Scrolling down moves just far enough to show the selection on the last visible row.
    key(tab, KeyCode::PageDown, 5);
    EXPECT_EQ(tab.selection, 5u);
    EXPECT_EQ(tab.scroll_top, 1u);
    key(tab, KeyCode::End, 5);
    EXPECT_EQ(tab.selection, 19u);
    EXPECT_EQ(tab.scroll_top, 15u);
    // Going up, the selection becomes the top row once it would leave the view: 19 to 14 passes
    // the old top of 15, then 14 to 9 moves the top to 9.
    key(tab, KeyCode::PageUp, 5);
    key(tab, KeyCode::PageUp, 5);
    EXPECT_EQ(tab.selection, 9u);
    EXPECT_EQ(tab.scroll_top, 9u);
}

TEST(GitTabFind, MatchesUnfoldTheirFoldersAndEscRestoresThem) {
    GitTab tab = tab_of({entry("a/x/Needle.txt", K::Unchanged, K::Added), entry("b/needle2", K::Unchanged, K::Added),
                         entry("c", K::Unchanged, K::Added)});
    key(tab, U'h');  // fold a
    key(tab, KeyCode::Down);
    key(tab, U'h');  // fold b
    key(tab, U'G');
    ASSERT_EQ(selected(tab), "c");
    // From here letters go into the query instead of acting as commands. The selection on c and
    // the folds of a and b are the state that Esc has to bring back.
    key(tab, U'/');
    for (char32_t c : std::u32string(U"NEED")) key(tab, c);
    // The search runs on each typed letter, before Enter, and goes on from the top after c, the
    // last row.
    EXPECT_EQ(selected(tab), "a/x/Needle.txt") << "case does not count; the folders open";
    EXPECT_FALSE(tab.folded.contains("a"));
    key(tab, KeyCode::Esc);
    EXPECT_FALSE(tab.find_open);
    EXPECT_EQ(selected(tab), "c");
    EXPECT_TRUE(tab.folded.contains("a")) << "Esc puts the folds back";

    key(tab, U'/');
    for (char32_t c : std::u32string(U"needle")) key(tab, c);
    key(tab, KeyCode::Enter);
    EXPECT_EQ(selected(tab), "a/x/Needle.txt");
    // Esc had folded b again, so n must unfold it to reach the match inside.
    key(tab, U'n');
    EXPECT_EQ(selected(tab), "b/needle2");
    key(tab, U'n');
    EXPECT_EQ(selected(tab), "a/x/Needle.txt") << "wraps around";
    // Backwards from the first match wraps to the last one.
    key(tab, U'N');
    EXPECT_EQ(selected(tab), "b/needle2");
    // An empty query accepted keeps the last one for n.
    key(tab, U'/');
    key(tab, KeyCode::Enter);
    key(tab, U'n');
    EXPECT_EQ(selected(tab), "a/x/Needle.txt");
    // Backspace on an empty query cancels the prompt.
    key(tab, U'/');
    // The first Backspace only removes the c and leaves an empty query; it takes a second one to
    // close the prompt.
    key(tab, U'c');
    key(tab, KeyCode::Backspace);
    EXPECT_TRUE(tab.find_open);
    key(tab, KeyCode::Backspace);
    EXPECT_FALSE(tab.find_open);
}

TEST(GitTabScan, ScansOnAWorkerKeepsItsTreeInsideTheRepositoryAndSnapshots) {
    NEMBRA_REQUIRE_GIT();
    testing::GitRepo repo;
    repo.write("kept.txt", "a\n");
    std::filesystem::create_directories(repo / "sub");
    repo.write("sub/changed.txt", "a\n");
    repo.commit_all();
    // Edited after the commit and not staged, so its letter belongs in the worktree column. The
    // untracked new.txt shows there as A, and the unchanged kept.txt gets no row.
    repo.write("sub/changed.txt", "b\n");
    repo.write("new.txt", "n\n");

    GitTab tab = restore_git_tab(repo.path(), std::nullopt);
    set_git_tab_root(tab, repo.path());
    ASSERT_TRUE(tab.worker.has_value());
    // Polls for about five seconds at most. The loop also ends when time runs out, so the check of
    // loaded after it tells an answer from a timeout.
    for (int i = 0; i < 500 && !poll_git_status_worker(tab); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(tab.loaded);
    EXPECT_EQ(tab.repository_root, repo.path());
    EXPECT_EQ(shown(tab), (std::vector<std::string>{" M sub", " M   changed.txt", " A new.txt"}));

    // The three rows still cover the whole repository, with paths from its root, although the tab
    // now stands in sub.
    set_git_tab_root(tab, repo / "sub");
    EXPECT_FALSE(tab.worker.has_value()) << "a folder inside the repository keeps the tree";
    EXPECT_EQ(tab.rows.size(), 3u);
    key(tab, U'j');
    // Taking the snapshot consumes the tab. The restored one is loaded at once, without polling
    // for a scan, and keeps the selection made by the j above.
    auto snapshot = take_git_tab_snapshot(std::move(tab));
    ASSERT_TRUE(snapshot.has_value());
    GitTab again = restore_git_tab(repo / "sub", std::move(snapshot));
    EXPECT_TRUE(again.loaded);
    EXPECT_EQ(selected(again), "sub/changed.txt");

    // Moving a tab with a running scan hands the scan over; the old one cancels nothing.
    start_git_status_scan(again);
    GitTab moved = std::move(again);
    again = std::move(moved);
    ASSERT_TRUE(again.worker.has_value());
    // The cancel flag is held through a shared pointer, so a moved-from tab that set it while
    // being overwritten would show up here.
    EXPECT_FALSE(again.worker->worker.cancel->load());

    testing::TempDir outside;
    // Drops the tree while the scan started above may still be running, and begins a new one. The
    // result relies on the temporary directory not lying inside some repository.
    set_git_tab_root(again, outside.path());
    EXPECT_FALSE(again.loaded) << "outside the repository everything is forgotten";
    EXPECT_TRUE(again.rows.empty());
    for (int i = 0; i < 500 && !poll_git_status_worker(again); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(again.loaded);
    EXPECT_FALSE(again.repository_root.has_value());
    EXPECT_FALSE(again.error.has_value()) << "no repository is not an error";
}

TEST(GitTabScan, AStaleOrLostWorkerIsToldApart) {
    GitTab tab;
    tab.directory = "/repo";
    auto [sender, receiver] = platform::make_channel<core::GitStatusMessage>();
    tab.generation = 2;
    // The tab and its handle are both at generation 2, while the message sent next carries 1, so
    // it must be dropped without marking the tab as loaded.
    tab.worker = GitStatusWorkerHandle{{std::move(receiver), std::make_shared<std::atomic<bool>>(false)}, 2};
    (void)sender.send(core::GitStatusMessage{core::GitStatusNoRepository{}, 1});
    EXPECT_FALSE(poll_git_status_worker(tab)) << "an older scan's answer is dropped";
    EXPECT_FALSE(tab.loaded);

    // A fresh channel is needed because the first sender is still alive, which would make its
    // channel look merely empty. Destroying this sender without a message is how a died worker
    // appears to the receiver.
    auto [sender2, receiver2] = platform::make_channel<core::GitStatusMessage>();
    tab.worker = GitStatusWorkerHandle{{std::move(receiver2), std::make_shared<std::atomic<bool>>(false)}, 2};
    { auto gone = std::move(sender2); }
    // True although no status came: the error is a change that has to be drawn.
    EXPECT_TRUE(poll_git_status_worker(tab));
    EXPECT_EQ(tab.error, "Git status worker stopped unexpectedly");
    EXPECT_FALSE(take_git_tab_snapshot(std::move(tab)).has_value()) << "a tab with an error leaves no snapshot";
}

// Trailing blanks are kept, so an expected row must be padded to the full width of the frame.
std::string row_text(const tui::Frame& f, std::uint16_t y) {
    std::string out;
    for (std::uint16_t x = 0; x < f.width; ++x) out += tui::cell_at(f, x, y).symbol;
    return out;
}

TEST(GitTabView, TitleRowsMessagesAndFooter) {
    const Theme theme = build_theme(ThemeId::CatppuccinMocha);
    // Not used by name again: it acts through its lifetime, so the rows below can be compared as
    // plain characters, with v for an open folder and d and f for folders and files.
    const nembra::testing::AsciiProfile ascii;
    GitTab tab = tab_of({entry("src/a.cpp", K::Added, K::Modified), entry("notes", K::Unchanged, K::Unmerged)},
                        {"/repo/notes"});
    // A folded path that no row has must not disturb the drawing; src still shows as open.
    tab.folded.insert("nothing");
    tui::Frame f = tui::new_frame(40, 6);
    render_git_tab(f, Rect{0, 0, 40, 6}, tab, std::nullopt, theme);
    EXPECT_EQ(row_text(f, 1), " Git /repo                              ");
    EXPECT_EQ(row_text(f, 2), "AM  v d src                             ");
    EXPECT_EQ(row_text(f, 3), "AM      f a.cpp                         ");
    EXPECT_EQ(row_text(f, 4), " U+   f notes                           ");
    EXPECT_EQ(tui::cell_at(f, 0, 2).style.bg, theme.selection_background) << "the selected row";
    EXPECT_EQ(tui::cell_at(f, 1, 4).style.fg, theme.git_removed);
    EXPECT_TRUE(tui::cell_at(f, 1, 4).style.bold) << "a conflict letter is bold";
    EXPECT_EQ(tui::cell_at(f, 8, 4).style.fg, theme.git_removed) << "a conflicted name";
    // a.cpp is added on the staged side and modified in the worktree; its name takes the colour of
    // the addition.
    EXPECT_EQ(tui::cell_at(f, 10, 3).style.fg, theme.git_added) << "an added name";
    EXPECT_NE(row_text(f, 5).find("Enter"), std::string::npos);
    EXPECT_EQ(row_text(f, 5).find("Open"), std::string::npos) << "too narrow for the labels";

    tui::Frame wide = tui::new_frame(80, 6);
    render_git_tab(wide, Rect{0, 0, 80, 6}, tab, std::nullopt, theme);
    EXPECT_NE(row_text(wide, 5).find("Refresh"), std::string::npos);
    // The footer line is shared: an open find prompt replaces the key hints, and so does a message
    // once the prompt is closed. The same frame is drawn over each time, so old text must be
    // overwritten.
    tab.find_open = true;
    tab.find_query = "abc";
    render_git_tab(wide, Rect{0, 0, 80, 6}, tab, std::nullopt, theme);
    EXPECT_TRUE(row_text(wide, 5).starts_with("/abc "));
    tab.find_open = false;
    render_git_tab(wide, Rect{0, 0, 80, 6}, tab, std::string("Cannot open symlink x"), theme);
    EXPECT_TRUE(row_text(wide, 5).starts_with("Cannot open symlink x"));

    // Filled by moving tabs in, since a braced initializer list could only copy them.
    const std::vector<std::pair<GitTab, std::string>> messages = [] {
        std::vector<std::pair<GitTab, std::string>> m;
        m.emplace_back(tab_of({}), "Working tree is clean");
        GitTab none;
        none.loaded = true;
        m.emplace_back(std::move(none), "No Git repository found");
        GitTab failed;
        failed.loaded = true;
        // This tab has no repository root either, so the error text must win over the message
        // about a missing repository.
        failed.error = "Git repository has no worktree";
        m.emplace_back(std::move(failed), "Git repository has no worktree");
        return m;
    }();
    for (const auto& [t, text] : messages) {
        tui::Frame m = tui::new_frame(40, 10);
        render_git_tab(m, Rect{0, 0, 40, 10}, t, std::nullopt, theme);
        // Centred with integer division, so an odd remainder goes to the right: the 21 letters of
        // the first message start at column 9 of 40.
        EXPECT_EQ(row_text(m, 5).find(text), (40 - text.size()) / 2) << text;
    }
}

// A name that is not UTF-8 is drawn with its bad bytes escaped, and opens by its own bytes.
TEST(GitTabView, ANameThatIsNotUtf8IsShownEscapedAndStaysOperable) {
    if (std::filesystem::path::preferred_separator != '/')
        GTEST_SKIP() << "a name of bytes that are not UTF-8 exists only where names are bytes (Windows' are UTF-16)";
    const Theme theme = build_theme(ThemeId::CatppuccinMocha);
    const nembra::testing::AsciiProfile ascii;
    // A hex escape swallows every hex digit that follows it; here the slash and the dot end the
    // two escapes.
    GitTab tab = tab_of({entry("caf\xff/d\xfe.txt", K::Unchanged, K::Added)});
    tui::Frame f = tui::new_frame(40, 5);
    render_git_tab(f, Rect{0, 0, 40, 5}, tab, std::nullopt, theme);
    // One bad byte takes four columns on screen, yet the open request below must still carry the
    // single raw byte, or the file would not be found.
    EXPECT_EQ(row_text(f, 2), " A  v d caf\\xFF                         ");
    EXPECT_EQ(row_text(f, 3), " A      f d\\xFE.txt                     ");
    key(tab, U'j');
    EXPECT_EQ(std::get<GitTabOpen>(key(tab, KeyCode::Enter)), (GitTabOpen{"/repo/caf\xff/d\xfe.txt", GitOpenSplit::CurrentWindow}));
}

}  // namespace
}  // namespace nembra::app

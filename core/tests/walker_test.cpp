/*
 * Builds small directory trees on disk and checks which entries the recursive walker and the
 * one-level directory listing report, in which order and with which errors. The trees come from
 * short entry strings, and walk_names or listed_names turns the results into plain names to
 * compare with a list. The walker tests cover ignore rules inside and outside a repository,
 * parallel runs, early stopping and unreadable directories. The listing tests cover sorting,
 * hidden and ignored names, entry paths and the worker that delivers its result through a channel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/src/fs_entry/directory_listing.hpp"
#include "core/src/fs_entry/walker.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/path_text.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Entries: "a/b" a file (its text after '=' when given), "d/" a directory, "l -> t" a link.
void make_tree(const fs::path& root, const std::vector<std::string>& entries) {
    // The forms are tried in this order: an entry containing " -> " is a link, then one ending in
    // '/' is a directory, even if it has an '='. A file's text must therefore contain no " -> "
    // and not end in '/'; the ignore files here end in a line break. Link targets are used as
    // written, so "src/flink -> x.c" points to src/x.c.
    for (const std::string& e : entries) {
        if (const size_t arrow = e.find(" -> "); arrow != std::string::npos) {
            fs::create_directories((root / e.substr(0, arrow)).parent_path());
            EXPECT_TRUE(platform::test_support::make_symbolic_link(e.substr(arrow + 4), root / e.substr(0, arrow)));
        } else if (e.ends_with('/')) {
            fs::create_directories(root / e);
        } else {
            const size_t eq = e.find('=');
            const fs::path p = root / e.substr(0, eq);
            fs::create_directories(p.parent_path());
            // Without an '=' the first substr takes the whole entry as the path and the file gets
            // the text "x". Binary mode keeps "\n" from becoming CRLF on Windows.
            std::ofstream(p, std::ios::binary) << (eq == std::string::npos ? "x" : e.substr(eq + 1));
        }
    }
}

// A repository as libgit2 recognises one, without running git.
void make_repository(const fs::path& root, const std::string& config = "") {
    fs::create_directories(root / ".git/objects");
    fs::create_directories(root / ".git/refs/heads");
    // A test writes info/exclude later, and opening a file for writing doesn't create its
    // directory.
    fs::create_directories(root / ".git/info");
    std::ofstream(root / ".git/HEAD") << "ref: refs/heads/main\n";
    // The extra text lands at the end of the [core] section, so a caller can pass bare core
    // settings.
    std::ofstream(root / ".git/config") << "[core]\n\trepositoryformatversion = 0\n\tbare = false\n" << config;
}

// Paths below the root of every entry the walk yields (directories with a trailing '/').
Names walk_names(const fs::path& root, bool show_ignored, bool parallel = false) {
    Names out;
    std::mutex m;
    auto record = [&](WalkEntry& e) {
        // The root has no name below itself, and entries with an error are left out of the list,
        // so a failed read shows up here as a missing name.
        if (e.depth == 0 || e.error) return WalkControl::Continue;
        // The extra 1 skips the separator after the root, which must be passed without a trailing
        // one.
        std::string rel = e.path.substr(root.native().size() + 1);
        if (e.type == platform::EntryType::Directory) rel += '/';
        std::lock_guard lock(m);
        out.push_back(rel);
        return WalkControl::Continue;
    };
    DirectoryWalker w = fs_entry_walker(root, show_ignored);
    if (parallel) {
        // Each visitor is an object of its own, but all of them point to the same function and so
        // append to one list; that is why record takes the lock. The function lives in this block
        // and run_parallel is called within it.
        struct V : WalkVisitor {
            std::function<WalkControl(WalkEntry&)>* f;
            WalkControl visit(WalkEntry& e) override { return (*f)(e); }
        };
        std::function<WalkControl(WalkEntry&)> f = record;
        w.threads(4).run_parallel([&] {
            auto v = std::make_unique<V>();
            v->f = &f;
            return v;
        });
    } else {
        w.run_sequential(record);
    }
    // Threads finish in no fixed order. Sorting by bytes makes both kinds of run comparable and
    // fixes the order the expected lists must have: '.' before letters, and a directory before its
    // contents.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Walker, IgnoreFilesHiddenEntriesLinksAndTheRootGit) {
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::symbolic_links_available());
    testing::TempDir dir;
    const fs::path root = dir / "proj";
    make_tree(root, {".gitignore=*.o\nbuild/\n!keep.o\n", "a.o", "keep.o", "src/x.c", "src/x.o", "build/out",
                     ".hidden", "src/.ignore=secret*\n", "src/secret.txt", "src/sub/secret.txt", "docs/.gitignore=*.md\n",
                     "docs/a.md", "docs/a.txt", "vendor/.git/config", "link -> src", "src/flink -> x.c"});
    make_repository(root);
    // keep.o returns through the '!' rule, while src/.ignore also hides the secret.txt one level
    // further down. Links are listed but not entered: "link" has no '/' and nothing below it. Only
    // the root's own .git is left out, so vendor/.git appears.
    EXPECT_EQ(walk_names(root, false),
              (Names{".gitignore", ".hidden", "docs/", "docs/.gitignore", "docs/a.txt", "keep.o", "link", "src/",
                     "src/.ignore", "src/flink", "src/sub/", "src/x.c", "vendor/", "vendor/.git/", "vendor/.git/config"}));
    // Git's rules off: ignored files come back, .ignore still holds, the root .git stays out.
    EXPECT_EQ(walk_names(root, true),
              (Names{".gitignore", ".hidden", "a.o", "build/", "build/out", "docs/", "docs/.gitignore", "docs/a.md",
                     "docs/a.txt", "keep.o", "link", "src/", "src/.ignore", "src/flink", "src/sub/", "src/x.c",
                     "src/x.o", "vendor/", "vendor/.git/", "vendor/.git/config"}));
    // Four threads must find the same entries as the sequential walk.
    EXPECT_EQ(walk_names(root, false, true), walk_names(root, false));
}

TEST(Walker, RulesFromOutsideTheTree) {
    testing::TempDir dir;
    const fs::path repo = dir / "repo";
    // "/top.txt" applies only next to its .gitignore, so sub/top.txt stays listed. "sub/deep/" and
    // "*.tmp" hide deep and a.tmp, while a.log, excluded through info/exclude, comes back through
    // "!*.log" in sub/.ignore.
    make_tree(repo, {".gitignore=/top.txt\nsub/deep/\n", "excludes=*.tmp\n", "sub/a.tmp", "sub/a.log", "sub/b.txt",
                     "sub/top.txt", "sub/deep/f", "sub/.ignore=!*.log\n", "top.txt"});
    // The path is written with forward slashes because a backslash starts an escape in a git
    // config value.
    make_repository(repo, "\texcludesFile = " + (repo / "excludes").generic_string() + "\n");
    std::ofstream(repo / ".git/info/exclude") << "*.log\n";
    // Walking a subdirectory: the parent's .gitignore (anchored to the parent), info/exclude
    // and the configured excludes file all apply; the .ignore re-include wins over git's rules.
    EXPECT_EQ(walk_names(repo / "sub", false), (Names{".ignore", "a.log", "b.txt", "top.txt"}));
    EXPECT_EQ(walk_names(repo / "sub", true), (Names{".ignore", "a.log", "a.tmp", "b.txt", "deep/", "deep/f", "top.txt"}));
}

TEST(Walker, GitRulesApplyOutsideARepository) {
    testing::TempDir dir;
    // No .git is created here, yet .gitignore counts. Showing ignored files brings back
    // ignored.txt but not never.txt, which .ignore hides.
    make_tree(dir.path(), {"plain/.gitignore=ignored.txt\n", "plain/ignored.txt", "plain/kept.txt",
                           "plain/.ignore=never.txt\n", "plain/never.txt"});
    EXPECT_EQ(walk_names(dir / "plain", false), (Names{".gitignore", ".ignore", "kept.txt"}));
    EXPECT_EQ(walk_names(dir / "plain", true), (Names{".gitignore", ".ignore", "ignored.txt", "kept.txt"}));
}

TEST(Walker, AVisitorCanStopTheWholeWalk) {
    testing::TempDir dir;
    std::vector<std::string> files;
    for (int d = 0; d < 20; ++d)
        for (int f = 0; f < 20; ++f) files.push_back("d" + std::to_string(d) + "/f" + std::to_string(f));
    make_tree(dir.path(), files);
    struct Counter : WalkVisitor {
        std::atomic<int>* seen;
        // The threads share one counter, so it is atomic. Every visit from the fifth on returns
        // Quit, including those of threads already under way when the first Quit came.
        WalkControl visit(WalkEntry&) override { return ++*seen >= 5 ? WalkControl::Quit : WalkControl::Continue; }
    };
    std::atomic<int> seen{0};
    fs_entry_walker(dir.path(), false).threads(4).run_parallel([&] {
        auto v = std::make_unique<Counter>();
        v->seen = &seen;
        return v;
    });
    // The tree has 400 files, so a count below 40 shows that the walk was cut short while leaving
    // room for entries the other threads had in hand.
    EXPECT_LT(seen.load(), 40);  // each thread stops at its next entry
}

TEST(Walker, ErrorsAreEntriesAndTheWalkGoesOn) {
    testing::TempDir dir;
    make_tree(dir.path(), {"open/f", "closed/g"});
    fs::permissions(dir / "closed", fs::perms::none);
    // If the directory still opens, the permission bits don't bind this user and no error could be
    // expected. Access is restored on this path as well, since closed/g can't be deleted without
    // it.
    if (platform::open_directory(dir / "closed")) {
        fs::permissions(dir / "closed", fs::perms::owner_all);
        GTEST_SKIP() << "running with permission to read any directory";
    }
    size_t errors = 0;
    Names files;
    fs_entry_walker(dir.path(), false).run_sequential([&](WalkEntry& e) {
        // The error is tested first, so a failed entry is not counted as a file as well. The
        // unreadable "closed" gives one error, and its "g" is not seen.
        if (e.error) ++errors;
        else if (e.type == platform::EntryType::Regular) files.push_back(std::string(e.name()));
        return WalkControl::Continue;
    });
    fs::permissions(dir / "closed", fs::perms::owner_all);
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(files, Names{"f"});
}

std::vector<std::string> listed_names(const fs::path& p, bool show_ignored) {
    auto listing = list_directory_entries(p, show_ignored);
    EXPECT_TRUE(listing);
    std::vector<std::string> out;
    // The suffixes put the flags into the name, so one comparison checks order, directory flag and
    // hidden flag together.
    for (const auto& e : *listing) out.push_back(e.name + (e.is_dir ? "/" : "") + (e.is_hidden ? " (hidden)" : ""));
    return out;
}

TEST(DirectoryListing, OrderAndVisibility) {
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::symbolic_links_available());
    testing::TempDir dir;
    make_tree(dir.path(), {".git/", ".env", "b.txt", "A/", "c/", "Zeta", "alpha", "linkdir -> A", "A/inner",
                           ".gitignore=ignored.txt\n", "ignored.txt", ".ignore=never.txt\n", "never.txt",
                           std::string("bad\xff") + "name"});
    // Directories come first, then the rest without regard to case, which puts "Zeta" last.
    // "linkdir" stands among the files because a link to a directory doesn't count as one. The
    // invalid byte 0xff is shown as U+FFFD, and .git is missing from both listings.
    EXPECT_EQ(listed_names(dir.path(), false),
              (Names{"A/", "c/", ".env (hidden)", ".gitignore (hidden)", ".ignore (hidden)", "alpha", "b.txt",
                     "bad\xEF\xBF\xBDname", "linkdir", "Zeta"}));
    EXPECT_EQ(listed_names(dir.path(), true),
              (Names{"A/", "c/", ".env (hidden)", ".gitignore (hidden)", ".ignore (hidden)", "alpha", "b.txt",
                     "bad\xEF\xBF\xBDname", "ignored.txt", "linkdir", "Zeta"}));
    auto missing = list_directory_entries(dir / "missing", false);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, platform::IoErrorKind::NotFound);
}

// An entry's path is the directory's joined with its name by the system's separator, as the
// paths it is shown and compared with are.
TEST(DirectoryListing, EntryPathsJoinTheDirectoryAndTheName) {
    testing::TempDir dir;
    make_tree(dir.path(), {"sub/", "sub/x", "a.txt", "\xC3\xA9t\xC3\xA9.txt"});
    auto listing = list_directory_entries(dir.path(), false);
    ASSERT_TRUE(listing);
    // Three, because the listing doesn't descend to sub/x.
    ASSERT_EQ(listing->size(), 3u);
    for (const auto& e : *listing) EXPECT_EQ(e.path.native(), (dir.path() / platform::text_path(e.name)).native()) << e.name;
}

TEST(DirectoryListing, WorkerAnswersOnceWithTheCanonicalPath) {
    testing::TempDir dir;
    make_tree(dir.path(), {"sub/f"});
    auto rx = spawn_directory_listing_worker(dir / "sub/../sub", true);
    // The result has two layers: the outer one tells whether a message arrived, the inner one
    // whether the listing worked.
    auto message = rx.recv();
    ASSERT_TRUE(message);
    ASSERT_TRUE(*message);
    EXPECT_EQ((*message)->display_path, dir / "sub");
    ASSERT_EQ((*message)->entries.size(), 1u);
    EXPECT_EQ((*message)->entries[0].path, dir / "sub/f");  // listed under the shown path
    // The worker's end of the channel closes after its one message, so a second receive reports
    // the disconnection instead of waiting.
    EXPECT_EQ(rx.recv().error(), platform::RecvError::Disconnected);
    auto failed = spawn_directory_listing_worker(dir / "none", true).recv();
    // A directory that doesn't exist still produces a message, and that message carries the error.
    ASSERT_TRUE(failed);
    EXPECT_FALSE(*failed);
}

}  // namespace
}  // namespace nembra::core

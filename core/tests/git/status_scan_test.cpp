/*
 * Runs the status scanner on temporary repositories and takes the expected answer from git itself.
 * One helper flattens a scan into a set of rows, another parses `git status --porcelain=v2` into
 * the same shape, and the two sets must be equal. Both sides read the repository as it stands at
 * the call, so a test finishes its changes before it compares. Path validation, path kinds, the
 * entry limit and the background worker are checked against fixed values instead.
 */
#include "core/src/git/status_scan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "core/src/git/status_worker.hpp"
#include "core/tests/git_command.hpp"
#include "platform/src/path_text.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

using testing::GitRepo;
using testing::GitRepoWithSubmodule;
using PK = GitStatusPathKind;

// Returns a reference into `scan`, so a temporary argument is gone at the end of the full
// expression: callers copy the result with `auto` or keep the scan in a variable. When there is no
// result the test is marked as failed and the static empty one is returned, so the caller's
// comparisons still run without a null dereference.
const GitStatusScanned& scanned(const GitStatusScan& scan) {
    static const GitStatusScanned none;
    if (auto* f = std::get_if<GitStatusFailed>(&scan)) ADD_FAILURE() << "scan failed: " << f->message;
    auto* s = std::get_if<GitStatusScanned>(&scan);
    if (s == nullptr) ADD_FAILURE() << "no scan result";
    return s ? *s : none;
}

// The placeholder text makes a scan that unexpectedly succeeded show up as a plain string
// mismatch.
std::string failure(const GitStatusScan& scan) {
    auto* f = std::get_if<GitStatusFailed>(&scan);
    return f ? f->message : "(no failure)";
}

// (path, staged letter, unstaged letter, source) as `git status --porcelain=v2` reports them,
// with typechanges as modifications and conflicts as unstaged "U", as the tab shows them.
using Row = std::tuple<std::string, char, char, std::string>;

// A set drops the order and folds identical rows, so tests that care about order or count look at
// `entries` itself. The staged source wins when an entry has both.
std::set<Row> rows_of(const GitStatusScanned& s) {
    std::set<Row> rows;
    for (const auto& e : s.entries) {
        auto source = e.index_source ? e.index_source->string() : e.worktree_source ? e.worktree_source->string() : "";
        rows.emplace(e.path.string(), git_status_letter(e.index_kind), git_status_letter(e.worktree_kind), source);
    }
    return rows;
}

// A path listed twice (removed from the index, still on disk) is one row, as in the tab.
std::set<Row> porcelain_rows(const GitRepo& repo) {
    std::map<std::string, Row> rows;
    // Finds the row or starts a blank one. For uncache.txt git prints a `1 D.` record and a `?`
    // record: the first sets the staged letter to D, the second gets the same row back and sets
    // the unstaged letter to A.
    auto row = [&](const std::string& path) -> Row& {
        auto [it, fresh] = rows.try_emplace(path, Row{path, ' ', ' ', ""});
        return it->second;
    };
    std::istringstream in(repo.git({"status", "--porcelain=v2"}));
    std::string line;
    // Porcelain v2 writes "." for an unchanged side, where the rows use a space.
    auto letter = [](char c) { return c == '.' ? ' ' : c == 'T' ? 'M' : c; };
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string tag, xy, field;
        f >> tag;
        if (tag == "?") {
            // Cut from the line, not read with `>>`, so that a name with spaces stays whole. Git
            // ends an untracked directory with "/", which the scan's paths do not have.
            std::string path = line.substr(2);
            if (path.ends_with("/")) path.pop_back();
            std::get<2>(row(path)) = 'A';
            continue;
        }
        f >> xy;
        // Fields between the XY letters and the path: a normal record has the submodule state,
        // three modes and two hashes (6), a rename or copy adds its score (7), and a conflict has
        // four modes and three hashes (8).
        int skip = tag == "1" ? 6 : tag == "2" ? 7 : 8;
        for (int i = 0; i < skip; ++i) f >> field;
        std::string rest;
        // The remainder starts with the separating space, which is erased; spaces inside the name
        // survive.
        std::getline(f, rest);
        rest.erase(0, 1);
        if (tag == "u") {
            std::get<2>(row(rest)) = 'U';
            continue;
        }
        std::string source;
        if (tag == "2") {
            // A rename record holds the new path, a tab, then the old path. The source must be
            // taken before `rest` is cut down to the new path.
            auto tab = rest.find('\t');
            source = rest.substr(tab + 1);
            rest = rest.substr(0, tab);
        }
        Row& r = row(rest);
        if (xy[0] != '.') std::get<1>(r) = letter(xy[0]), std::get<3>(r) = source;
        if (xy[1] != '.') std::get<2>(r) = letter(xy[1]);
    }
    std::set<Row> out;
    for (auto& [path, r] : rows) out.insert(r);
    return out;
}

TEST(GitStatusScan, OutsideARepositoryCleanAndBare) {
    // Has to come before the first GitRepo or run_git(): both dereference the optional program
    // path, and the GitRepo constructor already runs `git init`.
    NEMBRA_REQUIRE_GIT();
    testing::TempDir outside;
    EXPECT_TRUE(std::holds_alternative<GitStatusNoRepository>(scan_git_status(outside.path(), nullptr)));
    testing::run_git(outside.path(), {"init", "-q", "--bare", "bare.git"});
    EXPECT_EQ(failure(scan_git_status(outside / "bare.git", nullptr)), "Git repository has no worktree");

    GitRepo repo;
    repo.write("a.txt", "a\n");
    repo.commit_all();
    std::filesystem::create_directories(repo / "sub");
    // Started in a subdirectory, the scan still reports the top of the worktree as its root.
    auto clean = scanned(scan_git_status(repo / "sub", nullptr));
    EXPECT_EQ(clean.root, repo.path());
    EXPECT_TRUE(clean.entries.empty());
}

TEST(GitStatusScan, SamePathsAndStatesAsGitStatus) {
    NEMBRA_REQUIRE_GIT();
    GitRepo repo;
    // Each file holds its own name, so no two contents are equal and the staged deletion of
    // uncache.txt cannot pair with an identical added file as a rename.
    for (const char* name : {"keep.txt", "modify.txt", "stage.txt", "remove.txt", "uncache.txt", "type.txt", "both.txt"})
        repo.write(name, std::string(name) + "\n");
    repo.write("rename-me.txt", "a fairly long line so that the rename is found\nand another\n");
    repo.write("conflict.txt", "base\n");
    repo.commit_all("base");
    repo.git({"checkout", "-q", "-b", "other"});
    repo.write("conflict.txt", "theirs\n");
    repo.commit_all("theirs");
    repo.git({"checkout", "-q", "main"});
    repo.write("conflict.txt", "ours\n");
    repo.commit_all("ours");
    // Called through run_git() because GitRepo::git() would fail the test on the non-zero exit
    // code.
    testing::run_git(repo.path(), {"merge", "-q", "other"});  // fails with the conflict, on purpose

    // Nothing is committed from here on. commit_all() stages the whole worktree first and would
    // wipe out the differences set up below.
    repo.write("modify.txt", "changed\n");
    repo.write("stage.txt", "staged\n");
    repo.git({"add", "stage.txt"});
    // Staged once and then changed again, so this one path carries a letter on both sides.
    repo.write("both.txt", "staged\n");
    repo.git({"add", "both.txt"});
    repo.write("both.txt", "and again\n");
    std::filesystem::remove(repo / "remove.txt");
    repo.git({"rm", "-q", "--cached", "uncache.txt"});
    repo.git({"mv", "rename-me.txt", "renamed.txt"});
    std::filesystem::remove(repo / "type.txt");
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link("keep.txt", repo / "type.txt"));
    repo.write("untracked.txt", "u\n");
    std::filesystem::create_directories(repo / "newdir");
    // By default git folds an untracked directory into one row, so this shows as "newdir" and not
    // as the file inside it.
    repo.write("newdir/inner.txt", "i\n");
    repo.write("added.txt", "n\n");
    repo.git({"add", "added.txt"});
    repo.write("intent.txt", "i\n");
    // Intent to add puts the name in the index without its content, so git reports the addition on
    // the unstaged side.
    repo.git({"add", "-N", "intent.txt"});
    repo.write(".gitignore", "ignored/\n*.log\n");
    std::filesystem::create_directories(repo / "ignored");
    repo.write("ignored/x", "x\n");
    repo.write("newdir/skip.log", "x\n");

    auto s = scanned(scan_git_status(repo.path(), nullptr));
    EXPECT_EQ(rows_of(s), porcelain_rows(repo));

    // Rows carry no path kind, so the checks below look at the entries themselves. An unlisted
    // path fails the test and yields a default entry.
    auto find = [&](const char* p) {
        for (const auto& e : s.entries)
            if (e.path == p) return e;
        ADD_FAILURE() << p << " not listed";
        return GitStatusEntry{};
    };
    auto uncached = find("uncache.txt");
    EXPECT_EQ(uncached.index_kind, GitStatusKind::Deleted);
    EXPECT_EQ(uncached.worktree_kind, GitStatusKind::Added);
    auto renamed = find("renamed.txt");
    EXPECT_EQ(renamed.index_kind, GitStatusKind::Renamed);
    EXPECT_EQ(renamed.index_source, std::filesystem::path("rename-me.txt"));
    EXPECT_EQ(find("type.txt").path_kind, PK::Symlink);
    EXPECT_EQ(find("remove.txt").path_kind, PK::Missing);
    EXPECT_EQ(find("newdir").path_kind, PK::Directory);
    EXPECT_EQ(find("modify.txt").path_kind, PK::File);
}

// An unborn branch, line-ending conversion that makes a CR LF checkout clean, and a submodule
// whose files changed: the same paths and states as git says.
TEST(GitStatusScan, UnbornBranchLineEndingsAndSubmodulesAsGitStatus) {
    NEMBRA_REQUIRE_GIT();
    // With no commit yet there is no HEAD tree to compare with: the staged file counts as added in
    // the index, the loose one as untracked.
    GitRepo unborn;
    unborn.write("staged.txt", "s\n");
    unborn.git({"add", "staged.txt"});
    unborn.write("loose.txt", "l\n");
    auto fresh = scanned(scan_git_status(unborn.path(), nullptr));
    EXPECT_EQ(rows_of(fresh), porcelain_rows(unborn));
    EXPECT_EQ(rows_of(fresh).size(), 2u);

    GitRepo eol;
    eol.write("auto.txt", "a\nb\n");
    eol.write("attr.txt", "a\nb\n");
    eol.write("changed.txt", "a\nb\n");
    eol.write(".gitattributes", "attr.txt eol=crlf\n");
    eol.commit_all();
    // Set after the commit, so the stored blobs keep LF. Deleting the files and checking them out
    // again makes git write them with CR LF, auto.txt through this setting and attr.txt through
    // its attribute.
    eol.git({"config", "core.autocrlf", "true"});
    for (const char* name : {"auto.txt", "attr.txt", "changed.txt"}) std::filesystem::remove(eol / name);
    eol.git({"checkout", "--", "."});
    // The CR LF endings convert back to LF, which leaves "B" against "b" as the real change. It is
    // the one row expected.
    eol.write("changed.txt", "a\r\nB\r\n");
    auto converted = scanned(scan_git_status(eol.path(), nullptr));
    EXPECT_EQ(rows_of(converted), porcelain_rows(eol));
    EXPECT_EQ(rows_of(converted), (std::set<Row>{{"changed.txt", ' ', 'M', ""}}));

    GitRepoWithSubmodule with_submodule("one\n");
    GitRepo& super = with_submodule.super;
    // Writes inside the submodule's worktree. The outer repository shows that as a single modified
    // row for "mod", not for the inner file.
    super.write("mod/inner.txt", "changed\n");
    auto with_sub = scanned(scan_git_status(super.path(), nullptr));
    EXPECT_EQ(rows_of(with_sub), porcelain_rows(super));
    EXPECT_EQ(rows_of(with_sub), (std::set<Row>{{"mod", ' ', 'M', ""}}));
}

TEST(GitStatusScan, SortsComponentByComponentAndListsEveryUntrackedFileWhenAsked) {
    NEMBRA_REQUIRE_GIT();
    GitRepo repo;
    repo.write("z", "z\n");
    repo.commit_all();
    repo.git({"config", "status.showUntrackedFiles", "all"});
    // As plain strings "a.b" sorts before "a/b", since "." is 0x2E and "/" is 0x2F. By component
    // "a" comes before "a.b", so a/b is expected first.
    repo.write("a.b", "1\n");
    std::filesystem::create_directories(repo / "a");
    repo.write("a/b", "2\n");
    auto s = scanned(scan_git_status(repo.path(), nullptr));
    ASSERT_EQ(s.entries.size(), 2u);
    EXPECT_EQ(s.entries[0].path, "a/b");
    EXPECT_EQ(s.entries[1].path, "a.b");
    EXPECT_EQ(rows_of(s), porcelain_rows(repo));
    repo.git({"config", "status.showUntrackedFiles", "no"});
    EXPECT_TRUE(scanned(scan_git_status(repo.path(), nullptr)).entries.empty());
}

TEST(GitStatusScan, RefusesPathsThatAreNotPlainRelativeUtf8) {
    struct Case {
        std::string bytes;
        std::string result;  // the path, or the message
    };
    // Doubled slashes, an inner "." and a trailing "/" are normalised away, while an empty path, a
    // leading "/" or "./" and a climb through ".." are refused with the original bytes in the
    // message.
    std::vector<Case> cases = {
        {"a/b.txt", "a/b.txt"},
        {"a//b/./c", "a/b/c"},
        {"dir/", "dir"},
        {"", "Git returned unsafe repository path "},
        {"/etc/passwd", "Git returned unsafe repository path /etc/passwd"},
        {"a/../../b", "Git returned unsafe repository path a/../../b"},
        {"./a", "Git returned unsafe repository path ./a"},
        {"caf\xff/d\xe9j\xe0", "caf\xff/d\xe9j\xe0"},
    };
    constexpr auto own = static_cast<char>(std::filesystem::path::preferred_separator);
    if (own == '/') {
        cases.push_back({"back\\slash", "back\\slash"});  // a name like any
    } else {
        // The system's own separator or a drive in a part would reach outside the repository.
        for (const char* bytes : {"back\\slash", "..\\..\\evil", "a/C:evil", "C:\\evil"})
            cases.push_back({bytes, std::string("Git returned unsafe repository path ") + bytes});
    }
    // "/" between the parts on every system; bytes that are no UTF-8 name what they can (on
    // Windows, U+FFFD in their place).
    const auto shown = [&](const std::filesystem::path& p) {
        std::string text = platform::path_text(p);
        std::ranges::replace(text, own, '/');
        return text;
    };
    for (const auto& c : cases) {
        auto r = validate_git_status_path(c.bytes);
        // The expected text itself tells the two outcomes apart, so a path wrongly accepted or
        // wrongly refused shows as a text mismatch.
        const bool refused = c.result.starts_with("Git returned");
        EXPECT_EQ(r ? shown(*r) : r.error(), refused ? c.result : shown(platform::text_path(c.result))) << c.bytes;
    }
}

// On this system a name is bytes: one that is not UTF-8 is listed as Git lists it, bytes kept.
TEST(GitStatusScan, NamesThatAreNotUtf8AreListedWithTheirBytes) {
    NEMBRA_REQUIRE_GIT();
    GitRepo repo;
    repo.write("tracked\xfe", "x\n");
    repo.commit_all();
    repo.write("tracked\xfe", "y\n");
    repo.write("caf\xff.txt", "x\n");
    repo.write("fine.txt", "x\n");
    // Kept in a variable because `s` refers into it.
    const auto scan = scan_git_status(repo.path(), nullptr);
    const auto& s = scanned(scan);
    // Spelled out by hand, because porcelain_rows() does not undo the quoting git applies to such
    // names by default.
    EXPECT_EQ(rows_of(s), (std::set<Row>{{"caf\xff.txt", ' ', 'A', ""}, {"fine.txt", ' ', 'A', ""}, {"tracked\xfe", ' ', 'M', ""}}));
    EXPECT_EQ(repo.git({"-c", "core.quotePath=false", "status", "--porcelain"}), " M tracked\xfe\n?? caf\xff.txt\n?? fine.txt\n");
}

TEST(GitStatusScan, PathKindsWalkEveryComponentWithoutFollowingLinks) {
    testing::TempDir root;
    std::filesystem::create_directories(root / "dir");
    root.write("dir/file", "x");
    root.write("plain", "x");
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link("dir", root / "linkdir"));
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link("plain", root / "link"));
    // "linkdir/file" would exist if the link were followed, yet a link in the middle of a path
    // makes it Unsafe, as does a plain file there. A link as the last component is just a Symlink.
    const std::vector<std::pair<const char*, PK>> cases = {
        {"dir/file", PK::File},   {"dir", PK::Directory},      {"link", PK::Symlink},
        {"linkdir", PK::Symlink}, {"linkdir/file", PK::Unsafe}, {"plain/below", PK::Unsafe},
        {"gone", PK::Missing},    {"dir/gone", PK::Missing},
    };
    for (auto [path, kind] : cases) EXPECT_EQ(git_status_path_kind(root.path(), path), kind) << path;
}

// The limit is checked per path: at the limit the scan lists everything, one more fails it.
// The worker answers once with its generation; a cancelled worker never answers.
TEST(GitStatusScan, EntryLimitWorkerAndCancellation) {
    NEMBRA_REQUIRE_GIT();
    constexpr std::size_t limit = 2000;
    GitRepo repo;
    repo.write("base", "b\n");
    repo.commit_all();
    // Without this git's default would fold the files into 20 directory rows. Listed one by one,
    // 20 directories of 100 files give exactly 2000 entries; the committed "base" is clean and
    // adds none.
    repo.git({"config", "status.showUntrackedFiles", "all"});
    for (int d = 0; d < 20; ++d) {
        std::filesystem::create_directory(repo / ("d" + std::to_string(d)));
        for (int f = 0; f < 100; ++f) repo.write("d" + std::to_string(d) + "/f" + std::to_string(f), "");
    }
    EXPECT_EQ(scanned(scan_git_status(repo.path(), nullptr, limit)).entries.size(), limit);
    repo.write("one-more", "");
    EXPECT_EQ(failure(scan_git_status(repo.path(), nullptr, limit)), "Git status exceeds the 2000 entry safety limit");

    // No limit is passed here, and the 2001 entries that just failed the explicit limit of 2000
    // come back in full.
    auto worker = spawn_git_status_worker(repo.path(), 7);
    auto message = worker.results.recv();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->generation, 7u);
    EXPECT_EQ(scanned(message->scan).entries.size(), limit + 1);
    // The channel closes after the single answer, so a second receive ends with Disconnected
    // instead of waiting.
    EXPECT_EQ(worker.results.recv().error(), platform::RecvError::Disconnected);

    auto cancelled = spawn_git_status_worker(repo.path(), 8);
    cancelled.cancel->store(true);
    EXPECT_EQ(cancelled.results.recv().error(), platform::RecvError::Disconnected);
    // Called directly with the flag already set, the scan returns the cancellation as a failure;
    // through the worker it showed only as a closed channel.
    std::atomic<bool> set{true};
    EXPECT_EQ(failure(scan_git_status(repo.path(), &set)), "Git status scan cancelled");
}

}  // namespace
}  // namespace nembra::core

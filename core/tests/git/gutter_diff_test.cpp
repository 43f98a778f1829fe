/*
 * Tests how the text of an edited file becomes gutter marks against HEAD, and how the worktree
 * around a directory is found. It starts with the pure step from line hunks to marks, then runs
 * the whole diff on temporary repositories. In the diff results an empty list and std::nullopt are
 * different answers: the first means the text was compared and nothing differs, the second that no
 * comparison was made.
 */
#include "core/src/git/gutter_diff.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/src/git/repository.hpp"
#include "core/tests/git_command.hpp"
#include "platform/src/lazy_library.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

using K = GitGutterKind;
using M = GitGutterMark;
using testing::GitRepo;
using testing::GitRepoWithSubmodule;

TEST(GitGutterMarks, OneMarkPerHunkByKind) {
    std::vector<LineDiffHunk> hunks = {{0, 0, 0, 2}, {3, 5, 5, 6}, {7, 9, 8, 8}};
    EXPECT_EQ(gutter_marks_from_hunks(hunks),
              (std::vector<M>{{0, 2, K::GutterAdded}, {5, 1, K::GutterModified}, {8, 1, K::GutterDeleted}}));
}

// Buffers against a committed "a b c d e" file.
TEST(GitGutterDiff, MarksEditsAgainstHead) {
    NEMBRA_REQUIRE_GIT();
    GitRepo repo;
    auto file = repo.write("f.txt", "a\nb\nc\nd\ne\n");
    repo.commit_all();
    struct Case {
        const char* name;
        std::string buffer;
        std::vector<M> marks;
    };
    const std::vector<Case> cases = {
        {"unchanged", "a\nb\nc\nd\ne\n", {}},
        {"line changed", "a\nB\nc\nd\ne\n", {{1, 1, K::GutterModified}}},
        {"lines added", "a\nb\nx\ny\nc\nd\ne\n", {{2, 2, K::GutterAdded}}},
        {"line removed", "a\nc\nd\ne\n", {{1, 1, K::GutterDeleted}}},
        {"last line removed", "a\nb\nc\nd\n", {{4, 1, K::GutterDeleted}}},
        {"only a line ending changed", "a\nb\r\nc\nd\ne\n", {{1, 1, K::GutterModified}}},
        {"everything removed", "", {{0, 1, K::GutterDeleted}}},
    };
    // The file on disk keeps its committed text in every case; only the buffer passed in differs,
    // so the marks must come from the buffer.
    for (const auto& c : cases) EXPECT_EQ(git_gutter_diff(file, c.buffer), c.marks) << c.name;
}

TEST(GitGutterDiff, FilesHeadDoesNotHaveAreAllAdded) {
    NEMBRA_REQUIRE_GIT();
    GitRepo repo;
    // Unborn branch: no commit yet.
    auto early = repo.write("early.txt", "x\ny\n");
    EXPECT_EQ(git_gutter_diff(early, "x\ny\n"), (std::vector<M>{{0, 2, K::GutterAdded}}));
    repo.commit_all();
    auto untracked = repo.write("new.txt", "1\n2\n3\n");
    EXPECT_EQ(git_gutter_diff(untracked, "1\n2\n3\n"), (std::vector<M>{{0, 3, K::GutterAdded}}));
    // With no base and no text there are no hunks, but the file could be examined, so the answer
    // is an empty list and not std::nullopt.
    EXPECT_EQ(git_gutter_diff(untracked, ""), std::vector<M>{});
    auto staged = repo.write("staged.txt", "s\n");
    repo.git({"add", "staged.txt"});
    EXPECT_EQ(git_gutter_diff(staged, "s\n"), (std::vector<M>{{0, 1, K::GutterAdded}}));
    // Staged changes of a committed file are still marked: HEAD is the base, not the index.
    repo.write("early.txt", "x\nY\n");
    repo.git({"add", "early.txt"});
    // The index already equals this buffer, so a diff against the index would give no mark at all.
    EXPECT_EQ(git_gutter_diff(early, "x\nY\n"), (std::vector<M>{{1, 1, K::GutterModified}}));
}

TEST(GitGutterDiff, ComparesWithTheCheckedOutFormOfHeadAfterLineEndingFilters) {
    NEMBRA_REQUIRE_GIT();
    GitRepo repo;
    repo.write("auto.txt", "a\nb\n");
    repo.write("attr.txt", "a\nb\n");
    repo.write(".gitattributes", "attr.txt eol=crlf\n");
    repo.commit_all();
    repo.git({"config", "core.autocrlf", "true"});
    // Git leaves a file alone on checkout when it looks up to date. Removing both files forces it
    // to write them again through the line ending filters, one set by core.autocrlf and the other
    // by the attribute.
    std::filesystem::remove(repo / "auto.txt");
    std::filesystem::remove(repo / "attr.txt");
    repo.git({"checkout", "--", "auto.txt", "attr.txt"});
    for (const char* name : {"auto.txt", "attr.txt"}) {
        // A line ending alone counts as a change, so comparing with the raw LF blob would mark
        // both lines.
        EXPECT_EQ(git_gutter_diff(repo / name, "a\r\nb\r\n"), std::vector<M>{}) << name;
        EXPECT_EQ(git_gutter_diff(repo / name, "a\r\nB\r\n"), (std::vector<M>{{1, 1, K::GutterModified}})) << name;
    }
}

TEST(GitGutterDiff, NothingOutsideAWorktreeOrForFilesItCannotExamine) {
    NEMBRA_REQUIRE_GIT();
    testing::TempDir outside;
    auto loose = outside.write("loose.txt", "a\n");
    EXPECT_EQ(git_gutter_diff(loose, "a\n"), std::nullopt);
    EXPECT_EQ(git_gutter_diff(outside / "missing.txt", "a\n"), std::nullopt);

    GitRepo repo;
    repo.write("t.txt", "a\n");
    repo.commit_all();
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link("t.txt", repo / "link.txt"));
    // The link's target is tracked and has this very text, but the link is not followed to it; nor
    // is it treated as an untracked file, which would be marked as added.
    EXPECT_EQ(git_gutter_diff(repo / "link.txt", "a\n"), std::nullopt);
}

TEST(GitGutterDiff, SubmoduleFilesAndNonUtf8NamesAreDiffedInTheirOwnRepository) {
    NEMBRA_REQUIRE_GIT();
    GitRepoWithSubmodule with_submodule("one\ntwo\n");
    GitRepo& super = with_submodule.super;
    EXPECT_EQ(git_gutter_diff(super / "mod" / "inner.txt", "one\nTWO\n"),
              (std::vector<M>{{1, 1, K::GutterModified}}));

    // The byte ff never occurs in valid UTF-8, so the name must travel as raw bytes.
    const std::string odd = "caf\xff.txt";
    super.write(odd, "a\nb\n");
    super.commit_all("odd name");
    EXPECT_EQ(git_gutter_diff(super / odd, "a\nb\nc\n"), (std::vector<M>{{2, 1, K::GutterAdded}}));
}

TEST(GitWorktreeRoot, FoundFromAnyDirectoryInside) {
    NEMBRA_REQUIRE_GIT();
    GitRepo repo;
    std::filesystem::create_directories(repo / "a" / "b");
    EXPECT_EQ(find_git_worktree_root(repo / "a" / "b"), repo.path());
    EXPECT_EQ(find_git_worktree_root(repo.path()), repo.path());

    testing::TempDir outside;
    EXPECT_EQ(find_git_worktree_root(outside.path()), std::nullopt);
    testing::run_git(outside.path(), {"init", "-q", "--bare", "bare.git"});
    // A bare repository is a repository without a worktree, so there is no root to return.
    EXPECT_EQ(find_git_worktree_root(outside / "bare.git"), std::nullopt);
}

// Outside any repository libgit2 is never opened: a file there costs no start-up time or memory
// for it.
TEST(GitWorktreeRoot, OutsideAnyRepositoryLibgit2IsNotOpened) {
    // Whether the library is open is state of the whole process, so the check below means
    // something only if no earlier test has opened it.
    if (platform::libgit2_library().opened()) GTEST_SKIP() << "an earlier test in this process opened libgit2";
    testing::TempDir outside;
    std::filesystem::create_directories(outside / "a" / "b");
    EXPECT_EQ(find_git_worktree_root(outside / "a" / "b"), std::nullopt);
    EXPECT_FALSE(platform::libgit2_library().opened());
    // A directory that looks like a repository from above is left to libgit2.
    std::filesystem::create_directory(outside / "a" / ".git");
    // The empty .git directory is enough to have libgit2 asked, but it is no valid repository, so
    // the answer stays std::nullopt.
    EXPECT_EQ(find_git_worktree_root(outside / "a" / "b"), std::nullopt);
    EXPECT_TRUE(platform::libgit2_library().opened());
}

}  // namespace
}  // namespace nembra::core

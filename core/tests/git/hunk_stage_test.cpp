/*
 * Stages single hunks in real repositories and then asks Git itself what is staged and what is
 * left. The usual path is to load a view, pick a hunk by its id, pass it with a transaction to
 * stage_git_hunk, and compare the index with the file. A view serves only while its sources stand
 * as loaded, so a test loads a new one after a change that should not count as stale. The last
 * test needs no repository: it applies hand-made hunks to plain text.
 */
#include "core/src/git/hunk_stage.hpp"

#include <gtest/gtest.h>

#include "core/src/git/index_file.hpp"
#include "core/tests/git/hunk_test_support.hpp"

namespace nembra::core {
namespace {

using testing_hunks::HunkRepo;
using testing_hunks::numbered;
using testing_hunks::slurp;

// Gives success and failure as one string, so a test compares one value either way. The default
// transaction is made anew on each call, since one that has been claimed or cancelled cannot be
// used again.
std::string stage_text(const GitHunkView& view, std::size_t hunk, const HunkStageHooks* hooks = nullptr,
                       SharedHunkTransaction transaction = make_hunk_transaction()) {
    if (hunk >= view.hunks.size()) return "no such hunk";
    auto staged = stage_git_hunk({view, view.hunks[hunk].id}, transaction, hooks);
    return staged ? "staged" : staged.error().text();
}

// `git diff` without the header lines: what Git itself says is staged or left.
std::string diff_body(const HunkRepo& repo, std::vector<std::string> args) {
    args.insert(args.begin(), "diff");
    std::istringstream in(repo.git(args));
    std::string out, line;
    bool body = false;
    while (std::getline(in, line)) {
        if (line.starts_with("@@")) {
            body = true;
            line = line.substr(0, line.find("@@", 2) + 2);  // without Git's function context
        }
        if (body) out += line + "\n";
    }
    return out;
}

TEST(GitHunkStage, StagesExactlyTheSelectedHunkAsGitSeesIt) {
    NEMBRA_REQUIRE_GIT();
    HunkRepo repo("f.txt", numbered(30), numbered(30, {{3, "three\n"}, {25, "twenty-five\n"}}));
    repo.git({"update-index", "--index-version", "4"});
    auto view = repo.view();
    ASSERT_EQ(view.hunks.size(), 2u);
    EXPECT_EQ(stage_text(view, 1), "staged");

    EXPECT_EQ(diff_body(repo, {"--cached", "-U0"}), "@@ -25 +25 @@\n-line 25\n+twenty-five\n");
    EXPECT_EQ(diff_body(repo, {"-U0"}), "@@ -3 +3 @@\n-line 3\n+three\n");
    EXPECT_EQ(repo.fsck(), 0);
    EXPECT_EQ(repo.git({"status", "--porcelain"}), "MM f.txt\n");
    auto index = decode_git_index(slurp(repo / ".git" / "index"));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->version, 4u);
    const auto& entry = index->entries.front();
    EXPECT_EQ(entry.stat[0] | entry.stat[2] | entry.stat[5] | entry.stat[9], 0u);
    EXPECT_EQ(entry.mode(), 0100644u);
    // The cached tree would still name the tree from before the new blob was staged.
    for (const auto& ext : index->extensions) EXPECT_NE(ext.signature, "TREE");
    EXPECT_FALSE(std::filesystem::exists(repo / ".git" / "index.lock"));

    // The older view's other hunk is stale now: the index changed under it.
    EXPECT_EQ(stage_text(view, 0), "Git hunk view is stale (index: true, filters: true, worktree: false)");
    EXPECT_EQ(stage_text(repo.view(), 0), "staged");
    EXPECT_EQ(repo.indexed(), slurp(repo.file));
    EXPECT_EQ(repo.git({"status", "--porcelain"}), "M  f.txt\n");
}

TEST(GitHunkStage, ANameThatIsNotUtf8StagesLikeAnyOther) {
    NEMBRA_REQUIRE_GIT();
    // The byte 0xff never occurs in valid UTF-8. The "i" after it is no hex digit, so the escape
    // ends there.
    HunkRepo repo("d\xffir.txt", numbered(10), numbered(10, {{4, "four\n"}}));
    EXPECT_EQ(stage_text(repo.view(), 0), "staged");
    EXPECT_EQ(repo.indexed(), slurp(repo.file));
    // Without this setting Git would print the byte as an octal escape in quotes.
    EXPECT_EQ(repo.git({"-c", "core.quotePath=false", "status", "--porcelain"}), "M  d\xffir.txt\n");
}

TEST(GitHunkStage, LineEndingConversionsStageTheCleanForm) {
    NEMBRA_REQUIRE_GIT();
    struct Case {
        std::string name, attributes, autocrlf;
    } cases[] = {
        {"core.autocrlf", "", "true"},
        {"eol attribute", "*.txt eol=crlf\n", "false"},
    };
    for (const auto& c : cases) {
        HunkRepo repo("f.txt", numbered(12), numbered(12));
        if (!c.attributes.empty()) {
            repo.write(".gitattributes", c.attributes);
            repo.commit_all("attributes");
        }
        repo.git({"config", "core.autocrlf", c.autocrlf});
        // Deleting the file makes the checkout write it anew through the conversion, which gives
        // it CRLF endings.
        std::filesystem::remove(repo.file);
        repo.git({"checkout", "--", "f.txt"});
        std::string crlf = slurp(repo.file);
        ASSERT_NE(crlf.find("\r\n"), std::string::npos) << c.name;
        crlf.replace(crlf.find("line 2\r\n"), 8, "two\r\n");
        crlf.replace(crlf.find("line 11\r\n"), 9, "eleven\r\n");
        repo.write("f.txt", crlf);
        auto view = repo.view();
        ASSERT_EQ(view.hunks.size(), 2u) << c.name;
        EXPECT_EQ(stage_text(view, 0), "staged") << c.name;
        EXPECT_EQ(repo.indexed(), numbered(12, {{2, "two\n"}})) << c.name;
        EXPECT_EQ(diff_body(repo, {"-U0"}), "@@ -11 +11 @@\n-line 11\n+eleven\n") << c.name;
        EXPECT_EQ(repo.fsck(), 0) << c.name;
    }
}

// `ident` puts the blob's own id into the working-tree form, so a changed blob never smudges
// back to the text that was staged.
TEST(GitHunkStage, ContentThatDoesNotRoundTripIsRefused) {
    NEMBRA_REQUIRE_GIT();
    HunkRepo repo("f.txt", "$Id$\na\nb\n", "$Id$\na\nb\n");
    repo.write(".gitattributes", "f.txt ident\n");
    repo.commit_all("ident");
    std::filesystem::remove(repo.file);
    repo.git({"checkout", "--", "f.txt"});
    std::string expanded = slurp(repo.file);
    ASSERT_TRUE(expanded.starts_with("$Id: ")) << expanded;
    repo.write("f.txt", expanded + "c\n");
    EXPECT_EQ(stage_text(repo.view(), 0),
              "Git hunk staging does not support filtered content that cannot round-trip exactly: the cleaned "
              "staged blob did not smudge back to the selected-hunk result");
    EXPECT_EQ(repo.indexed(), "$Id$\na\nb\n");
}

TEST(GitHunkStage, RefusesWhatTheRewriteCannotKeep) {
    NEMBRA_REQUIRE_GIT();
    HunkRepo repo("f.txt", numbered(5), numbered(5, {{1, "one\n"}}));
    auto view = repo.view();
    repo.git({"update-index", "--skip-worktree", "f.txt"});
    view = repo.view();
    EXPECT_EQ(stage_text(view, 0), "Git hunk staging does not support entries marked skip-worktree");
    repo.git({"update-index", "--no-skip-worktree", "f.txt"});

    repo.git({"update-index", "--untracked-cache"});
    repo.git({"status", "--porcelain"});
    const std::string before = slurp(repo / ".git" / "index");
    EXPECT_EQ(stage_text(repo.view(), 0), "Git hunk staging cannot safely rewrite index extension(s): UNTR");
    EXPECT_EQ(slurp(repo / ".git" / "index"), before);
    repo.git({"update-index", "--no-untracked-cache"});

    // Edited on disk after loading: the file is re-read under the lock.
    view = repo.view();
    repo.write("f.txt", numbered(5, {{1, "ONE\n"}}));
    EXPECT_EQ(stage_text(view, 0), "Git hunk view is stale (index: false, filters: false, worktree: true)");

    // A buffer that differs from the file is never staged.
    EXPECT_EQ(stage_text(repo.view(numbered(5, {{1, "one\n"}})), 0),
              "Git hunk view is stale (index: false, filters: false, worktree: true)");
    EXPECT_EQ(repo.git({"diff", "--cached"}), "");
}

TEST(GitHunkStage, ALockHeldOrACancellationLeavesTheIndexAlone) {
    NEMBRA_REQUIRE_GIT();
    HunkRepo repo("f.txt", numbered(5), numbered(5, {{2, "two\n"}}));
    const auto index = repo / ".git" / "index";
    const std::string before = slurp(index);
    // An empty file is enough: its existence is the lock, not its content.
    repo.write(".git/index.lock", "");
    EXPECT_EQ(stage_text(repo.view(), 0),
              fmt::format("could not lock Git index: The lock for resource '{}' could not be obtained immediately "
                          "after 1 attempt(s). The lockfile at '{}.lock' might need manual deletion.",
                          index.string(), index.string()));
    std::filesystem::remove(repo / ".git" / "index.lock");

    auto cancelled = make_hunk_transaction();
    cancel_hunk_transaction(*cancelled);
    EXPECT_EQ(stage_text(repo.view(), 0, nullptr, cancelled), "Git hunk staging was cancelled");

    // Cancelled while the new index sits in the lock file: still nothing changes.
    auto late = make_hunk_transaction();
    // The hook runs inside stage_git_hunk before the mutation is claimed; after the claim a
    // cancellation would have no effect.
    HunkStageHooks hooks{[&] { cancel_hunk_transaction(*late); }};
    EXPECT_EQ(stage_text(repo.view(), 0, &hooks, late), "Git hunk staging was cancelled");
    EXPECT_EQ(slurp(index), before);
    EXPECT_FALSE(std::filesystem::exists(repo / ".git" / "index.lock"));

    // Another writer that ignores the lock changes the index meanwhile.
    auto view = repo.view();
    HunkStageHooks overwrite{[&] {
        std::string changed = slurp(index);
        // Flipping one bit of the last byte touches the trailing checksum and no entry, so the
        // check must notice a change in the bytes alone.
        changed[changed.size() - 1] ^= 1;
        repo.write(".git/index", changed);
    }};
    EXPECT_EQ(stage_text(view, 0, &overwrite), "Git hunk view is stale (index: true, filters: false, worktree: false)");
}

TEST(GitHunkStage, ApplyingAHunkChecksItsOldSide) {
    GitHunk append;
    // Old ranges are 0-based with an exclusive end. 2 to 2 is empty and lies after "a" and "b", so
    // the row is appended.
    append.old_start = 2;
    append.old_end = 2;
    append.rows = {{std::nullopt, 2, "c\n", {}, {}, GitHunkRowKind::Added}};
    EXPECT_EQ(*apply_git_hunk("a\nb\n", append), "a\nb\nc\n");
    // The text has two lines, so 2 is the last start allowed.
    append.old_start = 3;
    EXPECT_EQ(apply_git_hunk("a\nb\n", append).error(), "old hunk range starts beyond the indexed file");
    GitHunk change;
    change.old_start = 0;
    change.old_end = 1;
    change.rows = {{0, std::nullopt, "x\n", {}, {}, GitHunkRowKind::Removed}};
    EXPECT_EQ(apply_git_hunk("a\nb\n", change).error(), "hunk context no longer matches the indexed file");
    // The row still doesn't match either, so this message shows that the range is checked before
    // the text.
    change.old_end = 4;
    EXPECT_EQ(apply_git_hunk("a\nb\n", change).error(), "old hunk range ends beyond the indexed file");
}

}  // namespace
}  // namespace nembra::core

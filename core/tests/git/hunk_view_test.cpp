/*
 * Loads hunk views from real repositories and checks their rows, ranges, ids, refusals and
 * staleness. load_git_hunk_view takes a path and the buffer text, so a test can show text that the
 * file on disk does not hold. A loaded view keeps what check_git_hunk_view_fresh needs to tell
 * later whether the index, the filters or the file have changed.
 */
#include "core/src/git/hunk_view.hpp"

#include <gtest/gtest.h>

#include "core/tests/git/hunk_test_support.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

using testing_hunks::HunkRepo;
using testing_hunks::numbered;
using testing_hunks::slurp;
using R = GitHunkRowKind;

// Leaves out text and spans, so that a whole hunk is compared by kind and line numbers only.
struct RowSummary {
    R kind;
    std::optional<std::uint64_t> old_line, new_line;
    friend bool operator==(const RowSummary&, const RowSummary&) = default;
};
std::vector<RowSummary> summary(const GitHunk& h) {
    std::vector<RowSummary> out;
    for (const auto& r : h.rows) out.push_back({r.kind, r.old_line, r.new_line});
    return out;
}

TEST(GitHunkView, GroupsChangesWithThreeLinesOfContext) {
    NEMBRA_REQUIRE_GIT();
    // Lines 2 and 9 changed: 6 unchanged lines between them make one hunk; lines 2 and 10,
    // with 7 between them, make two.
    HunkRepo repo("f.txt", numbered(20), "");
    // The file on disk is empty; the view takes its text from the argument.
    auto joined = repo.view(numbered(20, {{2, "two\n"}, {9, "nine\n"}}));
    ASSERT_EQ(joined.hunks.size(), 1u);
    const auto& h = joined.hunks[0];
    EXPECT_EQ((std::array{h.old_start, h.old_end, h.new_start, h.new_end}), (std::array<std::uint64_t, 4>{0, 12, 0, 12}));
    // Ten context rows, and a removed and an added one for each of the two changes.
    EXPECT_EQ(h.rows.size(), 14u);
    EXPECT_EQ(h.rows[1].kind, R::Removed);
    EXPECT_EQ(h.rows[1].text, "line 2\n");
    EXPECT_EQ(h.rows[2].kind, R::Added);
    EXPECT_EQ(h.rows[2].text, "two\n");
    EXPECT_FALSE(joined.conflicted);
    EXPECT_TRUE(joined.confirm_discard);

    auto split = repo.view(numbered(20, {{2, "two\n"}, {10, "ten\n"}}));
    ASSERT_EQ(split.hunks.size(), 2u);
    EXPECT_EQ(split.hunks[1].old_start, 6u);
    EXPECT_NE(split.hunks[0].id, split.hunks[1].id);

    // The last line changed: trailing context clipped at the end; a line appended after a
    // last line without "\n" changes that line too.
    auto last = repo.view(numbered(20, {{20, "twenty\n"}}));
    ASSERT_EQ(last.hunks.size(), 1u);
    EXPECT_EQ(summary(last.hunks[0]), (std::vector<RowSummary>{{R::Context, 16, 16},
                                                              {R::Context, 17, 17},
                                                              {R::Context, 18, 18},
                                                              {R::Removed, 19, std::nullopt},
                                                              {R::Added, std::nullopt, 19}}));
    EXPECT_EQ(last.hunks[0].old_end, 20u);

    // Views of the same sources have the same ids; a line-ending change is a change.
    EXPECT_EQ(repo.view(numbered(20, {{2, "two\n"}, {10, "ten\n"}})).hunks[1].id, split.hunks[1].id);
    auto crlf = repo.view(numbered(20, {{5, "line 5\r\n"}}));
    ASSERT_EQ(crlf.hunks.size(), 1u);
    EXPECT_EQ(crlf.hunks[0].rows[4].text, "line 5\r\n");
}

TEST(GitHunkView, RefusesWhatItCannotShow) {
    NEMBRA_REQUIRE_GIT();
    HunkRepo repo("f.txt", "a\n", "b\n");
    auto error_of = [](const std::filesystem::path& path, std::string_view text) {
        auto v = load_git_hunk_view(path, text);
        return v ? std::string("loaded") : v.error().text();
    };
    repo.write("new.txt", "n\n");
    EXPECT_EQ(error_of(repo / "new.txt", "n\n"), "untracked and renamed files are not supported in hunk mode");
    repo.git({"add", "new.txt"});  // in the index, not in HEAD
    EXPECT_EQ(error_of(repo / "new.txt", "n\n"), "untracked and renamed files are not supported in hunk mode");
    // The length is given because a plain literal would end at the NUL.
    EXPECT_EQ(error_of(repo.file, std::string_view("a\0b\n", 4)), "binary files are not supported in hunk mode");
    EXPECT_EQ(error_of(repo / "missing.txt", ""), "could not resolve file path: worktree file is missing");

    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link("f.txt", repo / "link.txt"));
    repo.commit_all();
    EXPECT_EQ(error_of(repo / "link.txt", "a\n"), "only regular files are supported in hunk mode");

    repo.write("run.sh", "x\n");
    repo.git({"add", "run.sh"});
    // Sets the bit in the index only. The file itself stays without it, so the mode differs and
    // not the text.
    repo.git({"update-index", "--chmod=+x", "run.sh"});
    repo.git({"commit", "-qm", "exec"});
    EXPECT_EQ(error_of(repo / "run.sh", "x\n"), "mode-only changes are not supported in hunk mode");
    EXPECT_EQ(error_of(repo / "f.txt", "a\n"), "loaded");  // no hunks, a plain file

    testing::GitRepoWithSubmodule with_submodule("one\n");
    EXPECT_EQ(error_of(with_submodule.super / "mod", ""), "submodules are not supported in hunk mode");

    testing::TempDir outside;
    EXPECT_EQ(error_of(outside.write("x.txt", "x\n"), "x\n"), "file is not inside a Git repository");

    // HEAD still has the file, but without an index entry it counts as untracked.
    std::filesystem::remove(repo / ".git" / "index");
    EXPECT_EQ(error_of(repo.file, "a\n"), "untracked and renamed files are not supported in hunk mode");
}

TEST(GitHunkView, DiscardConfirmationComesFromTheRepositoryConfiguration) {
    NEMBRA_REQUIRE_GIT();
    HunkRepo repo("f.txt", "a\n", "b\n");
    // "maybe" is no boolean and falls back to asking.
    for (auto [value, expected] : {std::pair{"false", false}, {"true", true}, {"maybe", true}}) {
        repo.git({"config", "nembra.hunks.confirmDiscard", value});
        EXPECT_EQ(repo.view().confirm_discard, expected) << value;
    }
}

TEST(GitHunkView, AConflictWithoutOurSideShowsEveryLineAdded) {
    NEMBRA_REQUIRE_GIT();
    HunkRepo repo("f.txt", "base\n", "base\n");
    // Writes the blob to the object store and returns its id with a line end, which substr(0, 40)
    // cuts off below.
    const std::string theirs = repo.git({"hash-object", "-w", "--stdin"}, "theirs\n");
    // Mode 0 removes the stage 0 entry; the second line adds theirs at stage 3. With no stage 2
    // there is no old side to compare with.
    repo.git({"update-index", "--index-info"},
             fmt::format("0 0000000000000000000000000000000000000000\tf.txt\n100644 {} 3\tf.txt\n", theirs.substr(0, 40)));
    auto view = repo.view("x\ny\n");
    EXPECT_TRUE(view.conflicted);
    ASSERT_EQ(view.hunks.size(), 1u);
    EXPECT_EQ(summary(view.hunks[0]), (std::vector<RowSummary>{{R::Added, std::nullopt, 0}, {R::Added, std::nullopt, 1}}));
    // The fingerprint names the stage for our side although the index has no entry there.
    EXPECT_EQ(view.fingerprint.entry_stage, 2);
}

TEST(GitHunkView, FreshOnlyWhileIndexFiltersAndFileAreAsLoaded) {
    NEMBRA_REQUIRE_GIT();
    HunkRepo repo("f.txt", numbered(10), numbered(10, {{3, "three\n"}}));
    auto view = repo.view();
    auto fresh = check_git_hunk_view_fresh(view);
    ASSERT_TRUE(fresh) << fresh.error().text();
    EXPECT_TRUE(fresh->fresh());

    // A buffer text that is not the file's is never fresh.
    auto edited = repo.view(numbered(10, {{3, "THREE\n"}}));
    // The three values are index, filters and worktree, in this order.
    EXPECT_EQ(*check_git_hunk_view_fresh(edited), (GitHunkStaleness{false, false, true}));

    repo.write("other.txt", "o\n");
    repo.git({"add", "other.txt"});
    // The entry of f.txt is still the old one, so a change elsewhere in the index is enough to
    // make the view stale.
    EXPECT_EQ(*check_git_hunk_view_fresh(view), (GitHunkStaleness{true, false, false}));

    view = repo.view();
    repo.git({"config", "core.autocrlf", "true"});
    repo.write(".gitattributes", "f.txt eol=crlf\n");
    auto refiltered = check_git_hunk_view_fresh(view);
    ASSERT_TRUE(refiltered);
    EXPECT_TRUE(refiltered->filters);
}

TEST(GitHunkView, AFilterDriverThatOnlyGitRunsIsRefused) {
    NEMBRA_REQUIRE_GIT();
    HunkRepo repo("f.txt", "a\n", "b\n");
    // `cat` would leave the text as it is, yet loading fails: the driver is refused for being
    // configured, not for its effect.
    repo.git({"config", "filter.rot.clean", "cat"});
    repo.write(".gitattributes", "f.txt filter=rot\n");
    auto v = load_git_hunk_view(repo.file, "b\n");
    ASSERT_FALSE(v);
    EXPECT_EQ(v.error().text(),
              "could not apply Git worktree filters: the filter driver 'rot' of this path is not supported");
}

}  // namespace
}  // namespace nembra::core

/*
 * Tests putting the indexed lines of one hunk back into the worktree file. A discard starts from a
 * loaded view, which is a snapshot: if the index or the file has changed since, the request is
 * refused as stale and the view must be loaded again. A transaction can be cancelled until the
 * discard claims it, and the hooks let a test act at points in between. The last test runs the
 * text step alone, without a repository.
 */
#include "core/src/git/hunk_discard.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "core/tests/git/hunk_test_support.hpp"
#include "platform/testing/extended_attributes.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

using testing_hunks::HunkRepo;
using testing_hunks::numbered;
using testing_hunks::slurp;

// Folds the outcome into one string so that a test can compare it directly. The default
// transaction is made anew for each call, so one call's cancellation or completion does not reach
// the next.
std::string discard_text(const GitHunkView& view, std::size_t hunk, const HunkDiscardHooks* hooks = nullptr,
                         SharedHunkTransaction transaction = make_hunk_transaction()) {
    if (hunk >= view.hunks.size()) return "no such hunk";
    auto done = discard_git_hunk({view, view.hunks[hunk].id}, transaction, hooks);
    if (!done) return done.error().text();
    // The bytes reported back must be those on disk, since a caller may take them as the file's
    // new text.
    EXPECT_EQ(done->bytes, slurp(view.path));
    return "discarded";
}

TEST(GitHunkDiscard, PutsTheIndexedLinesBackAndNothingElse) {
    NEMBRA_REQUIRE_GIT();
    // Only two hunks come out of three edits: the change keyed 25 and the unterminated tail lie
    // close enough to share the second one.
    const std::string worktree = numbered(30, {{3, "three\r\n"}, {25, "twenty-five\n"}}) + "tail";
    HunkRepo repo("f.txt", numbered(30), worktree);
    auto view = repo.view();
    ASSERT_EQ(view.hunks.size(), 2u);
    EXPECT_EQ(discard_text(view, 0), "discarded");
    EXPECT_EQ(slurp(repo.file), numbered(30, {{25, "twenty-five\n"}}) + "tail");
    EXPECT_EQ(repo.git({"diff", "--cached"}), "");
    // The blank first column says the index still matches HEAD; the M in the second says the
    // worktree file still differs, by the remaining hunk.
    EXPECT_EQ(repo.git({"status", "--porcelain"}), " M f.txt\n");
    EXPECT_FALSE(std::filesystem::exists(repo / "f.txt.lock"));
    EXPECT_FALSE(std::filesystem::exists(repo / ".git" / "index.lock"));

    // The file changed under the older view; reloaded, the last hunk goes too and the file
    // ends exactly as the indexed text does.
    EXPECT_EQ(discard_text(view, 1), "Git hunk view is stale (index: false, filters: false, worktree: true)");
    // With the first hunk gone, the former second hunk has index 0 in the fresh view.
    EXPECT_EQ(discard_text(repo.view(), 0), "discarded");
    EXPECT_EQ(slurp(repo.file), numbered(30));
    EXPECT_EQ(repo.git({"status", "--porcelain"}), "");
}

// A name that is not UTF-8 is an ordinary name here: its hunks load and go back like any other.
TEST(GitHunkDiscard, ANameThatIsNotUtf8IsDiscardedLikeAnyOther) {
    NEMBRA_REQUIRE_GIT();
    // The letter i is no hex digit, so the escape ends after ff and the name holds that single raw
    // byte.
    HunkRepo repo("d\xffir.txt", numbered(10), numbered(10, {{4, "four\n"}}));
    EXPECT_EQ(discard_text(repo.view(), 0), "discarded");
    EXPECT_EQ(slurp(repo.file), numbered(10));
    EXPECT_EQ(repo.git({"status", "--porcelain"}), "");
}

TEST(GitHunkDiscard, RefusesBeforeTouchingTheFile) {
    NEMBRA_REQUIRE_GIT();
    HunkRepo repo("f.txt", numbered(8), numbered(8, {{4, "four\n"}}));
    const std::string edited = slurp(repo.file);
    auto view = repo.view();

    // A lock file that is merely present counts as held, even when empty.
    repo.write("f.txt.lock", "");
    EXPECT_TRUE(discard_text(view, 0).starts_with("could not lock worktree file: The lock for resource"));
    std::filesystem::remove(repo / "f.txt.lock");
    repo.write(".git/index.lock", "");
    EXPECT_TRUE(discard_text(view, 0).starts_with("could not lock Git index for validation: The lock for resource"));
    // A refusal over the index must not leave the worktree file's lock behind.
    EXPECT_FALSE(std::filesystem::exists(repo / "f.txt.lock"));
    std::filesystem::remove(repo / ".git" / "index.lock");

    // Two names for one file give the link count 2 in the message. The alias is removed again
    // afterwards so that the later cases fail for their own reasons.
    std::filesystem::create_hard_link(repo.file, repo / "alias.txt");
    EXPECT_EQ(discard_text(view, 0),
              "Git hunk discard refuses file metadata that an in-place write cannot safely preserve or serialize: "
              "link count 2 indicates hard-link aliases that path and repository locks cannot serialize");
    std::filesystem::remove(repo / "alias.txt");

    // The view is loaded afresh so that the index is the only thing that differs from it, as the
    // message then shows.
    view = repo.view();
    repo.write("other.txt", "o\n");
    // Staging an unrelated file is enough to make the view stale: the index is judged as a whole,
    // not by the entry of f.txt.
    repo.git({"add", "other.txt"});
    EXPECT_EQ(discard_text(view, 0), "Git hunk view is stale (index: true, filters: false, worktree: false)");

    auto cancelled = make_hunk_transaction();
    cancel_hunk_transaction(*cancelled);
    EXPECT_EQ(discard_text(repo.view(), 0, nullptr, cancelled), "Git hunk discard was cancelled");
    // After all the refusals above the file still holds its edited bytes.
    EXPECT_EQ(slurp(repo.file), edited);
}

TEST(GitHunkDiscard, ACancellationAfterTheClaimDoesNotStopTheWrite) {
    NEMBRA_REQUIRE_GIT();
    HunkRepo repo("f.txt", "a\nb\n", "a\nB\n");
    auto transaction = make_hunk_transaction();
    HunkDiscardHooks hooks;
    // By now the discard has claimed the transaction, so the cancellation comes too late: the
    // write goes through and the phase ends as Finished. The same transaction has to be passed to
    // the discard for this to be tested.
    hooks.after_claim = [&] { cancel_hunk_transaction(*transaction); };
    EXPECT_EQ(discard_text(repo.view(), 0, &hooks, transaction), "discarded");
    EXPECT_EQ(hunk_transaction_phase(*transaction), HunkTransactionPhase::Finished);
    EXPECT_EQ(slurp(repo.file), "a\nb\n");
}

// The path is moved to another file between the write and its check: the other file is not
// touched, and the original bytes are kept under a name the message gives.
TEST(GitHunkDiscard, APathReboundAfterTheWriteKeepsTheOriginalAndTheOtherFile) {
    NEMBRA_REQUIRE_GIT();
    HunkRepo repo("f.txt", "a\nb\n", "a\nB\n");
    HunkDiscardHooks hooks;
    hooks.after_write = [&] {
        // At this point f.txt already holds the discarded text, so the rename carries a and b away
        // to moved.txt. The original with the capital B survives only under the name in the
        // message.
        std::filesystem::rename(repo.file, repo / "moved.txt");
        repo.write("f.txt", "someone else\n");
    };
    // The view and the hunk id come from two separate loads, which works because an unchanged file
    // gives its hunk the same id each time.
    auto done = discard_git_hunk({repo.view(), repo.view().hunks[0].id}, make_hunk_transaction(), &hooks);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().kind, GitHunkDiscardError::Kind::InDoubt) << done.error().text();
    const std::string marker = "the original file is kept at ";
    const auto at = done.error().second.find(marker);
    ASSERT_NE(at, std::string::npos) << done.error().second;
    // The path is read from the marker to the end of the message, so nothing may follow it there.
    EXPECT_EQ(slurp(done.error().second.substr(at + marker.size())), "a\nB\n");
    EXPECT_EQ(slurp(repo / "moved.txt"), "a\nb\n");
    EXPECT_EQ(slurp(repo.file), "someone else\n");
}

// A discard writes as a save does: a new file takes the path in one exchange, with the old
// file's attributes; the old file object is never written.
TEST(GitHunkDiscard, ReplacesTheFileWholeKeepingItsAttributes) {
    NEMBRA_REQUIRE_GIT();
    HunkRepo repo("f.txt", numbered(8), numbered(8, {{4, "four\n"}}));
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::set_extended_attribute(repo.file, "user.origin", "kept"));
    std::ifstream old_file(repo.file);  // holds the old file object open
    auto view = repo.view();
    EXPECT_EQ(discard_text(view, 0), "discarded");
    // Nothing was read through this stream before the discard. Had the discard written into the
    // old file in place, the new bytes would show up here.
    std::string old_bytes((std::istreambuf_iterator<char>(old_file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(old_bytes, numbered(8, {{4, "four\n"}}));
    const auto value = platform::test_support::read_extended_attribute(repo.file, "user.origin", 8);
    ASSERT_TRUE(value) << value.error().message;
    EXPECT_EQ(*value, "kept");

}

TEST(GitHunkDiscard, ReversingAHunkChecksItsNewSide) {
    GitHunk removed;  // a hunk whose rows were only removed: they come back between context lines
    removed.new_start = 0;
    removed.new_end = 2;
    // A row begins with its old and new line numbers. The removed row has no new number, so the
    // new side is only the two lines a and c, range 0 to 2.
    removed.rows = {{0, 0, "a\n", {}, {}, GitHunkRowKind::Context},
                    {1, std::nullopt, "b\n", {}, {}, GitHunkRowKind::Removed},
                    {2, 1, "c", {}, {}, GitHunkRowKind::Context}};
    // The context rows are matched against the text and the removed row is put back between them;
    // the last line keeps its missing newline.
    EXPECT_EQ(*reverse_git_hunk("a\nc", removed), "a\nb\nc");
    EXPECT_EQ(reverse_git_hunk("a\nx", removed).error(), "hunk context no longer matches the worktree file");
    removed.new_end = 3;
    EXPECT_EQ(reverse_git_hunk("a\nc", removed).error(), "new hunk range ends beyond the worktree file");
    // The end, 3, is still beyond the two lines as well, so this message shows that the start is
    // checked first.
    removed.new_start = 3;
    EXPECT_EQ(reverse_git_hunk("a\nc", removed).error(), "new hunk range starts beyond the worktree file");
}

}  // namespace
}  // namespace nembra::core

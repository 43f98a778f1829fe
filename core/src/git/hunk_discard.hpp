#pragma once
// Discarding one hunk: the hunk's indexed lines go back into the worktree file in place of
// its worktree lines, every other byte unchanged. It works through one descriptor opened
// without following links and flocked, re-validates file, path, index and view under the
// file's and the index's lock files, claims the mutation only after all of that, and then
// writes as a save does (`replace_under_mutation_handle`): a crash leaves the whole old or the
// whole new file. The outcome always says whether the file is unchanged, discarded, restored
// or in doubt.

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/src/git/hunk_errors.hpp"
#include "core/src/git/hunk_transaction.hpp"
#include "core/src/git/hunk_view.hpp"
#include "core/src/verified_overwrite.hpp"

namespace nembra::core {

struct HunkDiscardRequest {
    GitHunkView view;
    GitHunkId hunk_id{};
};

struct HunkDiscardOutcome {
    std::filesystem::path final_path;
    std::string bytes;  // read back after the write
    WorktreeFileIdentity identity;
};

struct PreparedHunkDiscard {
    std::string original;
    std::string replacement;
    WorktreeFileIdentity identity;
};

// Fault injection for tests.
struct HunkDiscardHooks {
    std::function<void()> after_claim;  // before the replacement is written
    std::function<void()> after_write;  // written and read back, before the post-write checks
    std::function<void(std::string_view step)> at_step;  // between the write's steps
};

std::expected<HunkDiscardOutcome, GitHunkDiscardError> discard_git_hunk(const HunkDiscardRequest& request,
                                                                        const SharedHunkTransaction& transaction,
                                                                        const HunkDiscardHooks* hooks = nullptr);

std::expected<PreparedHunkDiscard, GitHunkDiscardError> prepare_hunk_discard(const HunkDiscardRequest& request,
                                                                             git_repository* repo,
                                                                             const WorktreeMutationHandle& handle);

// The worktree bytes with the hunk's new rows replaced by its old rows; a message otherwise.
std::expected<std::string, std::string> reverse_git_hunk(std::string_view worktree, const GitHunk& hunk);
std::string hunk_new_side_text(const GitHunk& hunk);

}  // namespace nembra::core

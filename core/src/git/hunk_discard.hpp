#pragma once
// Discarding one hunk: the hunk's indexed lines go back into the worktree file in place of
// its worktree lines, every other byte unchanged. It works through one descriptor opened
// without following links and flocked, re-validates file, path, index and view under the
// file's and the index's lock files, claims the mutation only after all of that, verifies what
// it wrote and, on any doubt, writes the original bytes back through the same descriptor. The
// outcome always says whether the file is unchanged, discarded, restored or in doubt.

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

std::expected<void, std::string> verify_restored_file(const WorktreeMutationHandle& handle, std::string_view original,
                                                      const WorktreeFileIdentity& recorded);

}  // namespace nembra::core

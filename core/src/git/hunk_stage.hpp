#pragma once
// Staging one hunk of a loaded view: the file's indexed version becomes the old version with
// only that hunk applied, and nothing else in the index changes. Everything is checked again
// under the index lock, before the new index is written into the lock file and once more just
// before it is renamed into place; a failure at any point leaves the index as it was.

#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "core/src/git/hunk_errors.hpp"
#include "core/src/git/hunk_transaction.hpp"
#include "core/src/git/hunk_view.hpp"

namespace nembra::core {

struct HunkStageRequest {
    GitHunkView view;
    GitHunkId hunk_id{};
};

// Fault injection for tests: runs once the new index sits in the lock file, before the second
// validation.
struct HunkStageHooks {
    std::function<void()> after_lock_written;
};

std::expected<void, GitHunkStageError> stage_git_hunk(const HunkStageRequest& request,
                                                      const SharedHunkTransaction& transaction,
                                                      const HunkStageHooks* hooks = nullptr);

// The base text with the hunk's old rows replaced by its new rows; a failure text otherwise.
std::expected<std::string, std::string> apply_git_hunk(std::string_view base, const GitHunk& hunk);

// The bytes to stage for the selected-hunk result, provided the filters convert the indexed
// blob, the rendered baseline and the result back and forth exactly.
std::expected<std::string, GitHunkStageError> verify_filter_round_trip(git_repository* repo,
                                                                       const std::filesystem::path& relative_path,
                                                                       std::string_view indexed_blob,
                                                                       std::string_view rendered_baseline,
                                                                       std::string_view selected_result);

}  // namespace nembra::core

/*
 * Turns a file path and a buffer's text into gutter marks against HEAD. The path is first resolved
 * to a repository and a relative path, HEAD's text is read in working-tree form, the two texts are
 * diffed, and each hunk becomes one mark. The base returned with the marks comes from the same
 * read, so it names the version they were computed from.
 */
#include "core/src/git/gutter_diff.hpp"

#include <system_error>

#include "core/src/git/head_file.hpp"
#include "core/src/git/repository.hpp"
#include "core/src/worktree_file.hpp"

namespace nembra::core {

std::vector<GitGutterMark> gutter_marks_from_hunks(const std::vector<LineDiffHunk>& hunks) {
    std::vector<GitGutterMark> marks;
    marks.reserve(hunks.size());
    for (const auto& h : hunks) {
        if (h.old_start < h.old_end && h.new_start >= h.new_end)
            marks.push_back({h.new_start, 1, GitGutterKind::GutterDeleted});
        else if (h.old_start < h.old_end)
            marks.push_back({h.new_start, h.new_end - h.new_start, GitGutterKind::GutterModified});
        else
            marks.push_back({h.new_start, h.new_end - h.new_start, GitGutterKind::GutterAdded});
    }
    return marks;
}

namespace {

struct HeadFileLocation {
    RepositoryPtr repo;
    std::string index_path;  // "/"-separated, relative to the worktree
};

// The repository whose worktree holds the file, and the file's path in it.
std::optional<HeadFileLocation> locate_worktree_file(const std::filesystem::path& path) {
    auto capture = capture_worktree_file_identity(path);
    if (!capture) return std::nullopt;
    const auto& final_path = capture->final_path;
    auto start = final_path.has_parent_path() ? final_path.parent_path() : final_path;
    auto repo = open_repository_containing(start);
    if (!repo) return std::nullopt;
    auto worktree = repository_worktree(repo->get());
    if (!worktree) return std::nullopt;
    // The final path is canonical; so must the root be for the prefix test to mean anything.
    std::error_code ec;
    auto root = std::filesystem::canonical(*worktree, ec);
    // A repository found from the parent folder is not enough: the file must also lie under its
    // worktree root, or the relative path would not name a tree entry.
    if (ec || !path_starts_with(final_path, root)) return std::nullopt;
    auto relative = final_path.lexically_relative(root);
    if (relative.empty() || relative == ".") return std::nullopt;
    // `generic_string` yields "/" separators on Windows too, as tree lookups need.
    return HeadFileLocation{std::move(*repo), relative.generic_string()};
}

}  // namespace

std::optional<GitGutterDiff> git_gutter_diff_with_base(const std::filesystem::path& path, const Rope& text) {
    auto location = locate_worktree_file(path);
    if (!location) return std::nullopt;
    HeadFileText head = read_head_file_text(location->repo.get(), location->index_path);
    // Only a failed conversion gives up. An absent file goes on with empty text, so the diff
    // reports the buffer's lines as added.
    if (head.status == HeadFileStatus::FilterFailed) return std::nullopt;
    const std::string flat = text.to_string();
    return GitGutterDiff{gutter_marks_from_hunks(diff_lines(head.text, flat)), GitGutterBase{std::move(head.blob_id)}};
}

std::optional<std::vector<GitGutterMark>> git_gutter_diff(const std::filesystem::path& path,
                                                          std::string_view text) {
    auto diff = git_gutter_diff_with_base(path, Rope(text));
    if (!diff) return std::nullopt;
    return std::move(diff->marks);
}

std::optional<GitGutterBase> git_gutter_base(const std::filesystem::path& path) {
    auto location = locate_worktree_file(path);
    if (!location) return std::nullopt;
    return GitGutterBase{head_blob_id(location->repo.get(), location->index_path)};
}

}  // namespace nembra::core

#pragma once
// The hunk view of one file: its version in the Git index, in working-tree form after the
// repository's filters, compared line by line with the editor's text and grouped into hunks
// with three lines of context. Every hunk has an identity derived from its rows and from
// everything the view was computed from, and the view keeps a fingerprint of those sources,
// so that staging or discarding a hunk later refuses to act on a view the disk no longer
// matches. Nothing here keeps state between calls: each call opens the repository anew.

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/blake3.hpp"
#include "core/src/git/hunk_errors.hpp"
#include "core/src/git/index_file.hpp"
#include "core/src/git/libgit2.hpp"
#include "core/src/worktree_file.hpp"

namespace nembra::core {

enum class GitHunkRowKind : std::uint8_t { Context = 0, Added = 1, Removed = 2 };

// A display span of a row, filled by the renderer (syntax colour or changed-word mark).
struct GitHunkSpan {
    std::size_t start = 0, end = 0;  // bytes of the row's text
    std::string capture;             // a highlight capture name, or empty for a changed word
    friend bool operator==(const GitHunkSpan&, const GitHunkSpan&) = default;
};

struct GitHunkRow {
    std::optional<std::uint64_t> old_line;  // 0-based line of the indexed text
    std::optional<std::uint64_t> new_line;  // 0-based line of the worktree text
    std::string text;                       // with its "\n" or "\r\n" when it has one; UTF-8
    std::vector<GitHunkSpan> syntax_spans;
    std::vector<GitHunkSpan> changed_ranges;  // bytes that differ from the paired line
    GitHunkRowKind kind = GitHunkRowKind::Context;
    friend bool operator==(const GitHunkRow&, const GitHunkRow&) = default;
};

using GitHunkId = GitObjectId;

struct GitHunk {
    std::vector<GitHunkRow> rows;
    std::uint64_t old_start = 0, old_end = 0;  // indexed-text lines covered, context included
    std::uint64_t new_start = 0, new_end = 0;  // worktree-text lines covered
    GitHunkId id{};
};

struct GitHunkFingerprint {
    Blake3Digest index_digest{};
    GitObjectId entry_id{};
    std::uint32_t entry_mode = 0;
    std::uint8_t entry_stage = 0;
    std::optional<GitObjectId> index_checksum;
    WorktreeFileIdentity worktree_identity{};
    GitObjectId worktree_text_id{};
    GitObjectId rendered_index_text_id{};
};

struct GitHunkView {
    std::filesystem::path path;  // the file's final path
    std::filesystem::path worktree_root;
    std::filesystem::path relative_path;
    std::vector<GitHunk> hunks;
    GitHunkFingerprint fingerprint;
    bool conflicted = false;
    bool confirm_discard = true;

    const GitHunk* find_hunk(const GitHunkId& id) const;
};

// The index as read twice with the same bytes in between.
struct IndexSnapshot {
    GitIndex index;
    std::string bytes;
    Blake3Digest digest{};
};

struct BuiltHunkView {
    GitHunkView view;             // without `confirm_discard`
    std::string rendered_baseline;  // the indexed text after the worktree filters
    std::string indexed_blob;       // the indexed blob's raw bytes
};

std::expected<GitHunkView, GitHunkError> load_git_hunk_view(const std::filesystem::path& path, std::string_view text);
std::expected<GitHunkStaleness, GitHunkError> check_git_hunk_view_fresh(const GitHunkView& view);

// Absent when the repository has no index file; a failure text otherwise.
std::expected<std::optional<IndexSnapshot>, std::string> read_git_index_stable(git_repository* repo);
std::filesystem::path git_index_path(git_repository* repo);
// Reads a whole index file (bounded); "not found" is reported as absent.
std::expected<std::optional<std::string>, std::string> read_index_file_bytes(const std::filesystem::path& path);

std::expected<BuiltHunkView, GitHunkError> build_git_hunk_view(git_repository* repo, const IndexSnapshot& snapshot,
                                                              const std::filesystem::path& final_path,
                                                              std::string_view text,
                                                              const WorktreeFileIdentity& identity);

GitHunkStaleness compare_hunk_fingerprints(const GitHunkFingerprint& captured, const GitHunkFingerprint& fresh);

// The "/"-form index path of a view's file, its bytes as they are; none when it is empty.
std::optional<std::string> hunk_index_path(const std::filesystem::path& relative_path);
// The repository that holds a final path, discovered from its parent directory.
std::expected<RepositoryPtr, GitHunkError> open_hunk_repository(const std::filesystem::path& final_path);
// True only when discovery from the file's resolved parent directory finds no repository at
// all; a failure of another kind is left for the view's own load to report.
bool outside_every_git_repository(const std::filesystem::path& path);

GitHunkError worktree_check_to_view_error(const WorktreeFileError& error);
GitHunkError worktree_check_to_view_error(const WorktreeIdentityError& error);

bool has_nul_byte(std::string_view bytes);

}  // namespace nembra::core

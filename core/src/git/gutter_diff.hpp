#pragma once
// Which lines of a buffer differ from the file's version in the HEAD commit, as marks for the
// line-number gutter. Staged but uncommitted lines are still marked: the index is not read.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "core/src/git/line_diff.hpp"
#include "core/src/rope.hpp"

namespace nembra::core {

enum class GitGutterKind : std::uint8_t {
    GutterAdded = 0,     // lines only in the buffer
    GutterModified = 1,  // lines that replaced others
    GutterDeleted = 2,   // lines removed: the mark sits on the line after them (count 1)
};

// One changed region: `count` buffer lines from 0-based `line`. A deletion at the end has
// `line` equal to the buffer's line count.
struct GitGutterMark {
    std::uint64_t line = 0;
    std::uint64_t count = 0;
    GitGutterKind kind = GitGutterKind::GutterAdded;
    friend bool operator==(const GitGutterMark&, const GitGutterMark&) = default;
};

// One mark per hunk, in order.
std::vector<GitGutterMark> gutter_marks_from_hunks(const std::vector<LineDiffHunk>& hunks);

// The marks of `text` (the buffer's whole text) against the HEAD version of the file at
// `path`. None when the file is in no repository's worktree or cannot be examined; a file
// that HEAD does not have (new, untracked, only staged, unborn branch) is all added.
std::optional<std::vector<GitGutterMark>> git_gutter_diff(const std::filesystem::path& path,
                                                          std::string_view text);

// Which HEAD version marks were computed against: the blob's id, none when HEAD has no file
// at the path. A commit or checkout that changes it makes the marks out of date although the
// buffer did not change.
struct GitGutterBase {
    std::optional<std::string> head_blob;
    friend bool operator==(const GitGutterBase&, const GitGutterBase&) = default;
};

struct GitGutterDiff {
    std::vector<GitGutterMark> marks;
    GitGutterBase base;
};

// `git_gutter_diff` with the base it diffed against. The text is flattened only once the path is
// known to be in a repository: a large file outside one costs no copy of itself.
std::optional<GitGutterDiff> git_gutter_diff_with_base(const std::filesystem::path& path, const Rope& text);

// The base alone, without reading or diffing the blob; none as for `git_gutter_diff`.
std::optional<GitGutterBase> git_gutter_base(const std::filesystem::path& path);

}  // namespace nembra::core

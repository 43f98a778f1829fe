#pragma once
// A worktree file's version in the HEAD commit, as text in working-tree form.

#include <optional>
#include <string>

#include "core/src/git/libgit2.hpp"

namespace nembra::core {

enum class HeadFileStatus {
    Found,
    Absent,        // unborn branch, path not in HEAD's tree, not a file there, unreadable blob
    FilterFailed,  // the conversion to working-tree form failed
};

struct HeadFileText {
    HeadFileStatus status = HeadFileStatus::Absent;
    std::string text;  // Found: valid UTF-8 (ill-formed bytes replaced by U+FFFD)
};

// `index_path` is the "/"-separated path relative to the worktree. The blob goes through the
// repository's filters toward the working tree (end-of-line conversion from `core.autocrlf`,
// `core.eol` and `.gitattributes`, `ident`), so that it compares with the file as checked out.
HeadFileText read_head_file_text(git_repository* repo, const std::string& index_path);

}  // namespace nembra::core

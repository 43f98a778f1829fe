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
    std::optional<std::string> blob_id;  // as `head_blob_id`
};

// The id (hex) of the blob that HEAD's tree holds at `index_path`; none when HEAD has no file
// there (unborn branch, path absent, not a file). Cheap: reads no blob.
std::optional<std::string> head_blob_id(git_repository* repo, const std::string& index_path);

// `index_path` is the "/"-separated path relative to the worktree. The blob goes through the
// repository's filters toward the working tree (end-of-line conversion from `core.autocrlf`,
// `core.eol` and `.gitattributes`, `ident`), so that it compares with the file as checked out.
HeadFileText read_head_file_text(git_repository* repo, const std::string& index_path);

}  // namespace nembra::core

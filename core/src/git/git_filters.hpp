#pragma once
// The repository's content filters for one path (end-of-line conversion, `ident`, configured
// clean/smudge drivers): "smudge" turns Git's stored form into what the working tree holds,
// "clean" turns it back. Both directions resolve attributes the same way, so a round trip
// through them is meaningful.

#include <expected>
#include <string>
#include <string_view>

#include "core/src/git/index_file.hpp"
#include "core/src/git/libgit2.hpp"

namespace nembra::core {

std::expected<std::string, std::string> smudge_indexed_blob(git_repository* repo, const std::string& index_path,
                                                            std::string_view bytes);
std::expected<std::string, std::string> clean_worktree_bytes(git_repository* repo, const std::string& index_path,
                                                             std::string_view bytes);

// The id Git gives a blob with these bytes; fails only when the collision detection fires.
std::expected<GitObjectId, std::string> git_blob_id(std::string_view bytes);

}  // namespace nembra::core

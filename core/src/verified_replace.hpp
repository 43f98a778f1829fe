#pragma once
// The atomic half of `verified_overwrite`: the new bytes go to a temporary sibling with the
// file's owner, group, mode and extended attributes, synced, which is then exchanged with the
// file while the file's mutation handle is held. The path always names either the whole old file or the whole new
// one; until the new one is verified the old one stays at the temporary name, to be put back.

#include <expected>
#include <optional>

#include "core/src/verified_overwrite.hpp"

namespace nembra::core {

// The new file now at the handle's path. Nothing (and nothing changed) when a rename would
// change what the user has, so the content must be rewritten in place. An error
// leaves the file as its variant says; no temporary name is left behind, except after a failed
// put-back, whose text names where the original file is.
// Where the system moves nothing over an open file, the handle is let go for the move: on
// success it is then empty, and when the move failed it holds the same file opened again, to
// be rewritten in place.
std::expected<std::optional<WrittenFile>, WorktreeOverwriteError> replace_through_temporary(
    WorktreeMutationHandle& handle, const ByteTally& original, const WorktreeFileIdentity& expected,
    TextChunks replacement, const OverwriteHooks* hooks = nullptr);

}  // namespace nembra::core

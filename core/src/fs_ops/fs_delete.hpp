#pragma once
// Deleting planned trees bottom-up: every entry is checked against its planned identity and
// kind, moved aside into a private directory beside it, checked again there and only then
// removed, so that a name swapped meanwhile is never deleted. Links are deleted as links.

#include <expected>
#include <filesystem>
#include <vector>

#include "core/src/fs_ops/fs_entries.hpp"
#include "core/src/fs_ops/fs_op_context.hpp"

namespace nembra::core {

// Plans the tree at `path` (a resolved path with its ancestor chain), reporting Planning
// progress per entry; "delete planning cancelled" when the flag is raised.
std::expected<FsPlanNode, FsOpError> plan_delete(const std::filesystem::path& path, std::vector<AncestorRecord> chain,
                                                 FsOpWorkerContext& context);

// Deletes one planned tree; failures become entry outcomes, never an error.
CopyItemTally execute_delete(FsOpWorkerContext& context, const FsPlanNode& node);

}  // namespace nembra::core

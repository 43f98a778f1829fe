#pragma once
// Deleting planned trees: the selected entry is checked against its planned identity and kind,
// leaves its name in one step into a private staging directory beside it, is checked again
// there, and only then is deleted bottom-up, each entry checked against the plan; so a name
// swapped meanwhile is never deleted, and a kill leaves the entry whole under its name or gone
// from it. What cannot be deleted goes back under its name. Links are deleted as links.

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

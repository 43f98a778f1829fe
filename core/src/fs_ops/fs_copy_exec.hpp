#pragma once
// Carrying one planned copy item to its committed copy: the destination name is looked at
// again, an existing directory is merged into, any other occupied name is a collision
// question; the copy is written into a private staging directory, verified and committed.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "core/src/fs_ops/fs_entries.hpp"
#include "core/src/fs_ops/fs_op_context.hpp"
#include "core/src/fs_ops/fs_staging.hpp"

namespace nembra::core {

// `planned_parent`: the directory the destination is created in.
CopyItemTally execute_copy_item(FsOpWorkerContext& context, const FsPlanNode& node, const PlannedEntry& planned_parent);
CopyItemTally merge_into_directory(FsOpWorkerContext& context, const FsPlanNode& node, const PlannedEntry& existing);
CopyItemTally run_copy_item(FsOpWorkerContext& context, const FsPlanNode& node,
                            const std::optional<PlannedEntry>& confirmed, const PlannedEntry& planned_parent);
std::expected<StagedEntry, FsOpError> copy_into_staging(FsOpWorkerContext& context, EntryWorkers& workers,
                                                        const FsPlanNode& node, const OpenDirectory& parent,
                                                        const std::string& name,
                                                        const std::filesystem::path& staged_path);

}  // namespace nembra::core

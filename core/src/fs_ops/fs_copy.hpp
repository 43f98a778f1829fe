#pragma once
// A copy request from its checks to its summary: the request and the destination directory are
// checked, every source is validated and planned (nothing is copied unless all pass), names
// that alias one entry of the destination's file system are found by probing, and each plan is
// handed to copy execution.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "core/src/fs_ops/fs_entries.hpp"
#include "core/src/fs_ops/fs_op_context.hpp"

namespace nembra::core {

FsOpSummary run_copy_operation(FsOpWorkerContext& context, const FsOpCopy& request);

// Plans one entry (and its subtree); `planned` counts the entries planned so far.
std::expected<FsPlanNode, FsOpError> plan_copy_entry(const std::filesystem::path& source,
                                                     const std::filesystem::path& destination,
                                                     std::vector<AncestorRecord> chain, FsOpWorkerContext& context,
                                                     std::uint64_t& planned);

std::vector<std::optional<std::filesystem::path>> planned_copy_destinations(
    const std::vector<std::filesystem::path>& sources, const std::filesystem::path& destination_directory,
    const std::optional<std::string>& custom_name);

bool same_located_entry(const LocatedEntry& a, const LocatedEntry& b);

// Pairs (earlier, later) of source indices whose names land on one entry of the destination's
// file system, found with empty probe files in a private directory there (removed again).
std::expected<std::vector<std::pair<std::uint64_t, std::uint64_t>>, FsOpError> validate_destination_collisions(
    const std::filesystem::path& destination_directory, const PlannedEntry& destination_record,
    const std::vector<std::filesystem::path>& sources, const FsOpCancelFlag& cancel);

}  // namespace nembra::core

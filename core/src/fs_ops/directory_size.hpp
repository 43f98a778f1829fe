#pragma once
// The total size of the regular files in a directory tree, measured as safely as the file
// operations act: no link is followed, every directory is held open while it is read and its
// children are looked at by name under it. Whatever cannot be measured makes the result
// incomplete; nothing is reported but the status.

#include <cstdint>
#include <filesystem>

#include "core/src/fs_ops/fs_entries.hpp"

namespace nembra::core {

enum class DirectorySizeStatus : std::uint8_t { Complete, Incomplete, Cancelled };

struct DirectorySize {
    std::uint64_t bytes = 0;
    DirectorySizeStatus status = DirectorySizeStatus::Complete;
    friend bool operator==(const DirectorySize&, const DirectorySize&) = default;
};

DirectorySize measure_directory_size(const std::filesystem::path& path, const FsOpCancelFlag& cancel);

// Opens the measured directory after checking it against its planned record.
std::expected<OpenDirectory, FsOpError> open_size_target(const std::filesystem::path& path, const PlannedEntry& planned);

struct DirectorySizeAccumulator {
    std::uint64_t bytes = 0;
    bool incomplete = false;
};
// False when the walk was cancelled.
bool walk_directory_sizes(OpenDirectory root, const FsOpCancelFlag& cancel, DirectorySizeAccumulator& acc);

}  // namespace nembra::core

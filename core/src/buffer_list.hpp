#pragma once
// Queries over the run loop's buffer list, used when it opens pickers or saves a workspace.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/open_buffer_entry.hpp"

namespace nembra::core {

// The paths of the given buffers in the given order; buffers without a path are left out.
std::vector<std::filesystem::path> collect_buffer_paths(std::span<const std::size_t> indices,
                                                        std::span<const Buffer> buffers);

// One picker entry per index: "name [+]  whole/path", or "[No Name]" (+ " [+]") without a path.
std::vector<OpenBufferEntry> open_buffer_file_entries(std::span<const std::size_t> indices,
                                                      std::span<const Buffer> buffers);

// For each modified buffer in index order: its disk path when it was read from disk, else its
// normalized path; buffers without either are skipped.
std::vector<std::filesystem::path> modified_buffer_paths(std::span<const Buffer> buffers);

// Indices of the buffers whose file name equals `name` (raw bytes); with no name, the buffers
// that have no path or whose path has no file name.
std::vector<std::size_t> buffers_with_file_name(std::span<const Buffer> buffers,
                                                const std::optional<std::filesystem::path>& name);

// The canonical form of a path (absolute, links resolved) without verbatim prefixes; when it
// cannot be made canonical, the path itself without them. Never fails.
std::filesystem::path normalized_buffer_path(const std::filesystem::path& path);

}  // namespace nembra::core

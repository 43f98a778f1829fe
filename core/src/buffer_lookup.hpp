#pragma once
// Finding an open buffer by its unique id: the one place where an id becomes a list index, so
// every table keyed by id reaches its buffer the same way.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/buffer_id.hpp"

namespace nembra::core {

// The list index of the buffer with this id, if it is still open.
std::optional<std::size_t> buffer_index_for_id(std::span<const Buffer> buffers, BufferId id);

// The buffer with this id, or null once it is closed.
const Buffer* buffer_for_id(std::span<const Buffer> buffers, BufferId id);
Buffer* buffer_for_id(std::vector<Buffer>& buffers, BufferId id);

}  // namespace nembra::core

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

// Whether every key of a table keyed by buffer id is the id of an open buffer, told without
// allocating (the ids of the list are unique): the tables dropping the entries of closed
// buffers ask it every turn, and only a turn after a close finds any.
template <class Table>
bool keys_all_open(const Table& table, std::span<const Buffer> buffers) {
    if (table.size() > buffers.size()) return false;
    std::size_t open = 0;
    for (const Buffer& buffer : buffers) open += table.contains(buffer.id()) ? 1 : 0;
    return open == table.size();
}

}  // namespace nembra::core

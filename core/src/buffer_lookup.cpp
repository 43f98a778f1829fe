/*
 * Searches the list from the front for a matching id, and both pointer forms go through that one
 * index search. The pointers refer into the caller's storage, so erasing from the vector or
 * growing it can leave them dangling.
 */
#include "core/src/buffer_lookup.hpp"

namespace nembra::core {

std::optional<std::size_t> buffer_index_for_id(std::span<const Buffer> buffers, BufferId id) {
    for (std::size_t i = 0; i < buffers.size(); ++i)
        if (buffers[i].id() == id) return i;
    return std::nullopt;
}

const Buffer* buffer_for_id(std::span<const Buffer> buffers, BufferId id) {
    const auto index = buffer_index_for_id(buffers, id);
    return index ? &buffers[*index] : nullptr;
}

Buffer* buffer_for_id(std::vector<Buffer>& buffers, BufferId id) {
    const auto index = buffer_index_for_id(buffers, id);
    return index ? &buffers[*index] : nullptr;
}

}  // namespace nembra::core

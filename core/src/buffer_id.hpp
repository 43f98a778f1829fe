#pragma once
// A buffer's unique id for the process: tables about buffers are keyed by it, never by the
// buffer's place in the list, which closing a buffer moves. 0 names no buffer.

#include <cstdint>

#include "core/src/strong_typedef.hpp"

namespace nembra::core {

struct BufferIdTag;
using BufferId = StrongTypedef<BufferIdTag, std::uint64_t>;

}  // namespace nembra::core

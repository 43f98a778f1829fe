#pragma once
// A window's unique id for the process, kept while the window shows other buffers or moves in
// the layout. 0 names no window.

#include <cstdint>

#include "core/src/strong_typedef.hpp"

namespace nembra::core {

struct WindowIdTag;
using WindowId = StrongTypedef<WindowIdTag, std::uint64_t>;

}  // namespace nembra::core

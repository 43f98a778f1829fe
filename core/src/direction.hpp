#pragma once
// A direction on screen: for moving between windows, moving separators, and the companion
// terminal's pane requests.

#include <cstdint>

namespace nembra::core {

enum class Direction : uint8_t { Left, Right, Up, Down };

}  // namespace nembra::core

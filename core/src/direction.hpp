#pragma once
// A direction on screen: for moving between windows, moving separators, and the companion
// terminal's pane requests; and the two ways a layout split arranges its children.

#include <cstdint>

namespace nembra::core {

enum class Direction : uint8_t { Left, Right, Up, Down };

enum class SplitDirection : uint8_t {
    Horizontal,  // children stacked top to bottom; sizes are heights
    Vertical,    // children side by side; sizes are widths
};

}  // namespace nembra::core

#pragma once
// Where the screen's parts are: the editor area and the status row, for the loop and every
// surface that draws instead of the windows.

#include "core/src/rect.hpp"
#include "platform/src/console.hpp"

namespace nembra::app {

// The three areas of a frame for a terminal size.
struct FrameAreas {
    core::Rect screen;
    core::Rect editor;      // the screen less its last row
    core::Rect status_row;  // the last row; height 0 on a terminal of height 0
};
FrameAreas frame_areas(platform::ConsoleSize size);

}  // namespace nembra::app

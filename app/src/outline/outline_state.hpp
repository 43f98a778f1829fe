#pragma once
// The outline pane while it is open and the mode it returns to.

#include <optional>

#include "app/src/keys/keys.hpp"
#include "app/src/outline/outline_view.hpp"

namespace nembra::app {

struct OutlineSurface {
    OutlineView view;
    Mode return_mode = Mode::Normal;
};

}  // namespace nembra::app

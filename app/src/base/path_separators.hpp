#pragma once
// The characters that end a component in a path's text (the platform layer's).

#include "platform/src/path_text.hpp"

namespace nembra::app {

using platform::path_separators;

}  // namespace nembra::app

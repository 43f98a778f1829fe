#pragma once
// The settings that are one of a few choices, kept apart from the configuration record so that
// the run's settings can hold them without reading the whole of it.

#include <cstdint>

namespace nembra::app {

enum class LineNumberMode : uint8_t { Absolute, Relative };
enum class AiProvider : uint8_t { Copilot, Claude, Disabled };

}  // namespace nembra::app

#pragma once
// Which AI text action a command asks for, apart from the commands so that the action's state
// can name it without them.

#include <cstdint>

namespace nembra::app {

enum class AiTextAction : uint8_t { GrammarCorrection, ClaritySuggestion };

}  // namespace nembra::app

#pragma once
// The keys that name a motion after an operator (dw, c$, yG). Only the key itself is looked
// at, never its modifiers.

#include <optional>

#include "app/src/keys/action.hpp"
#include "app/src/keys/keys.hpp"

namespace nembra::app {

std::optional<Motion> motion_for_key(const KeyStroke& key);

}  // namespace nembra::app

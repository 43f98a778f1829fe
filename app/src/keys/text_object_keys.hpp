#pragma once
// The keys that name a text object after i or a (diw, ca", vi(). Char keys only; modifiers
// are not looked at.

#include <cstdint>
#include <optional>

#include "app/src/keys/keys.hpp"
#include "app/src/keys/text_object_prefix.hpp"
#include "core/src/textobject.hpp"

namespace nembra::app {

std::optional<core::TextObject> text_object_for_key(const KeyStroke& key);

}  // namespace nembra::app

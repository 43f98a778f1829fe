#pragma once
// The keys that name a text object after i or a (diw, ca", vi(). Char keys only; modifiers
// are not looked at.

#include <cstdint>
#include <optional>

#include "app/src/keys/keys.hpp"
#include "core/src/textobject.hpp"

namespace nembra::app {

// After i (inner) or a (around), the next key names the object.
enum class TextObjectPrefix : uint8_t { None, Inner, Around };

std::optional<core::TextObject> text_object_for_key(const KeyStroke& key);

}  // namespace nembra::app

#pragma once
// The built-in key bindings that every keymap starts from: the default keys of the action rows.

#include <span>
#include <string_view>

#include "app/src/keys/action.hpp"
#include "app/src/keys/keymap.hpp"

namespace nembra::app {

struct DefaultBinding {
    std::string_view keys;  // configuration notation
    Action action;
};

// The 142 defaults, in the order of the action rows.
std::span<const DefaultBinding> default_bindings();

// A root holding exactly the defaults. A conflict among them is a broken invariant.
KeymapNode build_default_keymap();

}  // namespace nembra::app

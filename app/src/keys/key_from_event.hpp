#pragma once
// A terminal key event as the keymap sees it. Control is kept, Alt and the other modifiers
// are dropped, and Shift survives only on function keys: with a letter it is the upper-case
// letter, with Tab it is BackTab.

#include <optional>

#include "app/src/keys/keys.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

// None for keys that have no KeyStroke (Delete, Insert, Null, lock keys and the like). The
// event's kind is not looked at: callers decide what a release means before asking.
std::optional<KeyStroke> key_stroke_from_event(const tui::KeyEvent& event);

// The press a KeyStroke stands for, for keys the editor feeds itself (a repeat, a palette
// choice) and for tests: key_stroke_from_event of it gives the stroke back.
tui::KeyEvent key_event_from_stroke(const KeyStroke& stroke);

}  // namespace nembra::app

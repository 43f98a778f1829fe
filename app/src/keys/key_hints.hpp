#pragma once
// The keys shown next to Ex commands in the palette: every binding whose action does what the
// command does, including aliases whose command text is that command.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/src/keys/action.hpp"
#include "app/src/keys/keymap.hpp"

namespace nembra::app {

// The binding's keys in display notation when it matches the command `name` (whose equivalent
// action is `equivalent`), else none.
std::optional<std::string> binding_text_for_action(const Binding& binding,
                                                   const std::optional<Action>& equivalent,
                                                   std::span<const std::string> aliases,
                                                   std::string_view name);

// Command name → its bindings' keys, sorted, without duplicates, joined by ", ". Commands
// without a matching binding have no entry.
std::map<std::string, std::string, std::less<>> keymap_hint_table(
    const KeymapNode& root, std::span<const std::string> aliases);

}  // namespace nembra::app

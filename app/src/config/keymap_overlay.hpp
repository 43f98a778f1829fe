#pragma once
// What validation needs of key notation, the action name table, the keymap trie and the Ex
// command parser to lay configured `[keymap]` and `[aliases]` entries over the default keymap.
// The keymap module implements it over its trie; validation only reports and orders.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nembra::app {

// How alias validation judges a parsed Ex command.
enum class AliasCommandClass { Accepted, Layout, Unknown };

class KeymapOverlay {
public:
    virtual ~KeymapOverlay() = default;
    virtual bool parses_key_sequence(std::string_view sequence) const = 0;
    virtual bool is_configurable_action(std::string_view name) const = 0;
    // `Split` and `New` are layout commands; `Invalid` and `InvalidEolArgument` are unknown.
    virtual AliasCommandClass classify_alias_command(std::string_view command) const = 0;
    // Insert the binding; none when it took, else the insert error's text.
    virtual std::optional<std::string> bind_action(std::string_view sequence, std::string_view action) = 0;
    virtual std::optional<std::string> bind_alias(std::string_view sequence, size_t alias_index) = 0;
};

}  // namespace nembra::app

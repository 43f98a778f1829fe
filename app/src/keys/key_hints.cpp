/*
 * Builds the table of key hints for Ex commands. The keymap tree is flattened once into a list of
 * bindings, and each catalog command is then compared with all of them, by equivalent action or by
 * alias text. The matching key texts are sorted, deduplicated and joined.
 */
#include "app/src/keys/key_hints.hpp"

#include <algorithm>
#include <vector>

#include "app/src/keys/ex_command.hpp"
#include "app/src/keys/key_notation.hpp"
#include "app/src/base/white_space.hpp"

namespace nembra::app {

std::optional<std::string> binding_text_for_action(const Binding& binding,
                                                   const std::optional<Action>& equivalent,
                                                   std::span<const std::string> aliases,
                                                   std::string_view name) {
    // The binding must carry an action, as the pointer is dereferenced unchecked.
    const Action& bound = *binding.action;
    bool matches = equivalent && bound == *equivalent;
    // The bounds check comes first because the index may exceed the alias list given; such a
    // binding simply does not match.
    if (!matches && bound.kind == ActionKind::Alias && bound.alias_index < aliases.size())
        matches = trim_white_space(aliases[bound.alias_index]) == name;
    if (!matches) return std::nullopt;
    return format_key_sequence(binding.keys);
}

std::map<std::string, std::string, std::less<>> keymap_hint_table(
    const KeymapNode& root, std::span<const std::string> aliases) {
    std::vector<Binding> bindings;
    collect_bindings(root, bindings);
    std::map<std::string, std::string, std::less<>> table;
    for (const ExCommandEntry& entry : ex_command_catalog()) {
        // Without an equivalent action, a command can still match through an alias.
        const std::optional<Action> equivalent = action_for_ex_command(entry.name);
        std::vector<std::string> texts;
        for (const Binding& b : bindings)
            if (auto text = binding_text_for_action(b, equivalent, aliases, entry.name))
                texts.push_back(std::move(*text));
        if (texts.empty()) continue;
        // Sorting must come first, since std::unique removes only adjacent duplicates.
        std::sort(texts.begin(), texts.end());
        texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
        std::string joined;
        for (const std::string& t : texts) {
            if (!joined.empty()) joined += ", ";
            joined += t;
        }
        table.emplace(entry.name, std::move(joined));
    }
    return table;
}

}  // namespace nembra::app

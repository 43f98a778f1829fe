/*
 * Turns one configured entry, a key sequence plus an action name or an Ex command, into a binding
 * in the trie, or into an error that the warning functions put into words. Both binders validate
 * the text completely before they touch the trie, and leave conflicts between sequences to
 * `insert_binding`. An alias binding holds an index into the caller's alias list, so the list and
 * the trie have to be kept together.
 */
#include "app/src/keys/keymap_config.hpp"

#include <fmt/format.h>

#include "app/src/keys/ex_command.hpp"
#include "app/src/keys/key_notation.hpp"

namespace nembra::app {

std::expected<void, KeymapEntryError> bind_keymap_entry(KeymapNode& root, std::string_view keys,
                                                        std::string_view action_name) {
    // The sequence is checked before the action, so an entry with both parts wrong is reported
    // only as an unparsable sequence.
    auto sequence = parse_key_sequence(keys);
    if (!sequence) return std::unexpected(KeymapEntryError{KeymapEntryProblem::UnparsableSequence});
    auto action = action_from_config_name(action_name);
    if (!action) return std::unexpected(KeymapEntryError{KeymapEntryProblem::UnknownAction});
    auto inserted = insert_binding(root, *sequence, *action);
    if (!inserted)
        return std::unexpected(KeymapEntryError{KeymapEntryProblem::Rejected, inserted.error()});
    return {};
}

std::expected<void, AliasEntryError> bind_alias_entry(KeymapNode& root,
                                                      std::vector<std::string>& aliases,
                                                      std::string_view keys,
                                                      std::string_view command) {
    auto sequence = parse_key_sequence(keys);
    if (!sequence) return std::unexpected(AliasEntryError{AliasEntryProblem::UnparsableSequence});
    const ExCommand parsed = parse_ex_command(command);
    // Split and New parse as valid commands, so they need their own test here; otherwise they
    // would be accepted as aliases.
    if (std::holds_alternative<ex::Split>(parsed) || std::holds_alternative<ex::New>(parsed))
        return std::unexpected(AliasEntryError{AliasEntryProblem::LayoutCommand});
    if (std::holds_alternative<ex::Invalid>(parsed) ||
        std::holds_alternative<ex::InvalidEolArgument>(parsed))
        return std::unexpected(AliasEntryError{AliasEntryProblem::UnknownCommand});
    // The command is stored first so that its index exists when the binding is made. With two
    // aliases in the list the new one gets index 2; if the insertion is rejected, the pop brings
    // the size back to 2 and the next entry uses that index again.
    aliases.emplace_back(command);
    auto inserted = insert_binding(root, *sequence, Action::alias(aliases.size() - 1));
    if (!inserted) {
        aliases.pop_back();  // keeps the indices dense
        return std::unexpected(AliasEntryError{AliasEntryProblem::Rejected, inserted.error()});
    }
    return {};
}

std::string keymap_entry_warning(const KeymapEntryError& error, std::string_view quoted_keys,
                                 std::string_view quoted_action) {
    switch (error.problem) {
        case KeymapEntryProblem::UnparsableSequence:
            return fmt::format("could not parse keymap sequence {}", quoted_keys);
        case KeymapEntryProblem::UnknownAction:
            return fmt::format("unknown keymap action {} (bound to {})", quoted_action, quoted_keys);
        case KeymapEntryProblem::Rejected:
            // `insert_error` is read only in this case; for the other problems it merely holds its
            // default.
            return fmt::format("keymap override {} rejected: {}", quoted_keys,
                               keymap_insert_error_text(error.insert_error));
    }
    // Each enumerator returns inside the switch, so this is reached only by a value outside the
    // enum.
    return {};
}

std::string alias_entry_warning(const AliasEntryError& error, std::string_view quoted_keys,
                                std::string_view quoted_command) {
    switch (error.problem) {
        case AliasEntryProblem::UnparsableSequence:
            return fmt::format("could not parse alias sequence {}", quoted_keys);
        case AliasEntryProblem::LayoutCommand:
            return fmt::format("cannot alias {} (bound to {}): layout commands cannot be aliased",
                               quoted_command, quoted_keys);
        case AliasEntryProblem::UnknownCommand:
            return fmt::format("unknown alias command {} (bound to {})", quoted_command,
                               quoted_keys);
        case AliasEntryProblem::Rejected:
            return fmt::format("alias {} rejected: {}", quoted_keys,
                               keymap_insert_error_text(error.insert_error));
    }
    return {};
}

}  // namespace nembra::app

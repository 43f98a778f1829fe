#pragma once
// Laying configured [keymap] and [aliases] entries over the keymap. Each call takes one entry
// as written in the config file; a rejected entry leaves the keymap and the alias list as they
// were, and its warning text says why.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/keys/keymap.hpp"

namespace nembra::app {

enum class KeymapEntryProblem : uint8_t { UnparsableSequence, UnknownAction, Rejected };

struct KeymapEntryError {
    KeymapEntryProblem problem;
    KeymapInsertError insert_error = KeymapInsertError::EmptySequence;  // for Rejected
};

// Binds the key sequence `keys` to the action named `action_name`; an already bound sequence
// is rebound.
std::expected<void, KeymapEntryError> bind_keymap_entry(KeymapNode& root, std::string_view keys,
                                                        std::string_view action_name);

enum class AliasEntryProblem : uint8_t {
    UnparsableSequence,
    LayoutCommand,   // :sp, :vsp and :new cannot be aliased
    UnknownCommand,  // not an Ex command, or :eol with a bad argument
    Rejected,
};

struct AliasEntryError {
    AliasEntryProblem problem;
    KeymapInsertError insert_error = KeymapInsertError::EmptySequence;  // for Rejected
};

// Appends `command` (untrimmed) to `aliases` and binds `keys` to an Alias of its index.
std::expected<void, AliasEntryError> bind_alias_entry(KeymapNode& root,
                                                      std::vector<std::string>& aliases,
                                                      std::string_view keys,
                                                      std::string_view command);

// The warnings, given the entry's key and value already in their quoted form.
std::string keymap_entry_warning(const KeymapEntryError& error, std::string_view quoted_keys,
                                 std::string_view quoted_action);
std::string alias_entry_warning(const AliasEntryError& error, std::string_view quoted_keys,
                                std::string_view quoted_command);

}  // namespace nembra::app

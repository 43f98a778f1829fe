#pragma once
// The two written forms of keys and the parser of configured key sequences.
//
// Display form (palette, key hints): bare printable characters, everything else in angle
// brackets, keys of a sequence separated by blanks: "g g", "<Space> D o", "<C-w> <".
// Configuration form (config files, the configuration dump): the same keys written one after
// another, with "<" named "lt". Every key that a binding can hold is written so that
// `parse_key_sequence` reads it back: a Control chord of "<", ">", "-" or the blank is written
// <C-lt>, <C-gt>, <C-minus>, <C-Space>; Tab with Shift (which only a config file can name) is
// <Shift-Tab>, since <S-Tab> is BackTab; a BackTab with flags is <C-BackTab> and the like.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/keys/keys.hpp"

namespace nembra::app {

std::string key_notation(const KeyStroke& key);
std::string format_key_sequence(std::span<const KeyStroke> keys);

std::string key_config_notation(const KeyStroke& key);
std::string key_sequence_config_notation(std::span<const KeyStroke> keys);

// None for text that is not a valid, non-empty sequence (including text that is not UTF-8).
std::optional<std::vector<KeyStroke>> parse_key_sequence(std::string_view text);

}  // namespace nembra::app

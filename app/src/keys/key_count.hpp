#pragma once
// The count typed before a Normal-mode command, and re-counting a recorded key sequence.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "app/src/keys/keys.hpp"

namespace nembra::app {

// The digit a key adds to the count, or none when the key goes to the keymap instead: a
// `Char` digit (modifiers not looked at), except "0" while no count has been started.
std::optional<uint8_t> count_digit(const KeyStroke& key, const std::optional<uint64_t>& count);

// count × 10 + digit, an absent count counting as 0. Saturates at the largest u64 rather than
// wrapping, so an over-long count stays huge instead of becoming small.
uint64_t extend_count(const std::optional<uint64_t>& count, uint8_t digit);

// With `replace`, the leading plain digit keys give way to the decimal digits of `count`.
std::vector<KeyStroke> replace_key_count_prefix(std::span<const KeyStroke> keys, bool replace,
                                                uint64_t count);

}  // namespace nembra::app

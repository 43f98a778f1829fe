/*
 * Builds the repeat count typed before a command: count_digit decides whether a key belongs to it,
 * extend_count folds the digit in, and replace_key_count_prefix puts a new count at the head of
 * recorded keys.
 */
#include "app/src/keys/key_count.hpp"

#include <limits>
#include <string>

namespace nembra::app {
namespace {

bool is_digit_char(const KeyStroke& key) {
    return key.kind == KeyCode::Char && key.character >= U'0' && key.character <= U'9';
}

}  // namespace

std::optional<uint8_t> count_digit(const KeyStroke& key, const std::optional<uint64_t>& count) {
    if (!is_digit_char(key)) return std::nullopt;
    if (key.character == U'0' && !count) return std::nullopt;
    return static_cast<uint8_t>(key.character - U'0');
}

uint64_t extend_count(const std::optional<uint64_t>& count, uint8_t digit) {
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    const uint64_t base = count.value_or(0);
    // Testing against (kMax - digit) / 10 keeps the check itself from overflowing. With digit 5 a
    // base of 1844674407370955161 still fits exactly; with digit 6 it saturates.
    if (base > (kMax - digit) / 10) return kMax;
    return base * 10 + digit;
}

std::vector<KeyStroke> replace_key_count_prefix(std::span<const KeyStroke> keys, bool replace,
                                                uint64_t count) {
    if (!replace) return {keys.begin(), keys.end()};
    // A Ctrl digit ends the prefix. Keys 3 d d with count 12 become 1 2 d d.
    size_t skip = 0;
    while (skip < keys.size() && is_digit_char(keys[skip]) && !keys[skip].ctrl) ++skip;
    std::vector<KeyStroke> out;
    for (char c : std::to_string(count)) out.push_back(KeyStroke::ch(static_cast<char32_t>(c)));
    out.insert(out.end(), keys.begin() + static_cast<std::ptrdiff_t>(skip), keys.end());
    return out;
}

}  // namespace nembra::app

#pragma once
// What a UTF-8 lead byte allows: the one rule of well-formed sequences that the decoder and the
// validator both read.

#include <array>
#include <cstdint>

namespace nembra::core::utf8_lead {

// The sequence length a lead byte starts (0 for a byte that starts none) and the smallest and
// largest second byte it allows: this rules out overlong forms, surrogates and values past
// U+10FFFF in one place.
struct LeadInfo {
    std::uint8_t length;
    std::uint8_t second_min;
    std::uint8_t second_max;
};

constexpr LeadInfo lead_rule(unsigned b) {
    if (b < 0x80) return {1, 0, 0};
    if (b < 0xC2) return {0, 0, 0};
    if (b < 0xE0) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b < 0xF0) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b < 0xF4) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

inline constexpr std::array<LeadInfo, 256> kLeadTable = [] {
    std::array<LeadInfo, 256> table{};
    for (unsigned b = 0; b < 256; ++b) table[b] = lead_rule(b);
    return table;
}();

constexpr LeadInfo lead_info(std::uint8_t b) { return kLeadTable[b]; }
constexpr bool is_continuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }
constexpr bool second_fits(const LeadInfo& info, std::uint8_t b) { return b >= info.second_min && b <= info.second_max; }

}  // namespace nembra::core::utf8_lead

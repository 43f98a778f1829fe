#include "core/src/grep/utf8_stream_check.hpp"

#include <cstring>

namespace nembra::core {
namespace {

// The length of the sequence a lead byte starts, 0 for a byte that starts none.
std::size_t sequence_length(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether `second` may follow `lead` (the ranges that rule out overlong forms, surrogates and
// code points past U+10FFFF); later bytes are plain continuation bytes.
bool second_fits(std::uint8_t lead, std::uint8_t second) {
    switch (lead) {
        case 0xE0: return second >= 0xA0 && second <= 0xBF;
        case 0xED: return second >= 0x80 && second <= 0x9F;
        case 0xF0: return second >= 0x90 && second <= 0xBF;
        case 0xF4: return second >= 0x80 && second <= 0x8F;
        default: return (second & 0xC0) == 0x80;
    }
}

enum class Scan : std::uint8_t { Valid, Invalid, Incomplete };

// Checks bytes [0, n); on Incomplete, `cut` is where the unfinished last sequence starts.
Scan scan(const std::uint8_t* p, std::size_t n, std::size_t& cut) {
    std::size_t i = 0;
    while (i < n) {
        // Eight ASCII bytes at a time: most source text is all ASCII.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i >= n) break;
        const std::uint8_t lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = sequence_length(lead);
        if (len == 0) return Scan::Invalid;
        for (std::size_t k = 1; k < len; ++k) {
            if (i + k >= n) {
                cut = i;
                return Scan::Incomplete;
            }
            const bool fits = k == 1 ? second_fits(lead, p[i + 1]) : (p[i + k] & 0xC0) == 0x80;
            if (!fits) return Scan::Invalid;
        }
        i += len;
    }
    return Scan::Valid;
}

}  // namespace

bool Utf8StreamCheck::feed(std::string_view piece) {
    if (!valid_) return false;
    const auto* p = reinterpret_cast<const std::uint8_t*>(piece.data());
    std::size_t n = piece.size();
    // Complete the sequence the last piece ended in, byte by byte.
    while (carry_size_ > 0 && n > 0) {
        carry_[carry_size_++] = *p++;
        --n;
        std::size_t cut = 0;
        const Scan s = scan(carry_, carry_size_, cut);
        if (s == Scan::Invalid) return valid_ = false;
        if (s == Scan::Valid) carry_size_ = 0;
    }
    if (n == 0) return true;
    std::size_t cut = 0;
    switch (scan(p, n, cut)) {
        case Scan::Valid: return true;
        case Scan::Invalid: return valid_ = false;
        case Scan::Incomplete:
            carry_size_ = n - cut;
            std::memcpy(carry_, p + cut, carry_size_);
            return true;
    }
    return true;
}

}  // namespace nembra::core

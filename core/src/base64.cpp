/*
 * Converts between bytes and Base64 text by packing three bytes, or four characters of six bits,
 * into one 24-bit group. Both directions size the output first and then write through a raw
 * pointer, so the size formulas must match what the loops write. Decoding validates the whole text
 * before it produces anything.
 */
#include "core/src/base64.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace nembra::core {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each character's six bits; -1 outside the alphabet.
constexpr std::array<std::int8_t, 256> kValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    // The places left at -1 include `=`, which is how misplaced padding gets rejected.
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return values;
}();

}  // namespace

std::string base64_encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.resize((bytes.size() + 2) / 3 * 4);
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    std::size_t at = 0;
    char* put = out.data();
    for (; at + 3 <= bytes.size(); at += 3) {
        const std::uint32_t group = (byte(at) << 16) | (byte(at + 1) << 8) | byte(at + 2);
        *put++ = kAlphabet[group >> 18];
        *put++ = kAlphabet[(group >> 12) & 63];
        *put++ = kAlphabet[(group >> 6) & 63];
        *put++ = kAlphabet[group & 63];
    }
    // One or two bytes are left over. "M" (0x4D) makes the group 0x4D0000, whose first two sextets
    // are 19 and 16, hence "TQ==".
    if (const std::size_t rest = bytes.size() - at; rest > 0) {
        const std::uint32_t group = (byte(at) << 16) | (rest == 2 ? byte(at + 1) << 8 : 0);
        *put++ = kAlphabet[group >> 18];
        *put++ = kAlphabet[(group >> 12) & 63];
        *put++ = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        *put++ = '=';
    }
    return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    const std::string_view body = text.substr(0, text.size() - padding);
    // With at most two `=` taken off the end, any other one is still in `body` and fails here, as
    // in "====".
    if (!std::all_of(body.begin(), body.end(), [](char c) { return kValues[static_cast<unsigned char>(c)] >= 0; }))
        return std::nullopt;
    // Padding reads as zero bits, and the bits the last character carries beyond the final
    // byte are dropped, whatever they are.
    auto value = [&](std::size_t i) {
        return i < body.size() ? static_cast<std::uint32_t>(kValues[static_cast<unsigned char>(body[i])]) : 0u;
    };
    std::string out;
    out.resize(text.size() / 4 * 3);
    char* put = out.data();
    for (std::size_t at = 0; at < text.size(); at += 4) {
        // "TQ==" gives 0x4D0000 again, and so the bytes 4D 00 00.
        const std::uint32_t group = (value(at) << 18) | (value(at + 1) << 12) | (value(at + 2) << 6) | value(at + 3);
        *put++ = static_cast<char>(group >> 16);
        *put++ = static_cast<char>((group >> 8) & 0xFF);
        *put++ = static_cast<char>(group & 0xFF);
    }
    // Each `=` stood for one byte that was never there; "TQ==" keeps just 4D. Empty text yields an
    // empty string, not a failure.
    out.resize(out.size() - padding);
    return out;
}

}  // namespace nembra::core

/*
 * Both framing functions take their body from deflate_stored and differ in header and trailer:
 * gzip ends with CRC-32 and length, lowest byte first, zlib with Adler-32, highest byte first. The
 * sums cover the bytes before wrapping, as a decompressor checks them after unwrapping.
 */
#pragma once
// Wraps bytes in gzip or zlib framing with stored (uncompressed) deflate blocks, so that a fuzz
// target can hand the parsers behind a decompressor bytes that it chose itself.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nembra::fuzz {

inline std::uint32_t crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

inline std::uint32_t adler32(std::string_view bytes) {
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) {
        // Reducing at each step keeps both sums below 65521, so b fits in the upper 16 bits of the
        // result.
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

inline std::string deflate_stored(std::string_view bytes) {
    std::string out;
    std::size_t at = 0;
    // The body runs once even for empty input, which still needs a final block: 01 00 00 FF FF.
    do {
        const std::size_t n = std::min<std::size_t>(bytes.size() - at, 0xFFFF);
        // Only the block that reaches the end carries the final flag: 65536 bytes make a block of
        // 65535 without it and one of 1 with it.
        out += static_cast<char>(at + n == bytes.size() ? 1 : 0);
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(~n & 0xFF);
        out += static_cast<char>((~n >> 8) & 0xFF);
        out.append(bytes.substr(at, n));
        at += n;
    } while (at < bytes.size());
    return out;
}

inline std::string gzip_stored(std::string_view bytes) {
    // The length is given because the header holds zero bytes, at which a plain C string would
    // end.
    std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    out += deflate_stored(bytes);
    for (std::uint32_t v : {crc32(bytes), static_cast<std::uint32_t>(bytes.size())})
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

inline std::string zlib_stored(std::string_view bytes) {
    std::string out("\x78\x01", 2);
    out += deflate_stored(bytes);
    const std::uint32_t a = adler32(bytes);
    for (int i = 3; i >= 0; --i) out += static_cast<char>((a >> (8 * i)) & 0xFF);
    return out;
}

}  // namespace nembra::fuzz

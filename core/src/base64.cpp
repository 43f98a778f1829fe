#include "core/src/base64.hpp"

#include <algorithm>

#include <openssl/evp.h>

namespace nembra::core {

std::string base64_encode(std::string_view bytes) {
    // The encoder counts in int: whole groups of three bytes at a time keep any length in range
    // and leave padding to the last piece only.
    constexpr std::size_t kPiece = std::size_t{3} << 20;
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
    std::size_t written = 0;
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        const std::size_t n = std::min(kPiece, bytes.size() - at);
        written += static_cast<std::size_t>(
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written),
                            reinterpret_cast<const unsigned char*>(bytes.data() + at), static_cast<int>(n)));
    }
    out.resize(written);
    return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    auto in_alphabet = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    };
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    if (!std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(padding), in_alphabet)) return std::nullopt;
    // The decoder counts in int and checks nothing beyond the alphabet; whole groups of four
    // keep any length in range.
    constexpr std::size_t kPiece = std::size_t{4} << 20;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::string block;
    for (std::size_t at = 0; at < text.size(); at += kPiece) {
        const std::size_t n = std::min(kPiece, text.size() - at);
        block.assign(n / 4 * 3, '\0');
        const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(block.data()),
                                            reinterpret_cast<const unsigned char*>(text.data() + at), static_cast<int>(n));
        if (written < 0) return std::nullopt;
        out.append(block, 0, static_cast<std::size_t>(written));
    }
    out.resize(out.size() - padding);
    return out;
}

}  // namespace nembra::core

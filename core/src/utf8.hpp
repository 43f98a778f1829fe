#pragma once
// Strict UTF-8 decoding and encoding. Every ill-formed byte (a stray continuation byte, a
// truncated or overlong sequence, a surrogate, a value past U+10FFFF) decodes as U+FFFD of
// length 1, so every byte of any text belongs to exactly one decoded unit, forwards and
// backwards alike.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/src/text_chunks.hpp"

namespace nembra::core {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// A byte from space to tilde: a grapheme of its own, one column wide. Most text drawn is made
// of these, and the fast paths of drawing and measuring ask this first.
constexpr bool is_printable_ascii(char c) { return static_cast<unsigned char>(c) - 0x20u < 0x5Fu; }
// Whether the eight bytes at `p` are all printable ASCII, tested at once.
inline bool printable_ascii_word(const char* p) {
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    const std::uint64_t below_space = (w - ones * 0x20) & ~w & highs;  // a byte under 0x20
    const std::uint64_t above_tilde = ((w + ones * (0x7F - 0x7E)) | w) & highs;  // a byte over 0x7E
    return (below_space | above_tilde) == 0;
}
// Eight bytes at a time outside constant evaluation: asked of every line a pane draws.
constexpr bool is_printable_ascii(std::string_view text) {
    std::size_t i = 0;
    if !consteval {
        for (; text.size() - i >= 8; i += 8)
            if (!printable_ascii_word(text.data() + i)) return false;
    }
    for (; i < text.size(); ++i)
        if (!is_printable_ascii(text[i])) return false;
    return true;
}

struct DecodedCodePoint {
    char32_t code_point;
    std::size_t length;  // bytes, 1 to 4
    // An ill-formed byte; U+FFFD itself takes three bytes.
    bool ill_formed() const { return length == 1 && code_point == kReplacementCharacter; }
};

// The code point starting at byte `i` (< text size). Nothing past `limit` is read.
DecodedCodePoint decode_utf8(ChunkReader& reader, std::size_t i, std::size_t limit);
DecodedCodePoint decode_utf8(std::string_view text, std::size_t i);

// The start of the decoded unit that ends at `i` (0 < i <= size).
std::size_t utf8_unit_start_before(ChunkReader& reader, std::size_t i);
// The start of the decoded unit holding byte `i` (i <= size; size itself is returned as is).
std::size_t utf8_unit_start_at(ChunkReader& reader, std::size_t i);

// Bytes of the longest start of a well-formed sequence at byte `i` (< text size), at least 1:
// what one U+FFFD stands for when a malformed character is shown, as Unicode recommends.
std::size_t utf8_maximal_subpart(std::string_view text, std::size_t i);
// Whether the text ends inside a sequence whose bytes so far are well-formed, so that more
// bytes may still complete it (input read in pieces).
bool utf8_ends_in_partial_sequence(std::string_view text, std::size_t i);

// The first code point of a text; U+FFFD for an ill-formed start, 0 for an empty text.
char32_t first_code_point(std::string_view text);

void append_utf8(std::string& out, char32_t code_point);

// How many decoded units (code points, or ill-formed bytes) the text holds: the character
// positions that picker match indices count.
std::size_t code_point_count(std::string_view text);

}  // namespace nembra::core

/*
 * Decodes, encodes and measures UTF-8, with one decoder template serving both chunked and
 * contiguous text. Moving backwards relies on that same decoder: the functions step back over
 * continuation bytes to a possible lead, then decode forwards to confirm it, so both directions
 * agree on where units begin. The lead byte's information gives the sequence length and limits the
 * second byte.
 */
#include "core/src/utf8.hpp"

#include <cstdint>

#include "core/src/utf8_lead.hpp"

namespace nembra::core {
namespace {

using utf8_lead::is_continuation;
using utf8_lead::lead_info;
using utf8_lead::LeadInfo;
using utf8_lead::second_fits;

// Needs i below limit: the first byte is read before any check, and the unsigned limit - i would
// wrap.
template <class ByteAt>
DecodedCodePoint decode_with(ByteAt byte_at, std::size_t i, std::size_t limit) {
    const std::uint8_t b0 = byte_at(i);
    const LeadInfo info = lead_info(b0);
    if (info.length == 1) return {b0, 1};
    if (info.length == 0 || limit - i < info.length) return {kReplacementCharacter, 1};
    const std::uint8_t b1 = byte_at(i + 1);
    // The finished value gets no range check, so overlong forms, surrogates and values past
    // U+10FFFF have to be rejected here.
    if (!second_fits(info, b1)) return {kReplacementCharacter, 1};
    // Keeps the lead's payload bits: for E2 82 AC the mask is 0x0F, and the value grows from 0x2
    // to 0x82 to 0x20AC.
    char32_t cp = (b0 & (0xFF >> (info.length + 1)));
    cp = (cp << 6) | (b1 & 0x3F);
    for (std::size_t k = 2; k < info.length; ++k) {
        const std::uint8_t b = byte_at(i + k);
        if (!is_continuation(b)) return {kReplacementCharacter, 1};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, info.length};
}

}  // namespace

DecodedCodePoint decode_utf8(ChunkReader& reader, std::size_t i, std::size_t limit) {
    return decode_with([&](std::size_t k) { return reader.byte(k); }, i, limit);
}

DecodedCodePoint decode_utf8(std::string_view text, std::size_t i) {
    return decode_with([&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); }, i,
                       text.size());
}

std::size_t utf8_unit_start_before(ChunkReader& reader, std::size_t i) {
    // A well-formed sequence ending at i starts at most 3 bytes before its last byte; anything
    // else makes byte i - 1 a unit of its own.
    std::size_t j = i - 1;
    while (j > 0 && i - j < 4 && is_continuation(reader.byte(j))) --j;
    // The candidate counts only if its sequence ends exactly at i. In C3 A9 80 with i = 3,
    // decoding at 0 gives length 2, so the stray 80 is its own unit and 2 is returned.
    if (j < i - 1 && decode_utf8(reader, j, reader.size()).length == i - j) return j;
    return i - 1;
}

std::size_t utf8_unit_start_at(ChunkReader& reader, std::size_t i) {
    if (i >= reader.size() || !is_continuation(reader.byte(i))) return i;
    std::size_t j = i;
    while (j > 0 && i - j < 3 && is_continuation(reader.byte(j))) --j;
    // Here the sequence need only reach past i: in C3 A9 80, byte 1 belongs to the unit at 0, but
    // byte 2 stands alone.
    if (j < i && j + decode_utf8(reader, j, reader.size()).length > i) return j;
    return i;
}

// E2 82 41 gives 2, as 41 cannot continue the sequence. A byte that cannot lead has length 0,
// skips the loop and gives 1.
std::size_t utf8_maximal_subpart(std::string_view text, std::size_t i) {
    const LeadInfo info = lead_info(static_cast<std::uint8_t>(text[i]));
    std::size_t k = 1;
    for (; k < info.length && i + k < text.size(); ++k) {
        const auto b = static_cast<std::uint8_t>(text[i + k]);
        const bool fits = k == 1 ? second_fits(info, b) : is_continuation(b);
        if (!fits) break;
    }
    return k;
}

// `i` must be the start of a unit inside the text. F0 9F at the end gives true, as both bytes fit
// a sequence of four; E2 41 gives false, since no further bytes can mend it.
bool utf8_ends_in_partial_sequence(std::string_view text, std::size_t i) {
    const std::size_t left = text.size() - i;
    const LeadInfo info = lead_info(static_cast<std::uint8_t>(text[i]));
    return info.length > left && utf8_maximal_subpart(text, i) == left;
}

char32_t first_code_point(std::string_view text) {
    return text.empty() ? 0 : decode_utf8(text, 0).code_point;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 splits into 3 and 0x29, giving C3 A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t code_point_count(std::string_view text) {
    std::size_t n = 0;
    // Ends on any input, since each decoded unit is at least one byte long.
    for (std::size_t i = 0; i < text.size(); ++n) i += decode_utf8(text, i).length;
    return n;
}

}  // namespace nembra::core

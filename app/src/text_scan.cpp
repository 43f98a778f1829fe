/*
 * Decodes and encodes UTF-8 one character at a time and trims white space with the same decoder.
 * Bytes that form no valid character come back singly with length 1, so a loop that adds the
 * length keeps advancing. The trimmer relies on this and treats such bytes as text to keep. No
 * state is shared between calls.
 */
#include "app/src/text_scan.hpp"

namespace nembra::app {

DecodedChar decode_utf8_at(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The result of each failed check below: it consumes the lead byte alone, so a valid character
    // right after it is still found.
    const DecodedChar invalid{lead, 1, false};
    if (lead < 0x80) return {lead, 1, true};
    size_t length;
    char32_t value;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return invalid;
    }
    if (text.size() - at < length) return invalid;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char b = byte(at + i);
        if ((b & 0xC0) != 0x80) return invalid;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong forms: C0 AF would give 0x2F, below 0x80.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return invalid;
    return {value, length, true};
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool is_unicode_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string_view trim_white_space(std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
        const DecodedChar d = decode_utf8_at(text, start);
        if (!d.valid || !is_unicode_white_space(d.value)) break;
        start += d.length;
    }
    // Moves only past non-blank characters, so inner blanks stay: for "a b  " it ends at 3. Text
    // of blanks alone leaves it at `start`, giving an empty view.
    size_t end = start;  // one past the last non-blank character
    for (size_t i = start; i < text.size();) {
        const DecodedChar d = decode_utf8_at(text, i);
        i += d.length;
        if (!d.valid || !is_unicode_white_space(d.value)) end = i;
    }
    return text.substr(start, end - start);
}

}  // namespace nembra::app

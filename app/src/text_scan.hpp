#pragma once
// Small UTF-8 scanning helpers for the input parsers (key sequences, Ex commands). They never
// fail: an invalid byte is reported as such so a parser can reject or pass it through.

#include <cstddef>
#include <string>
#include <string_view>

namespace nembra::app {

struct DecodedChar {
    char32_t value;  // the scalar value, or the raw byte when `valid` is false
    size_t length;   // bytes consumed, at least 1
    bool valid;
};

// Decodes the character that starts at byte `at` (< text.size()).
DecodedChar decode_utf8_at(std::string_view text, size_t at);

// Appends the UTF-8 form of a scalar value.
void append_utf8(std::string& out, char32_t c);

// The Unicode White_Space property.
bool is_unicode_white_space(char32_t c);

// `text` without leading and trailing White_Space characters.
std::string_view trim_white_space(std::string_view text);

}  // namespace nembra::app

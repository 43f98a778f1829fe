/*
 * Copies text that first_utf8_error accepts byte for byte, and rebuilds other text by decoding and
 * re-encoding it one code point at a time.
 */
#include "app/src/pasted_text.hpp"

#include "core/src/utf8.hpp"
#include "core/src/utf8_check.hpp"

namespace nembra::app {

std::string valid_utf8_or_replaced(std::string_view text) {
    if (!core::first_utf8_error(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        core::DecodedCodePoint d = core::decode_utf8(text, i);
        core::append_utf8(out, d.code_point);
        i += d.length;
    }
    return out;
}

}  // namespace nembra::app

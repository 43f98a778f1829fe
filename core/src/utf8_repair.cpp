/*
 * Turns text that may be ill-formed into valid UTF-8, replacing what does not decode.
 */
#include "core/src/utf8_repair.hpp"

#include "core/src/utf8.hpp"
#include "core/src/utf8_check.hpp"

namespace nembra::core {

std::string valid_utf8_or_replaced(std::string_view text) {
    if (!first_utf8_error(text)) return std::string(text);
    std::string out;
    // U+FFFD takes three bytes in UTF-8, so the output can outgrow this first guess.
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        DecodedCodePoint d = decode_utf8(text, i);
        append_utf8(out, d.code_point);
        i += d.length;
    }
    return out;
}

std::string valid_utf8_or_replaced_by_subpart(std::string_view text) { return utf8_lossy(text); }

}  // namespace nembra::core

/*
 * Trims and splits UTF-8 text by decoding it from the front, returning views that are valid only
 * while the caller's text lives.
 */
#include "app/src/base/white_space.hpp"

#include "core/src/unicode.hpp"

namespace nembra::app {
namespace {

// The length of the white-space character at `i`, or 0 when there is none.
size_t blank_at(std::string_view text, size_t i) {
    const core::DecodedCodePoint d = core::decode_utf8(text, i);
    // A replacement character really present in the text is three bytes long, so length 1 singles
    // out a decoding failure.
    const bool ill_formed = d.code_point == core::kReplacementCharacter && d.length == 1;
    return !ill_formed && core::is_white_space(d.code_point) ? d.length : 0;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
    size_t start = 0;
    for (size_t n; start < text.size() && (n = blank_at(text, start)) > 0;) start += n;
    size_t end = start;  // one past the last non-blank character
    // Scans forward because a blank may span several bytes; for " a b " `start` is 1 and `end`
    // finishes at 4.
    for (size_t i = start; i < text.size();) {
        const size_t n = blank_at(text, i);
        i += n > 0 ? n : core::decode_utf8(text, i).length;
        if (n == 0) end = i;
    }
    return text.substr(start, end - start);
}

std::vector<std::string_view> split_white_space(std::string_view text) {
    std::vector<std::string_view> out;
    size_t start = 0;
    bool in_piece = false;
    for (size_t i = 0; i < text.size();) {
        const size_t n = blank_at(text, i);
        if (n > 0 && in_piece) out.push_back(text.substr(start, i - start));
        if (n == 0 && !in_piece) start = i;
        in_piece = n == 0;
        i += n > 0 ? n : core::decode_utf8(text, i).length;
    }
    // A piece that reaches the end has no blank after it to close it.
    if (in_piece) out.push_back(text.substr(start));
    return out;
}

}  // namespace nembra::app

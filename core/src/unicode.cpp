/*
 * Asks ICU for character properties and full case mappings. The whole-text mappings go through
 * map_case, which handles ASCII itself and passes the rest to ICU's UTF-8 case mapper. The toggle
 * and swap functions first test a character with is_upper and is_lower, then use those mappings,
 * while the trimming functions walk the text one decoded unit at a time. A mapping can change the
 * byte length, so offsets into the input do not carry over to the result.
 */
#include "core/src/unicode.hpp"

#include <algorithm>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringoptions.h>
#include <unicode/uchar.h>

namespace nembra::core {
namespace {

enum class CaseOp { Upper, Lower, Title };

// The root locale keeps mappings independent of the user's environment.
constexpr const char* kRootLocale = "";

std::string map_case(std::string_view text, CaseOp op) {
    std::string out;
    // ASCII maps within ASCII, letter by letter, in the root locale: no need to ask ICU.
    if (op != CaseOp::Title && std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.assign(text);
        // Upper and lower case ASCII letters differ only in bit 0x20, so 'a' (0x61) becomes 'A'
        // (0x41). The range check keeps digits and punctuation from being flipped too.
        const char from = op == CaseOp::Lower ? 'A' : 'a';
        for (char& c : out)
            if (c >= from && c <= from + 25) c = static_cast<char>(c ^ 0x20);
        return out;
    }
    out.reserve(text.size());
    icu::StringByteSink<std::string> sink(&out);
    // ICU calls do nothing when handed a status that already holds a failure, so it has to start
    // as success.
    UErrorCode status = U_ZERO_ERROR;
    const icu::StringPiece src(text.data(), static_cast<int32_t>(text.size()));
    switch (op) {
        case CaseOp::Upper:
            icu::CaseMap::utf8ToUpper(kRootLocale, 0, src, sink, nullptr, status);
            break;
        case CaseOp::Lower:
            icu::CaseMap::utf8ToLower(kRootLocale, 0, src, sink, nullptr, status);
            break;
        case CaseOp::Title:
            // With the whole string taken as one segment, no break iterator is needed and null is
            // passed for it.
            icu::CaseMap::utf8ToTitle(kRootLocale, U_TITLECASE_WHOLE_STRING, nullptr, src, sink,
                                      nullptr, status);
            break;
    }
    // Case mapping only fails on resource exhaustion; the text then stays as it was.
    if (U_FAILURE(status)) return std::string(text);
    return out;
}

bool has(char32_t cp, UProperty property) {
    return u_hasBinaryProperty(static_cast<UChar32>(cp), property) != 0;
}

std::string encode(char32_t cp) {
    std::string s;
    append_utf8(s, cp);
    return s;
}

}  // namespace

bool is_white_space(char32_t cp) { return has(cp, UCHAR_WHITE_SPACE); }
bool is_alphabetic(char32_t cp) { return has(cp, UCHAR_ALPHABETIC); }
bool is_upper(char32_t cp) { return has(cp, UCHAR_UPPERCASE); }
bool is_lower(char32_t cp) { return has(cp, UCHAR_LOWERCASE); }

bool is_number(char32_t cp) {
    // Wider than decimal digits: the Roman numeral "Ⅷ" and the fraction "½" count as well.
    const int8_t type = u_charType(static_cast<UChar32>(cp));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

std::string to_upper(std::string_view text) { return map_case(text, CaseOp::Upper); }
std::string to_lower(std::string_view text) { return map_case(text, CaseOp::Lower); }
std::string to_title_grapheme(std::string_view grapheme) {
    return map_case(grapheme, CaseOp::Title);
}

// Each character is mapped on its own, so its neighbours have no influence: "E" followed by a
// combining acute accent becomes "e" with the accent untouched.
std::string toggle_case_grapheme(std::string_view grapheme) {
    std::string out;
    for (std::size_t i = 0; i < grapheme.size();) {
        const DecodedCodePoint d = decode_utf8(grapheme, i);
        const std::string_view unit = grapheme.substr(i, d.length);
        i += d.length;
        if (d.code_point == kReplacementCharacter)
            out += unit;  // an ill-formed byte, or U+FFFD itself: caseless either way
        else if (is_upper(d.code_point))
            out += to_lower(unit);
        else if (is_lower(d.code_point))
            out += to_upper(unit);
        else
            out += unit;
    }
    return out;
}

char32_t swap_case_first(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp - 'A' + 'a';
    if (cp >= 'a' && cp <= 'z') return cp - 'a' + 'A';
    if (cp < 0x80) return cp;
    std::string mapped;
    if (is_upper(cp))
        mapped = to_lower(encode(cp));
    else if (is_lower(cp))
        mapped = to_upper(encode(cp));
    else
        return cp;
    // first_code_point gives 0 for an empty text, so an empty mapping keeps the character instead.
    return mapped.empty() ? cp : first_code_point(mapped);
}

// Counts bytes, not characters: one U+3000 adds 3. An ill-formed byte decodes as U+FFFD, which is
// not white space, and ends the run.
std::size_t leading_white_bytes(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        DecodedCodePoint d = decode_utf8(text, i);
        if (!is_white_space(d.code_point)) break;
        i += d.length;
    }
    return i;
}

// Scans forwards and remembers the end of the last unit that is not white space: " a b  " gives 4.
// Text of white space alone gives 0 here but its full size from leading_white_bytes, so a caller
// using both must not take the difference unchecked.
std::size_t trimmed_end_bytes(std::string_view text) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        DecodedCodePoint d = decode_utf8(text, i);
        i += d.length;
        if (!is_white_space(d.code_point)) end = i;
    }
    return end;
}

}  // namespace nembra::core

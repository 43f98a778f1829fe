/*
 * Measures text in terminal cells, one grapheme cluster at a time. Controls and hidden format
 * characters are settled by the first code point; other clusters are scanned for emoji and flag
 * sequences, falling back on the widest code point. String width is the sum over clusters.
 */
#include "core/src/display_width.hpp"

#include <unicode/uchar.h>
#include <utf8proc.h>

#include "core/src/grapheme.hpp"
#include "core/src/utf8.hpp"

namespace nembra::core {
namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kEmojiPresentationSelector = 0xFE0F;

bool is_regional_indicator(char32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }

bool is_pictographic(char32_t cp) {
    return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_EXTENDED_PICTOGRAPHIC);
}

}  // namespace

// The ranges are tested in ascending order, each return ruling out what lies below the next test,
// so ASCII leaves at once.
bool is_hidden_format_character(char32_t cp) {
    if (cp < 0xAD) return false;
    if (cp < 0x2000) return cp == 0xAD || cp == 0x061C || cp == 0x180E;
    if (cp <= 0x206F)
        return cp == 0x200B || cp == 0x200E || cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) || cp >= 0x2060;
    if (cp < 0xFEFF) return false;
    if (cp <= 0xFFFB) return cp == 0xFEFF || cp >= 0xFFF9;
    return (cp >= 0x13430 && cp <= 0x1343F) || (cp >= 0x1BCA0 && cp <= 0x1BCA3) || (cp >= 0x1D173 && cp <= 0x1D17A) ||
           cp == 0xE0001;
}

int grapheme_display_width(std::string_view grapheme) {
    if (grapheme.empty()) return 0;
    const char32_t first = decode_utf8(grapheme, 0).code_point;
    // The frame writer shows each control character as a one-cell picture (CR LF, the one
    // cluster of two controls, as two); measuring it as drawn keeps the text after it in place.
    if (utf8proc_category(static_cast<utf8proc_int32_t>(first)) == UTF8PROC_CATEGORY_CC)
        return grapheme == "\r\n" ? 2 : 1;
    // Each stands alone as a grapheme, shown as one substitute cell.
    if (is_hidden_format_character(first)) return 1;

    int widest = 0;
    int regional_indicators = 0;
    bool after_joiner = false;
    for (std::size_t i = 0; i < grapheme.size();) {
        const DecodedCodePoint d = decode_utf8(grapheme, i);
        i += d.length;
        const char32_t cp = d.code_point;
        // The selector widens only an emoji base: U+2764 U+FE0F gives 2.
        if (cp == kEmojiPresentationSelector &&
            u_hasBinaryProperty(static_cast<UChar32>(first), UCHAR_EMOJI))
            return 2;
        // Must run before the flag is updated, as it asks about the previous code point.
        if (after_joiner && is_pictographic(cp)) return 2;
        after_joiner = cp == kZeroWidthJoiner;
        // Two indicators form a flag; a lone one takes its ordinary width.
        if (is_regional_indicator(cp) && ++regional_indicators == 2) return 2;
        const int w = utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp));
        if (w > widest) widest = w;
    }
    // The widest code point counts, not the sum: "e" with U+0301 is max(1, 0) = 1.
    return widest > 2 ? 2 : widest;
}

std::size_t string_display_width(std::string_view text) {
    std::size_t width = 0;
    for (std::string_view g : graphemes(text)) width += static_cast<std::size_t>(grapheme_display_width(g));
    return width;
}

}  // namespace nembra::core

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

int grapheme_display_width(std::string_view grapheme) {
    if (grapheme.empty()) return 0;
    const char32_t first = decode_utf8(grapheme, 0).code_point;
    // The frame writer shows each control character as a one-cell picture (CR LF, the one
    // cluster of two controls, as two); measuring it as drawn keeps the text after it in place.
    if (utf8proc_category(static_cast<utf8proc_int32_t>(first)) == UTF8PROC_CATEGORY_CC)
        return grapheme == "\r\n" ? 2 : 1;

    int widest = 0;
    int regional_indicators = 0;
    bool after_joiner = false;
    for (std::size_t i = 0; i < grapheme.size();) {
        const DecodedCodePoint d = decode_utf8(grapheme, i);
        i += d.length;
        const char32_t cp = d.code_point;
        if (cp == kEmojiPresentationSelector &&
            u_hasBinaryProperty(static_cast<UChar32>(first), UCHAR_EMOJI))
            return 2;
        if (after_joiner && is_pictographic(cp)) return 2;
        after_joiner = cp == kZeroWidthJoiner;
        if (is_regional_indicator(cp) && ++regional_indicators == 2) return 2;
        const int w = utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp));
        if (w > widest) widest = w;
    }
    return widest > 2 ? 2 : widest;
}

std::size_t string_display_width(std::string_view text) {
    std::size_t width = 0;
    for (std::string_view g : graphemes(text)) width += static_cast<std::size_t>(grapheme_display_width(g));
    return width;
}

}  // namespace nembra::core

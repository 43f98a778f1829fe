/*
 * Maps an optional severity number to a word, an icon or a theme colour through three parallel
 * switches; a missing severity is read as 0, which no case names, so it takes the default like an
 * unknown number.
 */
#include "app/src/view/diagnostic_severity.hpp"

namespace nembra::app {

std::string_view severity_word(std::optional<std::int64_t> severity) {
    switch (severity.value_or(0)) {
        case 1: return "Error";
        case 2: return "Warning";
        case 3: return "Information";
        case 4: return "Hint";
        default: return "Diagnostic";
    }
}

// The four icons are private-use code points, so they show only in a font that supplies them.
std::string_view severity_icon(std::optional<std::int64_t> severity) {
    switch (severity.value_or(0)) {
        case 1: return "\uEA87";
        case 2: return "\uEA6C";
        case 3: return "\uEA74";
        case 4: return "\uEA61";
        default: return " ";
    }
}

OptColor severity_color(const Theme& theme, std::optional<std::int64_t> severity) {
    switch (severity.value_or(0)) {
        case 1: return theme.diagnostic_error;
        case 2: return theme.diagnostic_warning;
        case 3: return theme.diagnostic_info;
        case 4: return theme.diagnostic_hint;
        default: return std::nullopt;
    }
}

}  // namespace nembra::app

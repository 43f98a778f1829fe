#pragma once
// How a diagnostic's severity (1 error, 2 warning, 3 information, 4 hint) is named, marked and
// coloured wherever diagnostics are listed; any other value, or none, is a plain diagnostic.

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/src/view/theme.hpp"

namespace nembra::app {

// "Error", "Warning", "Information", "Hint", or "Diagnostic".
std::string_view severity_word(std::optional<std::int64_t> severity);
// One glyph per severity whatever the glyph profile; a blank for the others.
std::string_view severity_icon(std::optional<std::int64_t> severity);
// The theme's colour of the severity; none (the neutral colour) for the others.
OptColor severity_color(const Theme& theme, std::optional<std::int64_t> severity);

}  // namespace nembra::app

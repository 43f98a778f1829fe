#pragma once
// Highlight query for the INI grammar.

#include <string_view>

namespace nembra::core::queries {

inline constexpr std::string_view kIni = R"q((section_name (text) @type)

(comment) @comment @spell

[
  "["
  "]"
] @punctuation.bracket

"=" @operator

(setting (setting_name) @property)
)q";

}  // namespace nembra::core::queries

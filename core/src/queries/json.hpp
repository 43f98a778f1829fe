#pragma once
// Highlight query for the json grammar.

#include <string_view>

namespace nembra::core::queries {

inline constexpr std::string_view kJson = R"q((pair
  key: (_) @string.special.key)

(string) @string

(number) @number

[
  (null)
  (true)
  (false)
] @constant.builtin

(escape_sequence) @escape

(comment) @comment
)q";

}  // namespace nembra::core::queries

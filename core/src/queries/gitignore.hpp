/*
 * Maps the parts of gitignore patterns to capture names.
 */
#pragma once
// Highlight query for the gitignore grammar.

#include <string_view>

namespace nembra::core::queries {

// The mark that negates a whole pattern and the one that negates a bracket set are separate nodes,
// so they can be coloured differently.
inline constexpr std::string_view kGitIgnore = R"q((comment) @comment

(pattern_text) @string.special.path

(directory_separator) @punctuation.delimiter

[
  (wildcard)
  (globstar)
  (any_char)
] @character.special

(escape_sequence) @string.escape

(negation) @punctuation.special

(bracket_negation) @operator

[
  "["
  "]"
] @punctuation.bracket

[
  (bracket_char)
  (bracket_range)
] @constant

(character_class) @constant.builtin
)q";

}  // namespace nembra::core::queries

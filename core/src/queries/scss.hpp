/*
 * A query text for the Sass side of a stylesheet: at-rules, loops, mixins, functions, their
 * parameters and variables.
 */
#pragma once
// Highlight query for the scss grammar.

#include <string_view>

namespace nembra::core::queries {

// A plain value is a string unless it starts with two dashes: bold matches, --gap does not. The
// include_statement pattern must stay below the general identifier pattern, so that an included
// mixin's name ends up as a function.
inline constexpr std::string_view kScss = R"q([
  "@at-root"
  "@debug"
  "@error"
  "@extend"
  "@forward"
  "@mixin"
  "@use"
  "@warn"
] @keyword

"@function" @keyword.function

"@return" @keyword.return

"@include" @keyword.import

[
  "@while"
  "@each"
  "@for"
  "from"
  "through"
  "in"
] @keyword.repeat

(js_comment) @comment @spell

(function_name) @function

[
  ">="
  "<="
] @operator

(mixin_statement
  name: (identifier) @function)

(mixin_statement
  (parameters
    (parameter) @variable.parameter))

(function_statement
  name: (identifier) @function)

(function_statement
  (parameters
    (parameter) @variable.parameter))

((plain_value) @string
 (#not-match? @string "^--"))

(keyword_query) @function

(identifier) @variable

(variable) @variable

(argument) @variable.parameter

(arguments
  (variable) @variable.parameter)

[
  "["
  "]"
] @punctuation.bracket

(include_statement
  (identifier) @function)
)q";

}  // namespace nembra::core::queries

/*
 * Maps CSS selectors, properties, values and punctuation to capture names with tree-sitter
 * patterns.
 */
#pragma once
// Highlight query for the css grammar.

#include <string_view>

namespace nembra::core::queries {

// Names starting with two dashes are custom properties: --gap is captured as a variable and gap as
// a property. The two property_name predicates are exact opposites, so one name never gets both
// captures. The q delimiter keeps the quoted closing parenthesis in the bracket list from ending
// the raw string.
inline constexpr std::string_view kCss = R"q((comment) @comment

(tag_name) @tag
(nesting_selector) @tag
(universal_selector) @tag

"~" @operator
">" @operator
"+" @operator
"-" @operator
"*" @operator
"/" @operator
"=" @operator
"^=" @operator
"|=" @operator
"~=" @operator
"$=" @operator
"*=" @operator

"and" @operator
"or" @operator
"not" @operator
"only" @operator

(attribute_selector (plain_value) @string)

((property_name) @variable
 (#match? @variable "^--"))
((plain_value) @variable
 (#match? @variable "^--"))

(class_name) @property
(id_name) @property
(namespace_name) @property
((property_name) @property
 (#not-match? @property "^--"))
(feature_name) @property

(pseudo_element_selector (tag_name) @attribute)
(pseudo_class_selector (class_name) @attribute)
(attribute_name) @attribute

(function_name) @function

"@media" @keyword
"@import" @keyword
"@charset" @keyword
"@namespace" @keyword
"@supports" @keyword
"@keyframes" @keyword
(at_keyword) @keyword
(to) @keyword
(from) @keyword
(important) @keyword

(string_value) @string
(color_value) @string.special

(integer_value) @number
(float_value) @number
(unit) @type

[
  "#"
  ","
  "."
  ":"
  "::"
  ";"
] @punctuation.delimiter

[
  "{"
  ")"
  "("
  "}"
] @punctuation.bracket
)q";

}  // namespace nembra::core::queries

/*
 * A query text for what TypeScript adds to JavaScript: types, typed parameters and extra keywords.
 */
#pragma once
// Highlight query for the typescript grammar.

#include <string_view>

namespace nembra::core::queries {

inline constexpr std::string_view kTypescript = R"q(; Types

(type_identifier) @type
(predefined_type) @type.builtin

((identifier) @type
 (#match? @type "^[A-Z]"))

(type_arguments
  "<" @punctuation.bracket
  ">" @punctuation.bracket)

; Variables

(required_parameter (identifier) @variable.parameter)
(optional_parameter (identifier) @variable.parameter)

; Keywords

[ "abstract"
  "declare"
  "enum"
  "export"
  "implements"
  "interface"
  "keyof"
  "namespace"
  "private"
  "protected"
  "public"
  "type"
  "readonly"
  "override"
  "satisfies"
] @keyword
)q";

}  // namespace nembra::core::queries

/*
 * Captures constructs that C++ has beyond C, such as qualified and template function names, class
 * keywords and raw strings. Comments, numbers and plain identifiers have no pattern here.
 */
#pragma once
// Highlight query for the cpp grammar.

#include <string_view>

namespace nembra::core::queries {

// A namespace identifier is captured as a type only if it starts with an upper-case letter, so
// Widget in Widget::make matches and std in std::move does not.
inline constexpr std::string_view kCpp = R"q(; Functions

(call_expression
  function: (qualified_identifier
    name: (identifier) @function))

(template_function
  name: (identifier) @function)

(template_method
  name: (field_identifier) @function)

(template_function
  name: (identifier) @function)

(function_declarator
  declarator: (qualified_identifier
    name: (identifier) @function))

(function_declarator
  declarator: (field_identifier) @function)

; Types

((namespace_identifier) @type
 (#match? @type "^[A-Z]"))

(auto) @type

; Constants

(this) @variable.builtin
(null "nullptr" @constant)

; Keywords

[
 "catch"
 "class"
 "co_await"
 "co_return"
 "co_yield"
 "constexpr"
 "constinit"
 "consteval"
 "delete"
 "explicit"
 "final"
 "friend"
 "mutable"
 "namespace"
 "noexcept"
 "new"
 "override"
 "private"
 "protected"
 "public"
 "template"
 "throw"
 "try"
 "typename"
 "using"
 "concept"
 "requires"
 "virtual"
] @keyword

; Strings

(raw_string_literal) @string
)q";

}  // namespace nembra::core::queries

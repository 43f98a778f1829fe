/*
 * Maps Groovy syntax to capture names with tree-sitter patterns, from broad node types to
 * particular roles. Each identifier is captured as a variable, and further patterns capture it
 * again by the field it fills, such as a property, a parameter or a method name. Definitions and
 * calls get different names, function and function.call, and calls written without parentheses are
 * included.
 */
#pragma once
// Highlight query for the Groovy grammar.

#include <string_view>

namespace nembra::core::queries {

// Some nodes match two patterns on purpose of their text or place. A block comment starting with a
// slash and two stars is captured both as a comment and as documentation. A type node is captured
// as builtin only if its whole text is one of the listed words, so int matches and Integer does
// not. In "new Foo()" the name Foo is both a constructor and a type. For annotations, the at sign
// and the name share one capture.
inline constexpr std::string_view kGroovy = R"q(; Comments

[
  (line_comment)
  (block_comment)
] @comment

((block_comment) @comment.documentation
 (#match? @comment.documentation "^/\\*\\*"))

; Literals

[
  (decimal_integer_literal)
  (hex_integer_literal)
  (octal_integer_literal)
  (binary_integer_literal)
  (decimal_floating_point_literal)
  (hex_floating_point_literal)
] @number

[
  (string_literal)
  (character_literal)
] @string

[
  (true)
  (false)
] @boolean

(null_literal) @constant.builtin

(string_interpolation) @punctuation.special
(escape_sequence) @punctuation.special

(identifier) @variable

; Operators

[
  "+" "-" "*" "/" "%" "**" "++" "--"
  "=" "+=" "-=" "*=" "/=" "%=" "&=" "|=" "^=" "<<=" ">>=" ">>>="
  "==" "!=" "<" "<=" ">" ">=" "&&" "||" "!" "~" "&" "|" "^"
  "<<" ">>" ">>>" "?" ":" "->" ".." "..." "::"
] @operator

[
  "in"
  "instanceof"
  "as"
] @keyword.operator

; Keywords

[
  "if" "else" "for" "while" "do" "switch" "case" "default" "break" "continue"
  "return" "try" "catch" "finally" "throw" "yield" "assert"
] @keyword.control

[
  "def" "class" "interface" "enum" "record" "new" "extends" "implements" "permits"
  "throws" "with" "when" "@interface"
] @keyword

[
  "public" "private" "protected" "static" "final" "abstract" "native" "synchronized"
  "transient" "volatile" "strictfp" "sealed" "non-sealed"
] @keyword.modifier

[
  "package"
  "import"
  (shebang)
] @keyword.directive

; Members and definitions

(field_access field: (identifier) @property)
(map_item key: (identifier) @property)

(function_definition name: (identifier) @function)
(method_declaration name: (identifier) @function)

(class_declaration name: (identifier) @type.definition)
(interface_declaration name: (identifier) @type.definition)
(enum_declaration name: (identifier) @type.definition)
(record_declaration name: (identifier) @type.definition)

(enum_constant name: (identifier) @constant)

(constructor_declaration name: (identifier) @constructor)
(object_creation_expression type: (type_identifier) @constructor)

(formal_parameter name: (identifier) @variable.parameter)
(catch_formal_parameter name: (identifier) @variable.parameter)
(inferred_parameters (identifier) @variable.parameter)

(labeled_statement (identifier) @label)

(method_invocation name: (identifier) @function.call)
(juxt_function_call name: (identifier) @function.call)

; Types

(type_identifier) @type

([
  (integral_type)
  (floating_point_type)
  (boolean_type)
  (void_type)
  (type_identifier)
 ] @type.builtin
 (#match? @type.builtin "^(boolean|byte|char|double|float|int|long|short|void)$"))

; Annotations

(annotation "@" @attribute name: (_) @attribute)
(marker_annotation "@" @attribute name: (_) @attribute)
)q";

}  // namespace nembra::core::queries

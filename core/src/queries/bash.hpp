/*
 * Maps bash syntax nodes and tokens to capture names with tree-sitter patterns.
 */
#pragma once
// Highlight query for the bash grammar.

#include <string_view>

namespace nembra::core::queries {

// The last pattern looks at the children of a command and takes those whose text starts with a
// dash, so in "ls -l src" it captures -l but not src.
inline constexpr std::string_view kBash = R"q([
  (string)
  (raw_string)
  (heredoc_body)
  (heredoc_start)
] @string

(command_name) @function

(variable_name) @property

[
  "case"
  "do"
  "done"
  "elif"
  "else"
  "esac"
  "export"
  "fi"
  "for"
  "function"
  "if"
  "in"
  "select"
  "then"
  "unset"
  "until"
  "while"
] @keyword

(comment) @comment

(function_definition name: (word) @function)

(file_descriptor) @number

[
  (command_substitution)
  (process_substitution)
  (expansion)
]@embedded

[
  "$"
  "&&"
  ">"
  ">>"
  "<"
  "|"
] @operator

(
  (command (_) @constant)
  (#match? @constant "^-")
)
)q";

}  // namespace nembra::core::queries

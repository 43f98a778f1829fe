#pragma once
// Highlight query for the HTTP request grammar (its " @spell" captures are removed before compiling).

#include <string_view>

namespace nembra::core::queries {

inline constexpr std::string_view kHttp = R"q((method) @function.method

(header name: (header_name) @constant)

(variable name: (identifier) @variable)
(variable_declaration name: (identifier) @variable)

"=" @operator

[
  "@"
  "<"
  ">>"
] @keyword

(target_url) @string.special.url

(http_version) @number

(header value: (value) @string)
(variable_declaration value: (value) @string)

[
  "{{"
  "}}"
] @punctuation.bracket

[
  ":"
  (separator)
] @punctuation.delimiter

(path) @string.special.path

(comment) @comment @spell
)q";

}  // namespace nembra::core::queries

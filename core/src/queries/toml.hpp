/*
 * A query text for TOML that names keys, literals, dates and punctuation.
 */
#pragma once
// Highlight query for the toml grammar.

#include <string_view>

namespace nembra::core::queries {

// A bare key is a type by default, as in the header [server]; in a.b = 1 the dotted_key pattern
// then makes both parts properties.
inline constexpr std::string_view kToml = R"q(; Properties
;-----------

(bare_key) @type

(quoted_key) @string

(pair
  (bare_key)) @property

(pair
  (dotted_key
    (bare_key) @property))

; Literals
;---------

(boolean) @boolean

(comment) @comment

(string) @string

[
  (integer)
  (float)
] @number

[
  (offset_date_time)
  (local_date_time)
  (local_date)
  (local_time)
] @string.special

; Punctuation
;------------

[
  "."
  ","
] @punctuation.delimiter

"=" @operator

[
  "["
  "]"
  "[["
  "]]"
  "{"
  "}"
] @punctuation.bracket
)q";

}  // namespace nembra::core::queries

#pragma once
// Highlight query for the html grammar.

#include <string_view>

namespace nembra::core::queries {

inline constexpr std::string_view kHtml = R"q((tag_name) @tag
(erroneous_end_tag_name) @tag.error
(doctype) @constant
(attribute_name) @attribute
(attribute_value) @string
(comment) @comment

[
  "<"
  ">"
  "</"
  "/>"
] @punctuation.bracket
)q";

}  // namespace nembra::core::queries

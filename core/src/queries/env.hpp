#pragma once
// Highlight query for .env files, over the bash grammar.

#include <string_view>

namespace nembra::core::queries {

inline constexpr std::string_view kEnv = R"q((variable_assignment name: (variable_name) @property)
(variable_assignment value: (_) @string)
(comment) @comment
[ (expansion) (command_substitution) ] @embedded
"export" @keyword
"=" @operator
)q";

}  // namespace nembra::core::queries

#pragma once
// TOML parsing for files the user or a project supplies. The TOML library recurses once per
// table level, so a key such as `k.k.k…` a hundred thousand segments long overflows the stack;
// such text is refused with a parse error before the library sees it.

#include <cstddef>
#include <optional>
#include <string_view>
#include <toml++/toml.h>

namespace nembra::app {

// Far beyond any real configuration or manifest, far below what the stack can take.
inline constexpr std::size_t kMaxTomlNesting = 128;

// Where the text first nests tables, arrays and dotted keys deeper than `kMaxTomlNesting`;
// none when it never does. Text that is not TOML is left for the parser to report.
std::optional<toml::source_position> excessive_toml_nesting(std::string_view text);

// `toml::parse`, refusing excessive nesting with a `toml::parse_error` at its position.
toml::table parse_bounded_toml(std::string_view text, std::string_view source_path);

}  // namespace nembra::app

#pragma once
// The configuration dump: every effective setting of the run as a commented config.toml that,
// saved and loaded again, gives the same configuration. Rendered once at start-up; the run
// loop keeps the text and `:config-dump` / `:config` write it.

#include <span>
#include <string>
#include <string_view>
#include <toml++/toml.h>

#include "app/src/config/config.hpp"

namespace nembra::app {

// `format_on_save` is the value in force at start-up (the remembered toggle, else the
// configuration's), written in place of the configuration's own.
std::string render_effective_config(const Config& config, bool format_on_save);

// A string value in the first TOML form that holds it unchanged.
std::string render_toml_string(std::string_view text);
// "[a, b]" of string values; "[]" when empty.
std::string render_toml_string_array(std::span<const std::string> texts);
// Any value on one line: strings as above, arrays "[a, b]", tables "{ k = v, … }".
std::string render_toml_inline_value(const toml::node& value);

}  // namespace nembra::app

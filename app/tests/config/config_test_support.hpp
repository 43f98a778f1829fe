#pragma once
// Helpers for configuration tests: a document's text through reading and validation, and a
// small keymap stand-in whose rules are visible in the test.

#include <string>
#include <toml++/toml.h>

#include "app/src/config/load.hpp"
#include "app/src/config/raw_config.hpp"
#include "app/src/config/validate.hpp"

namespace nembra::app::testing {

inline toml::table parse_toml(std::string_view text) { return toml::parse(text); }

// The read error's text of a document, or "" when it converts.
inline std::string read_error_of(std::string_view text) {
    auto raw = read_raw_config(parse_toml(text));
    return raw ? std::string() : raw.error().text();
}

inline Config validated(std::string_view text) {
    auto raw = read_raw_config(parse_toml(text));
    if (!raw) return Config{};
    return validate_config(std::move(*raw), build_default_keymap(), catalogue_lsp_servers(), {});
}

}  // namespace nembra::app::testing

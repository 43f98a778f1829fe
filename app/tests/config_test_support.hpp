#pragma once
// Helpers for configuration tests: a document's text through reading and validation, and a
// small keymap stand-in whose rules are visible in the test.

#include <set>
#include <string>
#include <toml++/toml.h>

#include "app/src/config/load.hpp"
#include "app/src/config/raw_config.hpp"
#include "app/src/config/validate.hpp"

namespace nembra::app::testing {

// Sequences: anything but "" and texts starting with "<bad"; actions: a few names; bound
// sequences: "g" is a prefix of longer defaults, and "xy" extends the default "x".
class FakeKeymap : public KeymapOverlay {
public:
    std::vector<std::pair<std::string, std::string>> bound;

    bool parses_key_sequence(std::string_view s) const override { return !s.empty() && !s.starts_with("<bad"); }
    bool is_configurable_action(std::string_view a) const override {
        return a == "format_buffer" || a == "undo" || a == "page_down";
    }
    AliasCommandClass classify_alias_command(std::string_view c) const override {
        if (c == "sp" || c == "new") return AliasCommandClass::Layout;
        if (c == "nonsense" || c.starts_with("eol ")) return AliasCommandClass::Unknown;
        return AliasCommandClass::Accepted;
    }
    std::optional<std::string> bind_action(std::string_view s, std::string_view a) override { return bind(s, a); }
    std::optional<std::string> bind_alias(std::string_view s, size_t i) override {
        return bind(s, "alias " + std::to_string(i));
    }

private:
    std::optional<std::string> bind(std::string_view s, std::string_view what) {
        if (s == "g") return "prefix of an existing longer binding";
        if (s == "xy") return "extends past an existing binding";
        bound.emplace_back(s, what);
        return std::nullopt;
    }
};

inline toml::table parse_toml(std::string_view text) { return toml::parse(text); }

// The read error's text of a document, or "" when it converts.
inline std::string read_error_of(std::string_view text) {
    auto raw = read_raw_config(parse_toml(text));
    return raw ? std::string() : raw.error().text();
}

inline Config validated(std::string_view text, KeymapOverlay* keymap = nullptr) {
    auto raw = read_raw_config(parse_toml(text));
    if (!raw) return Config{};
    return validate_config(std::move(*raw), catalogue_lsp_servers(), keymap, {});
}

}  // namespace nembra::app::testing

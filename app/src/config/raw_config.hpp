#pragma once
// A configuration document as read, before validation: every field optional, texts and
// numbers exactly as written, maps in ascending byte order of their keys. Reading checks only
// the TOML type of each value; the first wrong type fails the whole document.

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <toml++/toml.h>
#include <vector>

#include "app/src/config/read_error.hpp"

namespace nembra::app {

struct RawEditorConfig {
    std::optional<std::string> line_number_mode;
    std::optional<uint64_t> tab_width;
    std::optional<bool> insert_spaces;
    std::optional<bool> auto_indent;
    std::optional<bool> diagnostic_tooltips;
    std::optional<bool> lsp_inlay_hints;
    std::optional<bool> inlay_hints_italic;
    std::optional<bool> syntax_keywords_bold;
    std::optional<bool> spell_check_identifiers;
    std::optional<uint64_t> external_change_poll_ms;
    std::optional<bool> format_on_save;
    std::optional<bool> strip_trailing_whitespace_on_save;
    std::optional<uint64_t> yank_highlight_duration_ms;
    std::optional<std::string> glyph_profile;
    friend bool operator==(const RawEditorConfig&, const RawEditorConfig&) = default;
};

struct RawAppearanceConfig {
    std::optional<std::string> theme;
    friend bool operator==(const RawAppearanceConfig&, const RawAppearanceConfig&) = default;
};

struct RawCompletionConfig {
    std::optional<bool> lsp;
    std::optional<bool> copilot;
    std::optional<bool> paths;
    std::optional<bool> buffer_tokens;
    friend bool operator==(const RawCompletionConfig&, const RawCompletionConfig&) = default;
};

struct RawCopilotConfig {
    std::optional<bool> enabled;
    std::optional<std::string> command;
    std::optional<std::vector<std::string>> args;
    friend bool operator==(const RawCopilotConfig&, const RawCopilotConfig&) = default;
};

struct RawAiConfig {
    std::optional<std::string> provider;
    std::optional<std::string> model;
    std::optional<uint32_t> max_tokens;
    // Test-only keys, read from the table form alone (the positional form has three fields).
    std::optional<std::string> test_claude_endpoint;
    std::optional<std::string> test_claude_ca_file;
    friend bool operator==(const RawAiConfig&, const RawAiConfig&) = default;
};

struct RawDebugAdapter {
    std::string command;
    std::vector<std::string> args;
    friend bool operator==(const RawDebugAdapter&, const RawDebugAdapter&) = default;
};

struct RawDebugProfile {
    std::string adapter;
    std::string request;
    toml::table arguments;  // date-times already turned into their text
    friend bool operator==(const RawDebugProfile&, const RawDebugProfile&) = default;
};

struct RawDebugConfig {
    std::map<std::string, RawDebugAdapter> adapters;
    std::map<std::string, RawDebugProfile> profiles;
    friend bool operator==(const RawDebugConfig&, const RawDebugConfig&) = default;
};

struct RawLspServer {
    std::string command;
    std::vector<std::string> args;
    friend bool operator==(const RawLspServer&, const RawLspServer&) = default;
};

struct RawFormatterDefinition {
    std::optional<std::string> command;
    std::vector<std::string> args;
    std::optional<std::vector<std::string>> range_args;
    std::optional<uint64_t> timeout_ms;
    toml::table unknown_fields;
    friend bool operator==(const RawFormatterDefinition&, const RawFormatterDefinition&) = default;
};

struct RawFiletypeFormatConfig {
    std::vector<std::string> formatters;
    toml::table unknown_fields;
    friend bool operator==(const RawFiletypeFormatConfig&, const RawFiletypeFormatConfig&) = default;
};

struct RawConfig {
    std::optional<RawAppearanceConfig> appearance;
    std::optional<RawEditorConfig> editor;
    std::optional<RawCompletionConfig> completion;
    std::optional<RawCopilotConfig> copilot;
    std::optional<RawAiConfig> ai;
    std::optional<RawDebugConfig> debug;
    std::optional<std::map<std::string, RawFormatterDefinition>> formatters;
    std::optional<std::map<std::string, RawFiletypeFormatConfig>> format;
    std::optional<std::map<std::string, std::string>> keymap;   // key sequence -> action name
    std::optional<std::map<std::string, std::string>> aliases;  // key sequence -> Ex command
    std::optional<std::map<std::string, RawLspServer>> lsp;
    friend bool operator==(const RawConfig&, const RawConfig&) = default;
};

std::expected<RawConfig, ReadError> read_raw_config(const toml::table& root);
// The `[debug]` section reader alone (the value under the root's `debug` key).
std::expected<RawDebugConfig, ReadError> read_raw_debug_config(const toml::node& value);

}  // namespace nembra::app

#pragma once
// The built-in table of the languages the editor knows, and how each is named: to the user, in
// the configuration, in the language-server protocol and on disk.

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "core/src/language.hpp"

namespace nembra::app {

using core::Language;

struct DefaultLanguageServer {
    std::string_view display_name;
    std::string_view command;
    std::span<const std::string_view> args;
    std::string_view homepage;
    bool available = true;  // a restart after a managed install treats false as absent
};

struct LanguageSpec {
    std::string_view display_name;
    std::string_view config_key;
    std::string_view language_id;
    std::span<const std::string_view> extensions;
    std::span<const std::string_view> file_names;
    std::optional<DefaultLanguageServer> default_server;
    Language language;
};

// The 24 rows in `Language` order: row i describes `Language` i.
std::span<const LanguageSpec, core::kLanguageCount> language_catalog();
// The row of a language; `language` must not be PlainText.
const LanguageSpec& language_spec(Language language);

// The language of a file from its name (exact names first, then the extension); PlainText
// for no path or no match. The path is taken as raw bytes.
Language detect_language_from_path(const std::optional<std::string_view>& path);
Language language_from_lsp_id(std::string_view id);
Language language_from_config_key(std::string_view key);
std::string_view language_config_key(Language language);

}  // namespace nembra::app

#pragma once
// The language of a buffer: one byte, the 24 known languages in catalogue order, then plain text.

#include <cstdint>

namespace nembra::core {

enum class Language : uint8_t {
    Rust,
    TypeScript,
    Tsx,
    JavaScript,
    Groovy,
    Cpp,
    WindowsResource,
    Markdown,
    Toml,
    Json,
    Yaml,
    Python,
    Html,
    Xml,
    Ini,
    Powershell,
    Bash,
    Env,
    Cmake,
    Css,
    Scss,
    Http,
    GitIgnore,
    GitAttributes,
    PlainText,  // 24: no language
};

inline constexpr int kLanguageCount = 24;  // known languages, PlainText excluded

constexpr uint8_t language_byte(Language l) { return static_cast<uint8_t>(l); }
// Any byte above 23 is plain text.
constexpr Language language_from_byte(uint8_t b) {
    return b < kLanguageCount ? static_cast<Language>(b) : Language::PlainText;
}

}  // namespace nembra::core

#pragma once
// How our TOML writers spell one string value or one key: the plainest form that reads back
// as exactly the same text. Every document the editor writes (state files, the configuration
// dump) spells its strings and keys through these.

#include <string>
#include <string_view>

namespace nembra::app::state {

// Whether a tab inside a double-quoted form is written as `\t` or left as it is. Both read
// back the same; the state files escape it, the configuration dump keeps it.
enum class TomlTabs : bool { Escaped, Kept };

// The first form that fits: "…", '…', """…""", '''…''', then "…" with escapes (a text with a
// line feed takes the escaped multi-line form). A line feed follows an opening multi-line
// delimiter when the text holds one, so the text's own first line feed survives.
std::string toml_string_text(std::string_view text, TomlTabs tabs = TomlTabs::Escaped);

// A key: bare when it is not empty and only letters, digits, "-" and "_"; otherwise quoted.
std::string toml_key_text(std::string_view key);
// A key always quoted: "…", else '…', else "…" with escapes. Never a multi-line form, which
// TOML does not allow for keys.
std::string toml_quoted_key_text(std::string_view key);

}  // namespace nembra::app::state

#pragma once
// The register store: the text that yank, delete and change produce, kept for put. One store
// lives as long as the editor and every buffer shares it. Every write also sets the unnamed
// register, so a put without a name repeats whatever was stored last.

#include <optional>
#include <string>
#include <unordered_map>

namespace nembra::core {

struct RegisterContent {
    std::string text;
    bool linewise = false;  // whole lines, each followed by a line break
    friend bool operator==(const RegisterContent&, const RegisterContent&) = default;
};

struct Registers {
    RegisterContent unnamed;
    std::unordered_map<char32_t, RegisterContent> named;
};

// A copy of the register; a name never written reads as empty charwise text.
RegisterContent read_register(const Registers& registers, std::optional<char32_t> name);

// Stores `content` (joined to the named register when appending) and returns what the unnamed
// register now holds. Appending without a name just replaces the unnamed register.
RegisterContent write_register(Registers& registers, std::optional<char32_t> name, bool append,
                               RegisterContent content);

}  // namespace nembra::core

#pragma once
// The protocol's command record: what a server hands the editor to run later through
// "workspace/executeCommand" (a sign-in step, the bookkeeping of an accepted suggestion).

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nembra::core {

struct Command {
    std::string title;
    std::string command;
    std::optional<std::vector<nlohmann::json>> arguments;
    friend bool operator==(const Command&, const Command&) = default;
};

// {"arguments" (when present), "command", "title"}.
nlohmann::json lsp_command_json(const Command& command);
// An object with a text "title" and "command"; "arguments", when present and not null, a list.
// Anything else does not read as a command.
std::optional<Command> read_lsp_command(const nlohmann::json& value);

}  // namespace nembra::core

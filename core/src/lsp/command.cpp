/*
 * Turns a command record into JSON and back, treating the arguments as optional both ways but
 * refusing records of the wrong shape.
 */
#include "core/src/lsp/command.hpp"

namespace nembra::core {

using json = nlohmann::json;

json lsp_command_json(const Command& command) {
    json out{{"command", command.command}, {"title", command.title}};
    // An empty list is still written, as []; only absent arguments leave the key out.
    if (command.arguments) out["arguments"] = json(*command.arguments);
    return out;
}

std::optional<Command> read_lsp_command(const json& value) {
    if (!value.is_object()) return std::nullopt;
    auto title = value.find("title");
    auto name = value.find("command");
    if (title == value.end() || !title->is_string() || name == value.end() || !name->is_string()) return std::nullopt;
    Command command{title->get<std::string>(), name->get<std::string>(), std::nullopt};
    if (auto arguments = value.find("arguments"); arguments != value.end() && !arguments->is_null()) {
        // Arguments of another type reject the whole command instead of being dropped.
        if (!arguments->is_array()) return std::nullopt;
        command.arguments = arguments->get<std::vector<json>>();
    }
    return command;
}

}  // namespace nembra::core

#pragma once
// What starts a language server: the launch of each configured server, apart from the manager
// that runs them, so that the configuration can name it without the manager.

#include <map>
#include <string>
#include <vector>

#include "core/src/language.hpp"
#include "core/src/lsp/server_launch_source.hpp"

namespace nembra::core {

// One configured server, as the configuration and the language catalogue give it: the launch
// the language's server is (or will be) started with.
struct LspServerConfig {
    std::string command;
    std::vector<std::string> args;
    std::string language_key;  // the key of [lsp.<language>], e.g. "cpp"; names it in messages
    std::string language_id;   // the protocol's language id, e.g. "cpp", "typescriptreact"
    ServerLaunchSource source = launch_source::BuiltIn{};  // where the command came from
};
using LspServerMap = std::map<Language, LspServerConfig>;

}  // namespace nembra::core

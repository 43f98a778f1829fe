#pragma once
// How a language server or a debug adapter is started, and the debug profiles, as the
// configuration gives them: apart from the rest of it, so that the services that start them need
// none of the settings.

#include <cstdint>
#include <map>
#include <string>
#include <toml++/toml.h>
#include <unordered_map>
#include <vector>

#include "core/src/language.hpp"
#include "core/src/lsp/server_config.hpp"
#include "core/src/lsp/server_launch_source.hpp"

namespace nembra::app {

enum class DebugRequest : uint8_t { Launch, Attach };

struct LspServerConfig {
    std::string command;
    std::vector<std::string> args;
    core::ServerLaunchSource source;
    friend bool operator==(const LspServerConfig&, const LspServerConfig&) = default;
};
using LspServerTable = std::unordered_map<core::Language, LspServerConfig>;

struct DebugAdapterConfig {
    std::string command;
    std::vector<std::string> args;
    friend bool operator==(const DebugAdapterConfig&, const DebugAdapterConfig&) = default;
};
struct DebugProfile {
    std::string adapter;
    DebugRequest request = DebugRequest::Launch;
    toml::table arguments;
    friend bool operator==(const DebugProfile&, const DebugProfile&) = default;
};
struct DebugConfig {
    std::map<std::string, DebugAdapterConfig> adapters;
    std::map<std::string, DebugProfile> profiles;
};
DebugConfig default_debug_config();

// The launch the manager takes for a language: the command with the catalogue's names of the
// language (its configuration key in messages, its protocol id on the wire).
core::LspServerConfig language_server_launch(core::Language language, std::string command, std::vector<std::string> args,
                                             core::ServerLaunchSource source);

// The configured table as the manager takes it: each language named by its configuration key
// in messages and by its protocol id on the wire.
core::LspServerMap lsp_server_map(const LspServerTable& servers);

}  // namespace nembra::app

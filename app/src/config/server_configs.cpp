/*
 * Builds the launch records the server manager takes, by joining a command, its arguments and its
 * source with the catalogue's names for the language. The table conversion passes each entry
 * through the single-language builder.
 */
#include "app/src/config/server_configs.hpp"

#include <utility>

#include "app/src/base/language_catalog.hpp"

namespace nembra::app {

core::LspServerConfig language_server_launch(core::Language language, std::string command, std::vector<std::string> args,
                                             core::ServerLaunchSource source) {
    const LanguageSpec& spec = language_spec(language);
    return core::LspServerConfig{std::move(command), std::move(args), std::string(spec.config_key),
                                 std::string(spec.language_id), std::move(source)};
}

core::LspServerMap lsp_server_map(const LspServerTable& servers) {
    core::LspServerMap map;
    for (const auto& [language, server] : servers) {
        // Plain text gets no server, even when the table has an entry for it.
        if (language == core::Language::PlainText) continue;
        map.insert_or_assign(language, language_server_launch(language, server.command, server.args, server.source));
    }
    return map;
}

}  // namespace nembra::app

#pragma once
// Validation: the meaning of every value whose type reading accepted. It never fails: each
// problem appends one warning and the setting keeps its default, a clamped value, or is left out.

#include <string>
#include <vector>

#include "app/src/config/config.hpp"
#include "app/src/config/raw_config.hpp"

namespace nembra::app {

// `keymap` is the default root that configured bindings and aliases are laid over;
// `lsp_servers` holds the catalogue's and the managed servers, which configured entries replace.
Config validate_config(RawConfig raw, KeymapNode keymap, LspServerTable lsp_servers,
                       std::vector<std::string> warnings);

// A debug adapter or profile name: 1 to 64 ASCII letters, digits, '.', '_' or '-'.
bool is_valid_debug_name(std::string_view name);

}  // namespace nembra::app
